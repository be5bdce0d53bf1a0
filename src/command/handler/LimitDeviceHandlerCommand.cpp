#include "command/handler/LimitDeviceHandlerCommand.h"

#include "event/LimitDeviceHandlerEvent.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

void LimitDeviceHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    const bool video = event->type() == LimitDeviceHandlerEvent::LIMIT_ALL_VIDEO_HANDLEREVENT;
    // One participant's camera or microphone limit changes nothing here.
    if (!room || (!video && event->type() != LimitDeviceHandlerEvent::LIMIT_ALL_AUDIO_HANDLEREVENT))
        return;
    // A room-wide ban names its operator in `userID`.
    if (!fromManager(event, QStringLiteral("userID")))
        return;
    const double limit = number(data, QStringLiteral("limit"));
    // The server stops every participant's camera or microphone that the ban covers: the room
    // says why, or a participant would see it stop without a word.
    static constexpr RoomWideNotices kCameras{"LimitDeviceHandlerCommand_YouBanAllVideo", "LimitDeviceHandlerCommand_YouAllowAllVideo",
                                              "LimitDeviceHandlerCommand_BanAllVideo", "LimitDeviceHandlerCommand_AllowAllVideo"};
    static constexpr RoomWideNotices kMicrophones{"LimitDeviceHandlerCommand_YouBanAllAudio", "LimitDeviceHandlerCommand_YouAllowAllAudio",
                                                  "LimitDeviceHandlerCommand_BanAllAudio", "LimitDeviceHandlerCommand_AllowAllAudio"};
    roomWideNotice(data, limit == 1, video ? kCameras : kMicrophones);
    if (video)
        room->setLimitAllVideoFlag(limit);
    else
        room->setLimitAllAudioFlag(limit);
}
