// The room model's operations that the room frame calls: the microphone request and
// release, and the video-list lookup.

#include "model/QvliveModelLocator.h"

#include "event/OnMicEvent.h"
#include "event/QueueMicEvent.h"
#include "platform/events/EventDispatcher.h"
#include "vo/User.h"

namespace {
// Passes the room frame's microphone requests on as events through the shared dispatcher and tells
// whether a participant stands in the video list, changing no user or list on the way.
void dispatchFrameEvent(const platform::events::EventPtr &event)
{
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}
}

void QvliveModelLocator::queueMic()
{
    // The event carries the current user's own value, so without one nothing is sent.
    const auto user = currentUser();
    if (!user)
        return;
    auto event = std::make_shared<QueueMicEvent>(QueueMicEvent::QUEUE_MIC_EVENT);
    event->user = user->toValue();
    dispatchFrameEvent(event);
}

void QvliveModelLocator::downMic(const QString &userID)
{
    auto event = std::make_shared<OnMicEvent>(OnMicEvent::ON_MIC_DOWN_EVENT);
    event->userID = userID;
    dispatchFrameEvent(event);
}

bool QvliveModelLocator::getVideoFlag(const QString &userID) const
{
    // A missing list counts as not listed, and a match at position 0 already gives true.
    const auto list = videoList();
    return list && list->indexWhere([&userID](const platform::Value &entry) {
               return entry.get(QStringLiteral("id")).toString() == userID;
           }) >= 0;
}
