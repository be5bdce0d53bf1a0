#include "command/handler/LoadRoomDataHanderCommand.h"

#include "command/handler/CellOccupantRecords.h"

#include "common/UITips.h"
#include "event/OnMicEvent.h"
#include "model/CellMarks.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveListSorts.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "view/room/UIRoom.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"
#include "vo/User.h"
#include "vo/Vote.h"

#include <algorithm>

namespace {

qvlive::UserPtr userOf(const platform::Value &entry)
{
    return User::parseObject(FieldSource(entry));
}

QString idOfEntry(const platform::Value &entry)
{
    return FieldSource::toText(entry.get(QStringLiteral("id")));
}

// The entry of `list` of that user; undefined when none is his.
platform::Value entryOf(const platform::Value &list, const QString &id)
{
    if (!id.isEmpty())
        for (const platform::Value &entry : list.items())
            if (idOfEntry(entry) == id)
                return entry;
    return platform::Value();
}

// A cell whose occupant is listed takes what belongs to her connection from the list (see
// CellOccupantRecords); the cell of one who is not in the room keeps its record until she
// arrives (OnlineNotifyHanderCommand).
platform::Value withListedConnections(const platform::Value &cells, const platform::Value &users)
{
    if (!cells.isArray() || !users.isArray())
        return cells;
    QList<platform::Value> out;
    for (const platform::Value &cell : cells.items()) {
        const platform::Value user = entryOf(users, idOfEntry(cell));
        out.append(user.isUndefined() ? cell : CellOccupantRecords::following(cell, user));
    }
    return platform::Value(out);
}

// The user records of a room data are fresh from the server, which need not say who its cells
// hold, and may say it wrongly (a participant's own record, sent along with her connection, keeps
// the cell she lost with her last one): the stage's or the wall's marks come from the cells, as
// after a change of mode or layout. Without that, the picker of a manager who came back into the
// room shows a held participant unticked, and his click on her row ticks instead of freeing her
// cell; or every list marks one whom no cell holds. Teaching mode shows no cells.
platform::Value withCellsMarked(const platform::Value &users, const QList<platform::Value> &cells)
{
    if (!users.isArray())
        return users;
    QList<platform::Value> out;
    for (const platform::Value &user : users.items())
        out.append(CellMarks::among(cells, idOfEntry(user)).on(user));
    return platform::Value(out);
}

} // namespace

void LoadRoomDataHanderCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    UITips::subject(ModelNeighbours::lang(QStringLiteral("Public_LoadingData")));

    m_model->setVideoList(listOf(withListedConnections(data.get(QStringLiteral("roomVideoList")),
                                                    data.get(QStringLiteral("roomUserList")))));

    const platform::Value roomRecord = data.get(QStringLiteral("room"));
    const auto self = m_model->currentUser();
    const auto shownRoom = m_model->currentRoom();
    const double shownMode = shownRoom ? shownRoom->roomMode() : QvliveModelLocator::ROOM_MODE_0();
    if (isPresent(roomRecord)) {
        const auto room = Room::parseObject(FieldSource(roomRecord));
        m_model->setCurrentRoom(room);
        m_model->setBufferTime(room->bufferTime());
        if (room->bandwidthMode() == 1)
            m_model->setCbBandwidthMode(true);
        m_model->setVideosTile(platform::Value(room->videosTile()).toInt());
        if (self) {
            const platform::Value user = data.get(QStringLiteral("user"));
            const auto whole = [&user](const char *name) { return double(user.get(QString::fromLatin1(name)).toInt()); };
            self->setRoomAdmin(whole("roomAdmin"));
            self->setLimitManageFlag(whole("limitManageFlag"));
            self->setLimitVideoFlag(whole("limitVideoFlag"));
            self->setLimitAudioFlag(whole("limitAudioFlag"));
            self->setLimitMessageFlag(whole("limitMessageFlag"));
            // Where the own hand is: a server that lost the room after a restart has it down,
            // whatever the stage or the wall had made of it before.
            if (user.has(QStringLiteral("onMic")))
                self->setOnMic(whole("onMic"));
            if (user.has(QStringLiteral("micNO")))
                self->setMicNO(user.get(QStringLiteral("micNO")).toNumber());
            self->setClientID(text(user, QStringLiteral("clientID")));
            self->setVideoID(text(user, QStringLiteral("videoID")));
        }
    }

    const platform::Value shareScreenUser = data.get(QStringLiteral("shareScreenUser"));
    if (isPresent(shareScreenUser)) {
        m_model->setCurrentShareScreenUser(userOf(shareScreenUser));
        if (idOf(shareScreenUser) == selfId())
            m_model->setShareScreenFlag(true);
    }
    if (const platform::Value writer = data.get(QStringLiteral("serverHandwrite")); isPresent(writer))
        m_model->setCurrentServerHandwrite(userOf(writer));
    if (const platform::Value writer = data.get(QStringLiteral("micHandwrite")); isPresent(writer))
        m_model->setCurrentMicHandwrite(userOf(writer));

    const platform::Value serverUser = data.get(QStringLiteral("serverUser"));
    if (!isPresent(serverUser))
        m_model->setCurrentServerUser(nullptr);
    else if (!self || self->userType() != QLatin1String("isServer"))
        m_model->setCurrentServerUser(userOf(serverUser));

    const platform::Value onMicUser = data.get(QStringLiteral("onMicUser"));
    if (!isPresent(onMicUser)) {
        const auto speaker = m_model->currentMicUser();
        if (speaker && self && speaker->id() == self->id())
            self->setOnMic(0);
        m_model->setCurrentMicUser(nullptr);
    } else {
        m_model->setCurrentMicUser(userOf(onMicUser));
        if (idOf(onMicUser) == selfId()) {
            auto up = std::make_shared<OnMicEvent>(OnMicEvent::ON_MIC_UP_EVENT);
            up->user = onMicUser;
            platform::events::EventDispatcher::instance().dispatchEvent(up);
        }
    }

    const platform::Value shareFile = data.get(QStringLiteral("currentShareFile"));
    const auto named = isPresent(shareFile) ? ShareFile::parseObject(FieldSource(shareFile)) : nullptr;
    // Coming back into the room (after a lost connection or the server's restart) with the
    // file the player already plays keeps it where it is: a new record would start it again.
    const auto shown = m_model->currentShareFile();
    if (!(named && shown && named->id() == shown->id() && named->url() == shown->url()))
        m_model->setCurrentShareFile(named);
    const platform::Value vote = data.get(QStringLiteral("currentVote"));
    m_model->setCurrentVote(isPresent(vote) ? Vote::parseObject(FieldSource(vote)) : nullptr);

    m_model->setVoteOptionList(listOf(data.get(QStringLiteral("voteOptions")), QvliveListSorts::voteOptionList()));
    const double mode = data.get(QStringLiteral("room")).get(QStringLiteral("roomMode")).toNumber();
    const bool grid = mode == QvliveModelLocator::ROOM_MODE_1() || mode == QvliveModelLocator::ROOM_MODE_2();
    const platform::Value cells = grid ? data.get(QStringLiteral("roomVideoList")) : platform::Value();
    m_model->setUserList(listOf(withCellsMarked(data.get(QStringLiteral("roomUserList")), cells.items()),
                                QvliveListSorts::userList()));
    if (self)
        CellMarks::among(cells.items(), self->id()).on(*self);
    m_model->setMessageList(listOf(data.get(QStringLiteral("roomMessageList")), QvliveListSorts::messageList()));
    m_model->setWbPageList(listOf(data.get(QStringLiteral("roomWbPageList"))));

    m_model->setLoadRoomDataFlag(true);
    if (m_model->initRoomFlag())
        if (auto *room = qobject_cast<UIRoom *>(m_model->uiRoom().data())) {
            room->reInit();
            // Back into teaching mode from the stage or the wall (a server that lost the room):
            // the panel's views, which the other mode had stopped, play again, the own camera
            // among them, as a change of mode would have them.
            const auto now = m_model->currentRoom();
            if (now && now->roomMode() == QvliveModelLocator::ROOM_MODE_0() && shownMode != now->roomMode())
                m_model->rePlayAllVideo();
        }
    UITips::close();
    // The own camera is published as soon as the room is back (the room view publishes a cell's
    // from these data), not on the publish connection's next look at the room.
    m_model->endWaitPublishChatConnectOkNow();

    // Management notifications that came before the user list are judged against it now, in
    // their order of arrival, as the controller runs every notification.
    RecordsAwaitingRoomData &waiting = m_model->recordsAwaitingRoomData();
    waiting.roomDataLoaded();
    while (const platform::events::EventPtr held = waiting.takeOldest())
        platform::events::EventDispatcher::instance().dispatchEvent(held);
}
