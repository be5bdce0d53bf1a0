#pragma once

#include <QEvent>
#include <QObject>

namespace testsupport {

// Counts the events of one type that the object it watches receives: a window's painting
// passes (QEvent::UpdateRequest), the calls posted to an object (QEvent::MetaCall).
class EventCount : public QObject
{
public:
    EventCount(QObject *watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

} // namespace testsupport
