/*
 * Stores the record's `autoMic` in the current room, if there is one, and then calls goOnMic on
 * the right panel unless the current user's type is "isServer".
 */
#include "command/handler/AutoMicHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "model/QvliveModelLocator.h"
#include "view/right/UIRight.h"
#include "vo/Room.h"
#include "vo/User.h"

void AutoMicHandlerCommand::execute(const platform::events::EventPtr &event)
{
    if (const auto room = m_model->currentRoom())
        room->setAutoMic(number(record(event), QStringLiteral("autoMic")));
    const auto self = m_model->currentUser();
    if (self && self->userType() == QLatin1String("isServer"))
        return;
    if (UIRight *right = HandlerViews::right())
        right->goOnMic();
}
