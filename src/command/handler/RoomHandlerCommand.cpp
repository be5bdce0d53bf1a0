/*
 * Gives the handler commands their shared steps: reading a record's fields, finding out whom it
 * names, deciding whether a management record may be applied, and driving notices and videos. Both
 * the sender lookup and the management check go through one user lookup, which prefers what this
 * client knows over what the record says. A command keeps only the model pointer; records that
 * must wait for the room data are held in the model, not in the command that received them.
 */
#include "command/handler/RoomHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/BaseRed5Event.h"
#include "framework/LocalVideoPublisher.h"
#include "framework/RootViewStack.h"
#include "model/ManagementRight.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "video/UIVideo.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "view/right/UIRight.h"
#include "view/room/UIRoom.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

RoomHandlerCommand::RoomHandlerCommand() : m_model(QvliveModelLocator::getInstance()) {}

platform::Value RoomHandlerCommand::record(const platform::events::EventPtr &event)
{
    const auto notification = std::dynamic_pointer_cast<BaseRed5Event>(event);
    return notification ? notification->serverRecord : platform::Value();
}

QString RoomHandlerCommand::text(const platform::Value &record, const QString &name)
{
    return FieldSource::toText(record.get(name));
}

double RoomHandlerCommand::number(const platform::Value &record, const QString &name)
{
    return record.get(name).toNumber();
}

bool RoomHandlerCommand::isPresent(const platform::Value &entry)
{
    return entry.isObject() && !idOf(entry).isEmpty();
}

QString RoomHandlerCommand::idOf(const platform::Value &entry)
{
    return FieldSource::toText(entry.get(QStringLiteral("id")));
}

qvlive::UserPtr RoomHandlerCommand::sender(const platform::Value &record, const QString &senderID) const
{
    // The stamped role describes the operator, so it counts only when both identifiers agree: a
    // record stamped for administrator 7 gives a sender 9 no role.
    return knownUser(record, senderID, text(record, QStringLiteral("operatorID")) == senderID);
}

qvlive::UserPtr RoomHandlerCommand::knownUser(const platform::Value &record, const QString &id, bool roleIsTheirs) const
{
    // "0" is treated like an empty identifier: it names nobody.
    if (id.isEmpty() || id == QLatin1String("0"))
        return nullptr;
    // The list is asked before the stamp, so a listed user keeps the role held there even if the
    // record says "isAdmin".
    if (auto listed = m_model->getUser(id))
        return listed;
    if (const auto self = m_model->currentUser(); self && self->id() == id)
        return self;
    if (!roleIsTheirs || text(record, QStringLiteral("operatorType")) != QLatin1String("isAdmin"))
        return nullptr;
    // Built from the record for this lookup and not added to the user list; it carries just the
    // identifier, name and administrator's role that the right is judged by.
    auto administrator = std::make_shared<User>();
    administrator->setId(id);
    administrator->setName(text(record, QStringLiteral("operatorName")));
    administrator->setUserType(QStringLiteral("isAdmin"));
    administrator->setRoomAdmin(1);
    return administrator;
}

bool RoomHandlerCommand::manages(const qvlive::UserPtr &user)
{
    return ManagementRight::holds(user.get());
}

QString RoomHandlerCommand::operatorOf(const platform::Value &record, const QString &operatorField)
{
    const QString stamped = text(record, QStringLiteral("operatorID"));
    // A stamp wins over the record's own field: operatorID 5 beside userID 9 gives 5.
    if (!stamped.isEmpty() || operatorField.isEmpty())
        return stamped;
    return text(record, operatorField);
}

bool RoomHandlerCommand::fromManager(const platform::events::EventPtr &event, const QString &operatorField) const
{
    RecordsAwaitingRoomData &waiting = m_model->recordsAwaitingRoomData();
    const bool beforeRoomData = waiting.isOpen(m_model->loadRoomDataFlag());
    // Once one record waits, later ones join it unjudged. If an unlock were applied while an
    // earlier lock still waited, the lock would run last and leave the room locked.
    if (beforeRoomData && waiting.size() > 0) {
        waiting.hold(event);
        return false;
    }
    const platform::Value data = record(event);
    const QString operatorID = operatorOf(data, operatorField);
    // A record without an operator, or from one already known to manage, is applied at once, even
    // before the room data, as long as nothing waits ahead of it.
    if (operatorID.isEmpty() || manages(knownUser(data, operatorID, true)))
        return true;
    if (beforeRoomData)
        waiting.hold(event);
    // False means either held for later or dropped. The caller must change nothing in both cases,
    // because a held record runs again.
    return false;
}

QString RoomHandlerCommand::operatorTitle(const platform::Value &record) const
{
    return m_model->getOperatorTitle(text(record, QStringLiteral("operatorType")), 1, 0);
}

void RoomHandlerCommand::notice(const QString &text) const
{
    m_model->setSystemItemRenderer(text, 0xFF0000, QStringLiteral("[System]"));
}

void RoomHandlerCommand::roomWideNotice(const platform::Value &record, bool banned, const RoomWideNotices &keys) const
{
    // The second test matters when nobody is signed in: a record without an operator would
    // otherwise match the empty own identifier and be worded as "You".
    if (operatorOf(record, QStringLiteral("userID")) == selfId() && !selfId().isEmpty())
        notice(ModelNeighbours::lang(QString::fromLatin1(banned ? keys.youBan : keys.youAllow)));
    else
        notice(ModelNeighbours::langs(QString::fromLatin1(banned ? keys.ban : keys.allow), {operatorTitle(record)}));
}

QString RoomHandlerCommand::selfId() const
{
    const auto self = m_model->currentUser();
    return self ? self->id() : QString();
}

void RoomHandlerCommand::showConnectError(const QString &reason) const
{
    // The reason and the flag are set before the view is shown, so that it can find them when it
    // appears.
    m_model->setRed5ConnectError(reason);
    m_model->setRed5ConnectNotice(true);
    RootViewStack::show(m_model->uiMain(), int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()));
}

qvlive::ListPtr RoomHandlerCommand::listOf(const platform::Value &array, const qvlive::ValueList::Sort &sort)
{
    auto list = std::make_shared<qvlive::ValueList>(array.isArray() ? array.items() : QList<platform::Value>());
    if (!sort.isEmpty())
        list->setSort(sort);
    return list;
}

void RoomHandlerCommand::publishOwnCamera() const
{
    if (!HandlerViews::room())
        return;
    if (LocalVideoPublisher *publisher = UIRoom::localVideo())
        publisher->publishStream();
}

void RoomHandlerCommand::stopOwnCamera() const
{
    if (!HandlerViews::room())
        return;
    if (LocalVideoPublisher *publisher = UIRoom::localVideo())
        publisher->stopPublishStream();
}

void RoomHandlerCommand::replayRoomVideos() const
{
    const auto room = m_model->currentRoom();
    if (!room)
        return;
    // In a mode other than these two nothing is replayed, and a panel or stage that does not exist
    // is skipped.
    if (room->roomMode() == QvliveModelLocator::ROOM_MODE_0()) {
        if (UIRight *right = HandlerViews::right()) {
            right->serverVideoView()->playVideo(false);
            right->micVideoView()->playVideo(false);
        }
    } else if (room->roomMode() == QvliveModelLocator::ROOM_MODE_1()) {
        if (UIVideoLayoutArea *stage = HandlerViews::stage())
            stage->replayVideos();
    }
}
