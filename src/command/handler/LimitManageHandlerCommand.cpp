/*
 * Applies a changed management right to each record of the user that this client holds: the own
 * user, the current speaker and the user list entry. For the own user it also gives a notice,
 * renews the title and works out the drawing right, which comes last because it depends on the
 * changed records.
 */
#include "command/handler/LimitManageHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/LimitManageHandlerEvent.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "view/room/UIRoom.h"
#include "view/room/UITop.h"
#include "vo/User.h"
#include "whiteboard/WhiteBoardRights.h"

#include <QLabel>

void LimitManageHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const QString userID = text(data, QStringLiteral("userID"));
    if (userID.isEmpty() || event->type() != LimitManageHandlerEvent::LIMIT_MANAGE_HANDLEREVENT || !fromManager(event))
        return;
    const double limit = number(data, QStringLiteral("limit"));
    // The two flags are opposites: a limit of 1 gives roomAdmin 0, and a limit of 0 gives
    // roomAdmin 1.
    const double roomAdmin = limit == 1 ? 0 : 1;
    // Both flags are set in one place so that the records cannot disagree. It sets fixed values,
    // so applying it twice to the same user does no harm.
    const auto apply = [limit, roomAdmin](User &user) {
        user.setRoomAdmin(roomAdmin);
        user.setLimitManageFlag(limit);
    };
    const auto self = m_model->currentUser();
    if (self && self->id() == userID) {
        notice(ModelNeighbours::langs(limit == 1 ? QStringLiteral("LimitManageHandlerCommand_YouBanManage")
                                                 : QStringLiteral("LimitManageHandlerCommand_YouAllowManage"),
                                      {operatorTitle(data)}));
        apply(*self);
        // The title is asked for after the own record has changed; before that it would still
        // describe the old rights.
        if (UIRoom *room = HandlerViews::room())
            room->uiTop()->lblTitle()->setText(m_model->getSelfTitle());
    }
    // The speaker is tested separately from the own user, since either, both or neither may be the
    // one named.
    if (const auto speaker = m_model->currentMicUser(); speaker && speaker->id() == userID)
        apply(*speaker);
    m_model->updateUserListEntry(userID, apply);
    // Drawing on the whiteboard goes with the management rights: a speaker loses it with them
    // and has it back with them (the presenter always draws, a listener never).
    if (self && self->id() == userID)
        m_model->setWbControlEnabled(WhiteBoardRights::hasDrawingRights(m_model));
}
