/*
 * Copies the switch into the room record and tells the chat, with the operator's title in front. A
 * value of 1 gives the open text and any other the close text; without a room nothing is said.
 */
#include "command/handler/DibblingHandlerCommand.h"

#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

void DibblingHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room)
        return;
    room->setDibbling(number(data, QStringLiteral("dibbling")));
    notice(operatorTitle(data)
           + ModelNeighbours::lang(room->dibbling() == 1 ? QStringLiteral("DibblingHandlerCommand_OpenDibbling")
                                                         : QStringLiteral("DibblingHandlerCommand_CloseDibbling")));
}
