/*
 * Stores the new switch in the room and, if a screen share or handwriting is running, restarts the
 * videos so that they follow it. The switch has to be stored first, because the restart asks the
 * model again whether this client should publish. The chat notice comes last and is given even
 * when nothing had to restart.
 */
#include "command/handler/ControlVideoHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "framework/LocalVideoPublisher.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "video/UIVideo.h"
#include "view/right/UIRight.h"
#include "vo/Room.h"

void ControlVideoHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const double videoFlag = number(data, QStringLiteral("videoFlag"));
    const auto room = m_model->currentRoom();
    if (!room)
        return;
    QString key;
    // Only "hw" selects the handwriting switch; any other control type changes the screen share's.
    // The text is chosen from the stored value: 1 gives the open text, everything else the cancel
    // text.
    if (text(data, QStringLiteral("controlType")) == QLatin1String("hw")) {
        room->setHwVideoFlag(videoFlag);
        key = room->hwVideoFlag() == 1 ? QStringLiteral("ControlVideoHandlerCommand_OpenHandwriteVideo")
                                       : QStringLiteral("ControlVideoHandlerCommand_CancelHandwriteVideo");
    } else {
        room->setSsVideoFlag(videoFlag);
        key = room->ssVideoFlag() == 1 ? QStringLiteral("ControlVideoHandlerCommand_OpenShareScreenVideo")
                                       : QStringLiteral("ControlVideoHandlerCommand_CancelShareScreenVideo");
    }
    // One running share or one writer is enough. With none of them the switch is just stored, and
    // the videos now playing are left alone.
    if (m_model->currentShareScreenUser() || m_model->currentServerHandwrite() || m_model->currentMicHandwrite()) {
        if (LocalVideoPublisher *publisher = HandlerViews::localVideo()) {
            // The stop is unconditional and the new start is not: a client that no longer needs to
            // publish under the new switch stays stopped.
            publisher->stopPublishStream();
            if (m_model->checkNeedPublishMySelf())
                publisher->publishStream();
        }
        UIRight *right = HandlerViews::right();
        if (right && room->roomMode() == QvliveModelLocator::ROOM_MODE_0()) {
            right->serverVideoView()->playVideo(false);
            right->micVideoView()->playVideo(false);
        }
    }
    notice(ModelNeighbours::lang(key));
}
