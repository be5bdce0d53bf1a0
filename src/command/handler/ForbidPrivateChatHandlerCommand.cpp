/*
 * Stores the room's private chat flag, switches this client back to public chat and announces the
 * change with the operator's title. A notification that fails the operator check has no effect at
 * all.
 */
#include "command/handler/ForbidPrivateChatHandlerCommand.h"

#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

void ForbidPrivateChatHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    if (!fromManager(event))
        return;
    const auto room = m_model->currentRoom();
    if (room)
        room->setForbidPrivateChatFlag(number(data, QStringLiteral("forbidPrivateChat")));
    // The chat panel's next message is a public one either way.
    m_model->setPrivateChatFlag(false);
    // The flag is read back from the room, and only 1 counts as forbidden; 0 or any other number
    // announces that private chat is allowed.
    const bool forbidden = room && room->forbidPrivateChatFlag() == 1;
    notice(operatorTitle(data)
           + ModelNeighbours::lang(forbidden ? QStringLiteral("ForbidPrivateChatHandlerCommand_ForbidPrivateChat")
                                             : QStringLiteral("ForbidPrivateChatHandlerCommand_AllowPrivateChat")));
}
