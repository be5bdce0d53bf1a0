#include "skins/StyleClass.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

void StyleClass::set(QWidget *widget, const QString &styleName)
{
    if (!widget || widget->property(kProperty).toString() == styleName)
        return;
    widget->setProperty(kProperty, styleName);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QString StyleClass::get(const QWidget *widget)
{
    return widget ? widget->property(kProperty).toString() : QString();
}
