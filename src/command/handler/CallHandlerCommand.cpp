/*
 * Tells two notifications apart by event type. A call to the sharing user posts a notice and plays
 * the ring, and any other type stores the room's call switch and announces its new state.
 */
#include "command/handler/CallHandlerCommand.h"

#include "event/CallHandlerEvent.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"

void CallHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    if (event->type() == CallHandlerEvent::SEND_CALL_HANDLEREVENT) {
        const auto sharing = m_model->currentShareScreenUser();
        // A call that names somebody other than the user sharing now, or that comes when nobody
        // shares, is dropped without a sound.
        if (!sharing || sharing->id() != text(data, QStringLiteral("callID")))
            return;
        notice(ModelNeighbours::langs(QStringLiteral("CallHandlerCommand_Calling"), {text(data, QStringLiteral("sendName"))}));
        m_model->loadSound(m_model->callRingUrl(), 1);
        // The room hears the ring; the called user is also asked to look.
        if (sharing->id() == selfId())
            ModelNeighbours::drawAttention();
        return;
    }
    const auto room = m_model->currentRoom();
    if (!room)
        return;
    room->setCallFlag(number(data, QStringLiteral("callFlag")));
    // The text follows the stored flag: 1 announces the switch as opened, any other value as
    // closed.
    notice(operatorTitle(data)
           + ModelNeighbours::lang(room->callFlag() == 1 ? QStringLiteral("CallHandlerCommand_OpenCall")
                                                         : QStringLiteral("CallHandlerCommand_CloseCall")));
}
