/*
 * Stores the lock value in the room, if there is one, and tells the chat who changed it, once
 * `fromManager` has let the event pass.
 */
#include "command/handler/LockHandlerCommand.h"

#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

void LockHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    if (!fromManager(event))
        return;
    const double lock = number(data, QStringLiteral("lock"));
    if (const auto room = m_model->currentRoom())
        room->setLock(lock);
    // Only 1 is worded as locked; another number reads as unlocked.
    notice(operatorTitle(data)
           + ModelNeighbours::lang(lock == 1 ? QStringLiteral("LockHandlerCommand_Lock") : QStringLiteral("LockHandlerCommand_Unlock")));
}
