// The room model's pause and resume of the own video and audio, and the video-list lookup.

#include "model/QvliveModelLocator.h"

#include "event/PublishEvent.h"
#include "framework/LocalVideoPublisher.h"
#include "platform/events/EventDispatcher.h"
#include "vo/User.h"

namespace {

// 0 sends, anything else (1, NaN) counts as paused: the toggle always ends at 0 or 1.
double toggled(double flag)
{
    return flag == 0 ? 1 : 0;
}

} // namespace

void QvliveModelLocator::setPublishVideo()
{
    const auto self = currentUser();
    if (!self)
        return;
    self->setPublishVideoFlag(toggled(self->publishVideoFlag()));
    announcePublishing(PublishEvent::PUBLISH_VIDEO_EVENT);
}

void QvliveModelLocator::setPublishAudio()
{
    const auto self = currentUser();
    if (!self)
        return;
    self->setPublishAudioFlag(toggled(self->publishAudioFlag()));
    announcePublishing(PublishEvent::PUBLISH_AUDIO_EVENT);
}

void QvliveModelLocator::followOwnDeviceSwitch()
{
    if (checkNeedPublishMySelf())
        if (LocalVideoPublisher *publisher = LocalVideoPublisher::current())
            publisher->followDeviceSwitch();
}

// The room hears of the switch before the device follows it. The pictures go on a connection of
// their own, and a server holds back the pictures of a camera its room lists as off: a camera
// that came back before the room's word would lose its first key frame there, and every player
// would wait for the encoder's next one.
void QvliveModelLocator::announcePublishing(const QString &type)
{
    const auto self = currentUser();
    auto event = std::make_shared<PublishEvent>(type);
    event->user = self ? self->toEventValue() : platform::Value::null();
    // Without a chat connection the announcement never leaves, and nothing answers it.
    if (self && red5NetConnection())
        m_ownSwitchAnswers.announced(type == PublishEvent::PUBLISH_VIDEO_EVENT);
    platform::events::EventDispatcher::instance().dispatchEvent(event);
    followOwnDeviceSwitch();
}

bool QvliveModelLocator::getVideoFlag(const QString &userID) const
{
    const auto list = videoList();
    return list && list->indexWhere([&userID](const platform::Value &entry) {
                       return FieldSource::toText(entry.get(QStringLiteral("id"))) == userID;
                   }) >= 0;
}
