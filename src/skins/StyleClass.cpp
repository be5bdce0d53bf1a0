/*
 * Keeps a widget's style name in a dynamic property and makes the style sheet take notice when it
 * changes.
 */
#include "skins/StyleClass.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

void StyleClass::set(QWidget *widget, const QString &styleName)
{
    if (!widget || widget->property(kProperty).toString() == styleName)
        return;
    widget->setProperty(kProperty, styleName);
    // Qt does not re-evaluate property selectors by itself; without this pair the widget would
    // keep its old look.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void StyleClass::fill(QWidget *widget, const QString &styleName)
{
    if (!widget)
        return;
    widget->setAttribute(Qt::WA_StyledBackground);
    set(widget, styleName);
}

QString StyleClass::get(const QWidget *widget)
{
    return widget ? widget->property(kProperty).toString() : QString();
}
