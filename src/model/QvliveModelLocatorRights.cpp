// The room model's requests that take rights away and give them back: chat, camera and
// microphone for the whole room, and an assistant's management rights.

#include "model/QvliveModelLocator.h"

#include "event/LimitDeviceEvent.h"
#include "event/LimitManageEvent.h"
#include "event/LimitMessageEvent.h"
#include "model/ModelNeighbours.h"
#include "platform/events/EventDispatcher.h"
#include "vo/User.h"

namespace {

// A room-wide limit asked by the current user as operator.
template <typename Event>
void limitAll(const QvliveModelLocator &model, const QString &type, double limit)
{
    // With no current user the request still goes out, with an empty user ID and operator type.
    const auto self = model.currentUser();
    auto event = std::make_shared<Event>(type);
    event->userID = self ? self->id() : QString();
    event->operatorType = self ? self->userType() : QString();
    event->limit = limit;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

// Bans (limit 1) or restores (limit 0) one user's management rights. The event goes out first and
// the local system notice follows at once, without waiting for an answer to the request.
void limitManage(QvliveModelLocator &model, const QString &userID, double limit, const char *noticeKey)
{
    // An unknown user ID ends the call here, because both the event and the notice, which shows
    // the user's name, need the user record.
    const auto user = model.getUser(userID);
    if (!user)
        return;
    const auto self = model.currentUser();
    auto event = std::make_shared<LimitManageEvent>(LimitManageEvent::LIMIT_MANAGE_EVENT);
    event->operatorType = self ? self->userType() : QString();
    event->userID = user->id();
    event->limit = limit;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
    model.setSystemItemRenderer(ModelNeighbours::langs(QString::fromLatin1(noticeKey), {user->name()}));
}

} // namespace

// Forbidding and allowing chat send the same event type; only the limit tells them apart, 1 to
// forbid and 0 to allow. The audio and video pairs below follow the same rule.
void QvliveModelLocator::forbidAllMessageHandle()
{
    limitAll<LimitMessageEvent>(*this, LimitMessageEvent::LIMIT_ALL_MESSAGE_EVENT, 1);
}

void QvliveModelLocator::allowAllMessageHandle()
{
    limitAll<LimitMessageEvent>(*this, LimitMessageEvent::LIMIT_ALL_MESSAGE_EVENT, 0);
}

// Microphone and camera limits share one event class, so the type passed here is what makes this
// an audio request.
void QvliveModelLocator::forbidAllAudioHandle()
{
    limitAll<LimitDeviceEvent>(*this, LimitDeviceEvent::LIMIT_ALL_AUDIO_EVENT, 1);
}

void QvliveModelLocator::allowAllAudioHandle()
{
    limitAll<LimitDeviceEvent>(*this, LimitDeviceEvent::LIMIT_ALL_AUDIO_EVENT, 0);
}

void QvliveModelLocator::forbidAllVideoHandle()
{
    limitAll<LimitDeviceEvent>(*this, LimitDeviceEvent::LIMIT_ALL_VIDEO_EVENT, 1);
}

void QvliveModelLocator::allowAllVideoHandle()
{
    limitAll<LimitDeviceEvent>(*this, LimitDeviceEvent::LIMIT_ALL_VIDEO_EVENT, 0);
}

// The limit and the notice key must agree, since nothing checks that the text shown matches the
// request sent.
void QvliveModelLocator::banManageHandle(const QString &userID)
{
    limitManage(*this, userID, 1, "UIUserListItem_YouBanManage");
}

void QvliveModelLocator::allowManageHandle(const QString &userID)
{
    limitManage(*this, userID, 0, "UIUserListItem_YouAllowManage");
}
