#include "command/handler/WhiteBoardHandlerCommand.h"

#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"

void WhiteBoardHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const auto self = m_model->currentUser();
    const auto room = m_model->currentRoom();
    if (!room || (self && text(record(event), QStringLiteral("curOpearUserAccount")) == self->account()))
        return;
    m_model->getTabWhiteBoard(room->wbCurrentTab());
}
