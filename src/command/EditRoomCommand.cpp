/*
 * Drops an edit whose `editType` is "roomPassword" and passes any other event to the base class.
 */
#include "command/EditRoomCommand.h"

void EditRoomCommand::execute(const platform::events::EventPtr &event)
{
    const auto edit = std::dynamic_pointer_cast<EditRoomEvent>(event);
    if (edit && edit->editType == QLatin1String("roomPassword"))
        return;
    RemoteActionCommand<EditRoomEvent>::execute(event);
}
