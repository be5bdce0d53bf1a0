/*
 * Applies a chat ban or release to the copies of the affected user that the model keeps and to the
 * views showing them. The event type picks one of two paths: the room-wide one updates the lists
 * as a whole, the room and both layout areas, then returns; the other works by id on the one
 * participant named. `limit` travels on as the number received, and only the value 1 is worded as
 * a ban. A presenter's client additionally keeps its polling list and an open polling window in
 * step.
 */
#include "command/handler/LimitMessageHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/LimitMessageHandlerEvent.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "view/picker/UIPollingWin.h"
#include "vo/Room.h"
#include "vo/User.h"

namespace {

// A hidden window counts as none, so callers need a single null test before they touch it.
UIPollingWin *openPollingWin()
{
    UIPollingWin *win = UIPollingWin::win();
    return win && win->isVisible() ? win : nullptr;
}

} // namespace

void LimitMessageHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const bool roomWide = event->type() == LimitMessageHandlerEvent::LIMIT_ALL_MESSAGE_HANDLEREVENT;
    // A room-wide ban names its operator in `userID`; one participant's names the participant.
    if (!fromManager(event, roomWide ? QStringLiteral("userID") : QString()))
        return;
    const QString userID = text(data, QStringLiteral("userID"));
    const double limit = number(data, QStringLiteral("limit"));
    const bool banned = limit == 1;
    const auto self = m_model->currentUser();
    const bool presenter = self && self->userType() == QLatin1String("isServer");
    // Stores the number itself, not `banned`, so users, lists and views end up holding the same
    // value.
    const auto apply = [limit](User &user) { user.setLimitMessageFlag(limit); };
    // A null user or one with another id is left alone, which lets the callers pass whatever the
    // model currently holds.
    const auto applyTo = [&](const qvlive::UserPtr &user) {
        if (user && user->id() == userID)
            apply(*user);
    };

    if (roomWide) {
        roomWideNotice(data, banned,
                       {"LimitMessageHandlerCommand_YouBanAllMessage", "LimitMessageHandlerCommand_YouAllowAllMessage",
                        "LimitMessageHandlerCommand_BanAllMessage", "LimitMessageHandlerCommand_AllowAllMessage"});
        if (self)
            apply(*self);
        applyTo(m_model->currentServerUser());
        applyTo(m_model->currentMicUser());
        QvliveModelLocator::updateAllListUsers(m_model->userList(), apply);
        if (presenter) {
            QvliveModelLocator::updateAllListUsers(m_model->tmpPollingList(), apply);
            if (UIPollingWin *win = openPollingWin())
                win->changeAllLimitMessageFlag(limit);
        }
        if (UIVideoLayoutArea *stage = HandlerViews::stage())
            stage->setLimitAllMessageFlag(limit);
        if (UIVideosLayoutArea *wall = HandlerViews::wall())
            wall->setLimitAllMessageFlag(limit);
        if (const auto room = m_model->currentRoom())
            room->setLimitAllMessageFlag(limit);
        // The rest takes `userID` for the banned participant; here it names the operator, who
        // would be singled out by falling through.
        return;
    }

    // An empty id names nobody, and going on would match a user whose own id is empty.
    if (userID.isEmpty())
        return;
    // Only the participant concerned gets a chat line; on the other clients the flag changes
    // silently.
    if (self && self->id() == userID) {
        notice(ModelNeighbours::langs(banned ? QStringLiteral("LimitMessageHandlerCommand_YouBanMessage")
                                             : QStringLiteral("LimitMessageHandlerCommand_YouAllowMessage"),
                                      {operatorTitle(data)}));
        apply(*self);
    }
    applyTo(m_model->currentServerUser());
    applyTo(m_model->currentMicUser());
    // The wall hears only of room-wide bans.
    if (UIVideoLayoutArea *stage = HandlerViews::stage())
        stage->setLimitMessageFlag(userID, limit);
    m_model->updateUserListEntry(userID, apply);
    if (presenter) {
        QvliveModelLocator::updateListUser(m_model->tmpPollingList(), userID, apply);
        if (UIPollingWin *win = openPollingWin())
            win->changeLimitMessageFlag(userID, limit);
    }
}
