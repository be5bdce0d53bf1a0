/*
 * Takes an announced whiteboard zoom into the current room; a record with another scale type, or a
 * factor the whiteboard does not offer, leaves the room's zoom as it was.
 */
#include "command/handler/ScaleHandlerCommand.h"

#include "command/handler/SynchOperateHandlerCommand.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

void ScaleHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room || text(data, QStringLiteral("scaleType")) != QLatin1String("wbScale"))
        return;
    const double scale = number(data, QStringLiteral("scale"));
    if (SynchOperateHandlerCommand::isWhiteBoardScale(scale))
        room->setWbScale(scale);
}
