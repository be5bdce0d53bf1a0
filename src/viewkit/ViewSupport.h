#pragma once

#include "app/Lang.h"
#include "model/QvliveModelLocator.h"
#include "platform/value/Value.h"

#include <QSizePolicy>
#include <QWidget>

// What every view of the room entry and the room frame reads the most: the room model and the
// texts of the language tables.
namespace ViewSupport {

inline QvliveModelLocator *model() { return QvliveModelLocator::getInstance(); }

inline QString text(const QString &key, const QList<platform::Value> &args = {})
{
    return Lang::getInstance()->getStrings(key, args);
}

// "Shown" and "in layout" as two switches: a component out of the layout takes no room; one in
// the layout keeps its room while hidden.
inline void setShownInLayout(QWidget *widget, bool shown, bool inLayout)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(inLayout);
    widget->setSizePolicy(policy);
    widget->setVisible(shown && inLayout);
}

} // namespace ViewSupport
