#include "testhook/PointerTarget.h"

#include "platform/device/ScreenReach.h"

#include <QApplication>
#include <QStringList>
#include <QWindow>

#include <algorithm>

namespace {

// The widget (the target or one around it) whose own switch hides the target; null when shown.
const QWidget *hiddenBy(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->isHidden() || (w->isWindow() && !w->isVisible()))
            return w;
    return nullptr;
}

// The widget (the target or one around it) that is switched off itself.
const QWidget *disabledBy(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceDisabled))
            return w;
    return widget;
}

// The window that takes the pointer before `window`: a modal window it is not part of, or an
// open pop-up menu elsewhere.
const QWidget *blockerOf(const QWidget *window)
{
    for (const QWidget *front : {QApplication::activePopupWidget(), QApplication::activeModalWidget()})
        if (front && front != window && !front->isAncestorOf(window))
            return front;
    return nullptr;
}

// The program's window that a press at `global` lands on, as the window system hands a press to
// the frontmost window there; a tip or a window that lets input through takes no press.
const QWidget *frontWindowAt(const QPoint &global)
{
    const QWindow *front = QGuiApplication::topLevelAt(global);
    if (!front || front->flags().testFlag(Qt::WindowTransparentForInput) || front->type() == Qt::ToolTip)
        return nullptr;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows)
        if (w->windowHandle() == front)
            return w;
    return nullptr;
}

} // namespace

QString PointerTarget::nameOf(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    // An unnamed widget by its class and the nearest widget around it that says more: a named
    // one, one of the program's own classes, or the window.
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget *around = widget->parentWidget(); around; around = around->parentWidget())
        if (!around->objectName().isEmpty() || !QByteArray(around->metaObject()->className()).startsWith('Q') || around->isWindow())
            return className + QStringLiteral(" in ") + nameOf(around);
    return className;
}

QString PointerTarget::ruleOf(const QString &refusal)
{
    // Each refusal of `of` begins with the words of its rule.
    static const QStringList rules{QStringLiteral("no such widget"), QStringLiteral("hidden"), QStringLiteral("disabled"),
                                   QStringLiteral("outside"),        QStringLiteral("blocked"), QStringLiteral("covered"),
                                   QStringLiteral("transparent")};
    for (const QString &rule : rules)
        if (refusal == rule || refusal.startsWith(rule + QLatin1Char(' ')))
            return rule;
    return {};
}

QWindow *PointerTarget::window() const
{
    return m_widget ? m_widget->window()->windowHandle() : nullptr;
}

PointerTarget PointerTarget::of(QWidget *widget)
{
    PointerTarget target;
    target.m_widget = widget;
    if (!widget) {
        target.m_refusal = QStringLiteral("no such widget");
        return target;
    }
    if (!widget->isVisible() || !widget->window()->windowHandle()) {
        target.m_refusal = QStringLiteral("hidden (%1)").arg(nameOf(hiddenBy(widget) ? hiddenBy(widget) : widget));
        return target;
    }
    if (!widget->isEnabled()) {
        target.m_refusal = QStringLiteral("disabled (%1)").arg(nameOf(disabledBy(widget)));
        return target;
    }
    // The part of the widget its window shows: each widget around it cuts away what lies
    // outside itself.
    QWidget *window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (shown.isEmpty()) {
        target.m_refusal = QStringLiteral("hidden (%1 has no size)").arg(nameOf(widget));
        return target;
    }
    for (const QWidget *around = widget->isWindow() ? nullptr : widget->parentWidget(); around;
         around = around->isWindow() ? nullptr : around->parentWidget()) {
        const QRect inside = around->isWindow() ? around->rect() : QRect(around->mapTo(window, QPoint(0, 0)), around->size());
        shown &= inside;
        if (shown.isEmpty()) {
            target.m_refusal = around->isWindow() ? QStringLiteral("outside window") : QStringLiteral("outside %1").arg(nameOf(around));
            return target;
        }
    }
    // The screens cut away what lies past their edges or under the desktop's panels: no
    // pointer presses there. Of what is left, the press goes into the largest piece.
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QRegion onScreens = platform::device::ScreenReach::of(shown.translated(origin), window->screen());
    if (onScreens.isEmpty()) {
        target.m_refusal = QStringLiteral("outside screen");
        return target;
    }
    shown = std::max_element(onScreens.begin(), onScreens.end(), [](const QRect &a, const QRect &b) {
                return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
            })->translated(-origin);
    if (const QWidget *blocker = blockerOf(window)) {
        target.m_refusal = QStringLiteral("blocked by %1").arg(nameOf(blocker));
        return target;
    }
    target.m_point = shown.center();
    // Another window of the program over that point takes the press itself.
    const QWidget *front = frontWindowAt(origin + target.m_point);
    if (front && front != window) {
        target.m_refusal = QStringLiteral("covered by window %1").arg(nameOf(front));
        return target;
    }
    // What the window hands a press at that point to: the innermost widget there that takes
    // the pointer (hidden ones, masked-out parts and those transparent for it do not).
    QWidget *hit = window->childAt(target.m_point);
    if (!hit)
        hit = window;
    if (hit != widget && hit->isAncestorOf(widget))
        target.m_refusal = QStringLiteral("transparent for the pointer (a press there lands on %1)").arg(nameOf(hit));
    else if (hit != widget && !widget->isAncestorOf(hit))
        target.m_refusal = QStringLiteral("covered by %1").arg(nameOf(hit));
    return target;
}
