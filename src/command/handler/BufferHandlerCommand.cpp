/*
 * Stores the new buffer time in the room and the model, then, in room mode 0 only, applies it to
 * the right panel's small video and posts a notice.
 */
#include "command/handler/BufferHandlerCommand.h"

#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "video/UIVideo.h"
#include "video/VideoView.h"
#include "view/right/UIRight.h"
#include "vo/Room.h"

void BufferHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room)
        return;
    room->setBufferTime(number(data, QStringLiteral("bufferTime")));
    m_model->setBufferTime(room->bufferTime());
    if (room->roomMode() != QvliveModelLocator::ROOM_MODE_0())
        return;
    // The video and the notice both take seconds, which Room::bufferSeconds works out from the
    // stored value.
    const double seconds = Room::bufferSeconds(m_model->bufferTime());
    if (auto *right = qobject_cast<UIRight *>(m_model->uiRight().data()))
        if (VideoView *video = right->serverVideoView()->minVideo())
            video->setBufferTime(seconds);
    notice(ModelNeighbours::langs(QStringLiteral("BufferHandlerCommand_SetBufferTime"), {operatorTitle(data), seconds}));
}
