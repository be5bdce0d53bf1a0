/*
 * Stores the announced synchronisation state in the current room, where SynchOperateHandlerCommand
 * follows operations only while it is 1.
 */
#include "command/handler/SynchHandlerCommand.h"

#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

void SynchHandlerCommand::execute(const platform::events::EventPtr &event)
{
    if (const auto room = m_model->currentRoom())
        room->setSynch(number(record(event), QStringLiteral("synch")));
}
