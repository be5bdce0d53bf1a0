// Stand-ins for the microphone and stage operations that the right-hand panel and the user list
// call: each sends its request and nothing more. The room logic's full operations (throttles,
// layout checks, confirmations and notices) replace this file.

#include "model/QvliveModelLocator.h"

#include "event/HoldVideoEvent.h"
#include "event/HugVideoEvent.h"
#include "event/OnMicEvent.h"
#include "platform/events/EventDispatcher.h"
#include "vo/User.h"

namespace {

// Turns calls from the panel and the user list into events for the shared dispatcher. Calls that
// bring a participant up first look the user up by id and send the whole user, while those that
// take one down send the id, with the name for video. The video calls share one template, which
// also adds the operator's type.
void sendPanelCall(const platform::events::EventPtr &event)
{
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

// Serves both the hug and the hold events, which must therefore have the same field names. Without
// an operator the type is an empty text, and without a user that field keeps the event's own
// default.
template <typename Event>
void sendVideoCall(const QString &type, const qvlive::UserPtr &operatorUser, const qvlive::UserPtr &user,
                   const QString &userID, const QString &userName, const QString &limitPublishAudio)
{
    auto event = std::make_shared<Event>(type);
    event->operatorType = operatorUser ? operatorUser->userType() : QString();
    if (user)
        event->user = user->toEventValue();
    event->userID = userID;
    event->userName = userName;
    event->limitPublishAudio = limitPublishAudio;
    sendPanelCall(event);
}

} // namespace

void QvliveModelLocator::onMic(const qvlive::UserPtr &user)
{
    auto event = std::make_shared<OnMicEvent>(OnMicEvent::ON_MIC_UP_EVENT);
    // A null user does not stop the request: the event still goes out, with its user field left as
    // constructed.
    if (user)
        event->user = user->toEventValue();
    sendPanelCall(event);
}

void QvliveModelLocator::onMicHandle(const QString &userID)
{
    // An id that getUser does not find sends nothing.
    if (const auto user = getUser(userID))
        onMic(user);
}

// The confirmation flag is ignored, so the request goes out at once whatever the caller passes.
void QvliveModelLocator::downMicHandle(const QString &userID, bool)
{
    downMic(userID);
}

// The id and name fields stay empty because the user value identifies the participant; an unknown
// id sends nothing.
void QvliveModelLocator::hugUpVideoHandle(const QString &userID, const QString &limitPublishAudio)
{
    if (const auto user = getUser(userID))
        sendVideoCall<HugVideoEvent>(HugVideoEvent::HUG_UP_VIDEO_EVENT, currentUser(), user, QString(), QString(),
                                     limitPublishAudio);
}

// Makes no lookup, so a participant who is no longer in the user list can still be taken down by
// id.
void QvliveModelLocator::hugDownVideoHandle(const QString &userID, const QString &userName)
{
    sendVideoCall<HugVideoEvent>(HugVideoEvent::HUG_DOWN_VIDEO_EVENT, currentUser(), nullptr, userID, userName, QString());
}

// Works as hugUpVideoHandle does, but with the hold event, whose type is what tells handlers the
// two requests apart.
void QvliveModelLocator::holdUpVideosHandle(const QString &userID, const QString &limitPublishAudio)
{
    if (const auto user = getUser(userID))
        sendVideoCall<HoldVideoEvent>(HoldVideoEvent::HOLD_UP_VIDEO_EVENT, currentUser(), user, QString(), QString(),
                                      limitPublishAudio);
}

// Sends the given id and name unchecked, with no user value and an empty audio limit.
void QvliveModelLocator::holdDownVideosHandle(const QString &userID, const QString &userName)
{
    sendVideoCall<HoldVideoEvent>(HoldVideoEvent::HOLD_DOWN_VIDEO_EVENT, currentUser(), nullptr, userID, userName,
                                  QString());
}
