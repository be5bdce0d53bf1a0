/*
 * Listens through an event filter on the application object, installed only while active, and
 * passes moves and releases to the handler.
 */
#include "common/PointerTracker.h"

#include <QCoreApplication>
#include <QMouseEvent>

PointerTracker::PointerTracker(Handler handler, QObject *parent) : QObject(parent), m_handler(std::move(handler)) {}

PointerTracker::~PointerTracker()
{
    setActive(false);
}

void PointerTracker::setActive(bool active)
{
    // Without an application object the state stays unchanged, so a later call can still activate
    // it.
    if (active == m_active || !QCoreApplication::instance())
        return;
    m_active = active;
    if (active)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool PointerTracker::eventFilter(QObject *, QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)
        m_handler(type, static_cast<QMouseEvent *>(event));
    // Never consumes the event, so its receiver still gets it.
    return false;
}
