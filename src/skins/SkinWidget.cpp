/*
 * Stores styles per element and resolves lookups through the widget tree. A lookup that misses
 * locally climbs to the enclosing element for inheriting names and ends at the theme's defaults.
 * Writing a style runs the reverse way, telling the element and then those inside it, so
 * subclasses react in styleChanged. Property announcements are separate from styles and go out as
 * a signal.
 */
#include "skins/SkinWidget.h"

#include <QEvent>
#include <QMetaMethod>
#include <QSet>

SkinWidget::SkinWidget(QWidget *parent) : QWidget(parent) {}

QVariant SkinWidget::getStyle(const QString &name) const
{
    const auto it = m_styles.constFind(name);
    if (it != m_styles.constEnd())
        return *it;
    return styleFallback(name);
}

QVariant SkinWidget::styleFallback(const QString &name) const
{
    if (isInheriting(name)) {
        // Plain widgets in between are skipped. The nearest SkinWidget repeats the whole lookup,
        // so its own fallback, including an override, decides the rest.
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *enclosing = qobject_cast<SkinWidget *>(w))
                return enclosing->getStyle(name);
    }
    return themeDefault(name);
}

void SkinWidget::setStyle(const QString &name, const QVariant &value)
{
    m_styles.insert(name, value);
    styleChanged(name);
    if (!isInheriting(name))
        return;
    // The search covers all depths. An element below one with its own value is told as well,
    // although the value it resolves to has not changed.
    for (SkinWidget *inner : findChildren<SkinWidget *>())
        if (!inner->hasOwnStyle(name))
            inner->styleChanged(name);
}

void SkinWidget::styleChanged(const QString &) {}

bool SkinWidget::event(QEvent *event)
{
    // The look's elements draw themselves: a background from an enclosing widget's sheet would
    // cover the parts beneath them.
    if (event->type() == QEvent::Polish)
        setAttribute(Qt::WA_StyledBackground, false);
    return QWidget::event(event);
}

bool SkinWidget::isInheriting(const QString &name)
{
    // The text and colour styles of the sheet, and the two the application adds for its sliders.
    static const QSet<QString> names = {
        QStringLiteral("color"), QStringLiteral("fontFamily"), QStringLiteral("fontSize"),
        QStringLiteral("fontWeight"), QStringLiteral("textAlign"), QStringLiteral("textRollOverColor"),
        QStringLiteral("textSelectedColor"), QStringLiteral("themeColor"), QStringLiteral("iconColor"),
        QStringLiteral("rollOverColor"), QStringLiteral("selectionColor"), QStringLiteral("headerColors"),
        QStringLiteral("alternatingItemColors"), QStringLiteral("trackHighLightColor"), QStringLiteral("txtColor"),
    };
    return names.contains(name);
}

QVariant SkinWidget::themeDefault(const QString &name)
{
    // The theme's accent, under everything the application's own styles do not set.
    if (name == QLatin1String("themeColor"))
        return QVariant(0x70B2EEu);
    if (name == QLatin1String("interactionMode"))
        return QStringLiteral("mouse");
    return {};
}

bool SkinWidget::hasPropertyChangeListener() const
{
    // Lets assign tell writeProperty whether anyone listens; the signal's meta method is looked up
    // once and shared by all instances.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&SkinWidget::propertyChange);
    return isSignalConnected(signal);
}

void SkinWidget::announce(const QString &name, const QVariant &oldValue, const QVariant &newValue)
{
    emit propertyChange(platform::binding::PropertyChangeEvent{this, {}, name, oldValue, newValue});
}
