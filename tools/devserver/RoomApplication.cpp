#include "RoomApplication.h"
#include "RoomKeeping.h"
#include "RoomShownPanel.h"
#include "RoomState.h"

#include "serverlib/ServerLink.h"     // complete type for TestServerConnection's link pointer
#include "serverlib/TestServerConnection.h"
#include "platform/amf/ExternalizableClasses.h"
#include "platform/rtmp/Message.h"
#include "platform/rtmp/SharedObjectMessage.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>

using platform::Value;
using serverlib::TestServerConnection;

Q_LOGGING_CATEGORY(lcRoom, "devserver.room")
// Every classroom event as it comes in and to whom it goes, with the answers; quiet unless the
// logging rules ask for it (QT_LOGGING_RULES="devserver.relay.debug=true").
Q_LOGGING_CATEGORY(lcRelay, "devserver.relay", QtWarningMsg)

namespace devserver {

namespace {

// Events that act on the room or on other participants: only presenters, administrators and
// assistants may send them.
const QSet<QString> &managementEvents()
{
    static const QSet<QString> types{
        QStringLiteral("kickEvent"), QStringLiteral("dissolveEvent"), QStringLiteral("lockEvent"),
        QStringLiteral("bufferEvent"), QStringLiteral("dibblingEvent"), QStringLiteral("forbidPrivateChatEvent"),
        QStringLiteral("limitVideoEvent"), QStringLiteral("limitAudioEvent"), QStringLiteral("limitAllVideoEvent"),
        QStringLiteral("limitAllAudioEvent"), QStringLiteral("limitMessageEvent"), QStringLiteral("limitAllMessageEvent"),
        QStringLiteral("limitManageEvent"), QStringLiteral("changeLayoutEvent"), QStringLiteral("changeVideosLayoutEvent"),
        QStringLiteral("changeModeEvent"), QStringLiteral("holdVideosEvent"), QStringLiteral("holdUpVideoEvent"), QStringLiteral("holdDownVideoEvent"),
        QStringLiteral("hugUpVideoEvent"), QStringLiteral("hugDownVideoEvent"), QStringLiteral("hugVideosEvent"),
        QStringLiteral("dragVideoEvent"), QStringLiteral("controlVideoEvent"), QStringLiteral("pollingEvent"),
        QStringLiteral("startPollingEvent"), QStringLiteral("endPollingEvent"), QStringLiteral("listenEvent"),
        QStringLiteral("synchEvent"), QStringLiteral("synchOperateEvent"), QStringLiteral("sendVoteEvent"),
        QStringLiteral("resultVoteEvent"), QStringLiteral("endVoteEvent"), QStringLiteral("sendRollcallEvent"),
        QStringLiteral("saveRollcallEvent"), QStringLiteral("endRollcallEvent"),
        QStringLiteral("editRoomEvent"), QStringLiteral("sysLockEvent"), QStringLiteral("monitorEvent"),
        QStringLiteral("autoMicEvent"),
    };
    return types;
}

const QSet<QString> &micEvents()
{
    static const QSet<QString> types{QStringLiteral("queueMicEvent"), QStringLiteral("onMicUpEvent"),
                                     QStringLiteral("onMicDownEvent")};
    return types;
}

// After these every client empties the microphone queue of its user list (and a new mode also
// ends the speech): so does the room.
const QSet<QString> &queueResets()
{
    static const QSet<QString> types{QStringLiteral("changeModeEvent"), QStringLiteral("changeLayoutEvent"),
                                     QStringLiteral("changeVideosLayoutEvent"), QStringLiteral("pollingEvent"),
                                     QStringLiteral("endPollingEvent")};
    return types;
}

// The speaker's `onMic` as the room sends it: above a raised hand's 1, so that the clients'
// lists sort the speaker first.
constexpr double kSpeaking = 2;

Value micNotice(const QString &type, const char *field, const Value &value)
{
    Value notice = Value::object();
    notice.set(QStringLiteral("red5Type"), type);
    notice.set(QString::fromLatin1(field), value);
    return notice;
}

const QSet<QString> &voteEvents()
{
    static const QSet<QString> types{QStringLiteral("sendVoteEvent"), QStringLiteral("voteEvent"),
                                     QStringLiteral("resultVoteEvent"), QStringLiteral("endVoteEvent")};
    return types;
}

const QSet<QString> &tabEvents()
{
    static const QSet<QString> types{QStringLiteral("addTabEvent"), QStringLiteral("deleteTabEvent"),
                                     QStringLiteral("selectTabEvent")};
    return types;
}

const QSet<QString> &rollcallEvents()
{
    static const QSet<QString> types{QStringLiteral("sendRollcallEvent"), QStringLiteral("rollcallEvent"),
                                     QStringLiteral("endRollcallEvent"), QStringLiteral("saveRollcallEvent")};
    return types;
}

// What the room's management events change in the room record, as "event field -> room
// field": a client entering later finds these in its room data, as if it had seen the events.
// (Layouts, zooms and pollings depend on other fields: see applyRoomEdit.)
const QHash<QString, QList<std::pair<QString, QString>>> &roomEdits()
{
    using Fields = QList<std::pair<QString, QString>>;
    const auto same = [](std::initializer_list<const char *> names) {
        Fields fields;
        for (const char *name : names)
            fields.append({QString::fromLatin1(name), QString::fromLatin1(name)});
        return fields;
    };
    static const QHash<QString, Fields> edits{
        {QStringLiteral("synchEvent"), same({"synch"})},
        {QStringLiteral("autoMicEvent"), same({"autoMic"})},
        {QStringLiteral("bufferEvent"), same({"bufferTime"})},
        {QStringLiteral("callEvent"), same({"callFlag"})},
        {QStringLiteral("dibblingEvent"), same({"dibbling"})},
        {QStringLiteral("listenEvent"), same({"listenFlag", "listenTime"})},
        {QStringLiteral("sendRollcallEvent"), {{QStringLiteral("sendUserID"), QStringLiteral("rollcallID")}, {QStringLiteral("sendUserName"), QStringLiteral("rollcallName")}}},
        {QStringLiteral("changeModeEvent"), same({"roomMode"})},
        {QStringLiteral("startPollingEvent"), same({"pollingLength"})},
        {QStringLiteral("forbidPrivateChatEvent"), {{QStringLiteral("forbidPrivateChat"), QStringLiteral("forbidPrivateChatFlag")}}},
        {QStringLiteral("limitAllMessageEvent"), {{QStringLiteral("limit"), QStringLiteral("limitAllMessageFlag")}}},
        {QStringLiteral("limitAllVideoEvent"), {{QStringLiteral("limit"), QStringLiteral("limitAllVideoFlag")}}},
        {QStringLiteral("limitAllAudioEvent"), {{QStringLiteral("limit"), QStringLiteral("limitAllAudioFlag")}}},
        {QStringLiteral("sysLockEvent"), same({"sysLock"})},
        {QStringLiteral("monitorEvent"), same({"monitoringFlag"})},
    };
    return edits;
}

// The record without any "password" member, at any depth: nothing a client sent as a secret
// reaches another client.
Value withoutPasswords(const Value &value)
{
    if (value.isArray()) {
        QList<Value> items;
        for (const Value &item : value.items())
            items.append(withoutPasswords(item));
        return Value(items);
    }
    if (value.isExternalizable()) {
        platform::value::Externalizable copy = *value.externalizable();
        copy.body = withoutPasswords(copy.body);
        return Value(copy);
    }
    if (!value.isObject())
        return value;
    Value copy = value;
    copy.remove(QStringLiteral("password"));
    for (const auto &[name, field] : value.fields())
        if (name != QLatin1String("password") && (field.isObject() || field.isArray() || field.isExternalizable()))
            copy.set(name, withoutPasswords(field));
    return copy;
}

double number(const Value &settings, const char *name)
{
    const Value v = settings.get(QString::fromLatin1(name));
    return v.isNumeric() ? v.toNumber() : 0;
}

// A room-wide camera or microphone ban: the room's flag, the user record's publishing flag and
// the event that announces it.
struct DeviceBan
{
    const char *roomFlag;
    const char *userFlag;
    const char *publishEvent;
};
const DeviceBan &deviceBan(bool video)
{
    static const DeviceBan videoBan{"limitAllVideoFlag", "publishVideoFlag", "publishVideoEvent"};
    static const DeviceBan audioBan{"limitAllAudioFlag", "publishAudioFlag", "publishAudioEvent"};
    return video ? videoBan : audioBan;
}

// The argument that names the sender of a whiteboard call, or -1 for calls that name none.
int senderArgument(const QString &object, const QString &handler)
{
    if (!object.startsWith(QLatin1String("soWhiteBoard_")))
        return -1;
    if (handler == QLatin1String("onClear"))
        return 0;
    static const QStringList named{QStringLiteral("onDrawDown"),    QStringLiteral("onDrawMove"),
                                   QStringLiteral("onDrawUp"),      QStringLiteral("onDrawRollOver"),
                                   QStringLiteral("onDrawRollOut"), QStringLiteral("onDrawKeyUp"),
                                   QStringLiteral("onDrawFoucusKeyUp")};
    return named.contains(handler) ? 1 : -1;
}

bool isChatApp(const QString &app, QString *roomId)
{
    const QString last = app.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    if (!last.startsWith(QLatin1String("room_")))
        return false;
    *roomId = last.mid(5);
    return true;
}

// The shared player's own connection names itself with a playback record: "osmf" and a random
// number as its id, account and name, and nothing secret.
bool isPlaybackUser(const Value &user)
{
    const QString id = user.get(QStringLiteral("id")).stringOr();
    bool numbered = false;
    id.mid(4).toDouble(&numbered);
    return id.startsWith(QLatin1String("osmf")) && numbered && user.get(QStringLiteral("account")).stringOr() == id
           && user.get(QStringLiteral("name")).stringOr() == id;
}

// The file the room's shared player shows, as the test control tells it: its id and name
// (empty when none).
QJsonObject sharedFileState(const Value &file)
{
    if (!file.isObject())
        return {};
    return QJsonObject{{QStringLiteral("id"), file.get(QStringLiteral("id")).stringOr()},
                       {QStringLiteral("fileName"), file.get(QStringLiteral("fileName")).stringOr()}};
}

} // namespace


RoomApplication::RoomApplication(DevDirectory &directory, RollcallBook &rollcalls, QObject *parent)
    : QObject(parent), m_directory(directory), m_rollcalls(rollcalls)
{
    // A class that comes back after a restart reconnects on its clients' tick (12 s); a cell
    // whose occupant is not back well after that would otherwise be hers for good, with her
    // last switches on every client and no picker able to give it to anybody else.
    m_cellGrace.setSingleShot(true);
    m_cellGrace.setTimerType(Qt::PreciseTimer);     // never before the time it gives
    m_cellGrace.setInterval(kRestoredCellGraceMs);
    connect(&m_cellGrace, &QTimer::timeout, this, &RoomApplication::releaseAbsentOccupantsCells);
}

RoomApplication::~RoomApplication() = default;

void RoomApplication::attach(serverlib::RtmpTestServer &server)
{
    m_server = &server;
    server.setConnectPolicy([this](TestServerConnection &connection, const platform::rtmp::Command &command) {
        return decideConnect(connection, command);
    });
    server.onCall(QStringLiteral("onAs3EventListener"), [this](TestServerConnection &connection, const serverlib::ServerCall &call) {
        onEvent(connection, call.arguments.value(0));
        if (const QString roomId = m_identities.value(&connection).roomId; !roomId.isEmpty())
            Q_EMIT stateChanged(roomId);
        return serverlib::CallReply{true, Value::null()};
    });
    server.onCall(QStringLiteral("manualDisconnect"), [](TestServerConnection &connection, const serverlib::ServerCall &) {
        // The answer goes out first; then the connection ends.
        QMetaObject::invokeMethod(&connection, [c = QPointer<TestServerConnection>(&connection)] {
            if (c)
                c->close();
        }, Qt::QueuedConnection);
        return serverlib::CallReply{true, Value::null()};
    });
    connect(&server, &serverlib::RtmpTestServer::clientAccepted, this, [this](TestServerConnection *connection) {
        if (!m_identities.value(connection).roomId.isEmpty())
            join(*connection);
    });
    server.addExtension(this);
}

serverlib::RtmpTestServer::ConnectReply RoomApplication::decideConnect(TestServerConnection &connection,
                                                                       const platform::rtmp::Command &command)
{
    using Reply = serverlib::RtmpTestServer::ConnectReply;
    const auto reject = [](const char *reason) {
        return Reply{serverlib::RtmpTestServer::ConnectDecision::Reject, Value(QString::fromLatin1(reason)), {}};
    };
    const Value user = command.arguments.value(0);
    const QString accountName = user.get(QStringLiteral("account")).stringOr();
    const QString secret = user.get(QStringLiteral("password")).stringOr();
    const QString app = command.commandObject.get(QStringLiteral("app")).stringOr();
    QString roomId;
    const bool chat = isChatApp(app, &roomId);
    // A player's connection may play streams and nothing else: it has no account, so it may
    // neither publish nor send events, and it joins no room.
    if (!chat && isPlaybackUser(user)) {
        qCInfo(lcRoom).noquote() << "playback connection to" << app << "as" << user.get(QStringLiteral("id")).stringOr();
        m_identities.insert(&connection, Identity{});
        return Reply{};
    }
    // A key opens the room it was handed out for (video connections name no room).
    const DevAccount *account = m_directory.authenticate(accountName, secret, roomId);
    if (!account) {
        qCInfo(lcRoom).noquote() << "connect to" << app << "refused: unknown account or wrong key for" << accountName;
        return reject("error_login");
    }
    Identity identity;
    identity.accountId = account->id;
    identity.secret = secret;
    if (chat) {
        const DevRoom *room = m_directory.room(roomId);
        if (!room) {
            qCInfo(lcRoom).noquote() << "connect to" << app << "refused: no such room";
            return reject("error_room_notExist");
        }
        if (!room->roomPassword.isEmpty() && !account->isAdmin()) {
            if (!m_directory.roomPasswordGiven(secret)) {
                qCInfo(lcRoom).noquote() << "connect of" << accountName << "to room" << roomId << "refused: room password not given";
                return reject("error_room_password");
            }
        }
        RoomState &state = roomState(roomId);
        if (state.lock == 1 && !account->isAdmin()
            && (state.dissolved || (!m_directory.mayManage(*account, roomId) && !state.lockedIn.contains(account->id)))) {
            qCInfo(lcRoom).noquote() << "connect of" << accountName << "to room" << roomId << "refused: room"
                                     << (state.dissolved ? "dissolved" : "locked");
            return reject(state.dissolved ? "error_room_dissolved" : "error_room_locked");
        }
        const double maxUsers = number(room->settings, "roomMaxUsers");
        state.members.removeAll(nullptr);
        // The account's own earlier connection gives way to this one (see join): it takes no place.
        const qsizetype others = std::count_if(state.members.cbegin(), state.members.cend(), [&](const auto &member) {
            return m_identities.value(member).accountId != account->id;
        });
        if (maxUsers > 0 && others >= maxUsers && !m_directory.mayManage(*account, roomId)) {
            qCInfo(lcRoom).noquote() << "connect of" << accountName << "to room" << roomId << "refused: room full";
            return reject("error_room_maxUsers");
        }
        identity.roomId = roomId;
    }
    m_identities.insert(&connection, identity);
    return Reply{};
}

Value RoomApplication::memberRecord(const DevAccount &account, const QString &roomId, const Value &offered,
                                   const QString &clientID) const
{
    Value record = offered.isObject() ? withoutPasswords(offered) : Value::object();
    record.remove(QStringLiteral("validateKey"));
    // What only the server can vouch for comes from the account, whatever the client sent.
    record.set(QStringLiteral("id"), account.id);
    record.set(QStringLiteral("account"), account.account);
    record.set(QStringLiteral("name"), account.name);
    record.set(QStringLiteral("userType"), account.userType);
    record.set(QStringLiteral("roomAdmin"), m_directory.roomAdmin(account, roomId));
    record.set(QStringLiteral("purviewFlag"), account.roomAdmin);
    record.set(QStringLiteral("visitor"), account.visitor);
    record.set(QStringLiteral("sex"), account.sex);
    record.set(QStringLiteral("headImg"), account.headImg);
    record.set(QStringLiteral("clientID"), clientID);
    record.set(QStringLiteral("onMic"), 0.0);
    record.set(QStringLiteral("micNO"), 999999999.0);
    for (const char *flag : {"limitVideoFlag", "limitAudioFlag"})
        record.set(QString::fromLatin1(flag), 0.0);
    const auto state = m_rooms.value(roomId);
    record.set(QStringLiteral("limitMessageFlag"), state && state->chatBanned.contains(account.id) ? 1.0 : 0.0);
    record.set(QStringLiteral("limitManageFlag"), m_directory.limitManageFlag(account, roomId));
    if (record.get(QStringLiteral("videoID")).stringOr().isEmpty())
        record.set(QStringLiteral("videoID"), clientID);
    return record;
}

void RoomApplication::join(TestServerConnection &connection)
{
    Identity &identity = m_identities[&connection];
    const DevAccount *account = m_directory.accountById(identity.accountId);
    const DevRoom *room = m_directory.room(identity.roomId);
    if (!account || !room)
        return;
    RoomState &state = roomState(identity.roomId);
    identity.clientID = QString::number(++m_nextClient);
    identity.record = memberRecord(*account, identity.roomId, connection.connectCommand().arguments.value(0), identity.clientID);
    // Back after the server's restart: she still holds the floor or her place in the queue.
    if (state.mic.speaker() == account->id) {
        identity.record.set(QStringLiteral("onMic"), kSpeaking);
    } else if (state.mic.waits(account->id)) {
        identity.record.set(QStringLiteral("onMic"), 1.0);
        identity.record.set(QStringLiteral("micNO"), state.mic.place(account->id));
    }
    // A room-wide ban pauses a late arrival's camera or microphone from the start; one it
    // paused who comes back after its lift, still paused, resumes now.
    QList<const DeviceBan *> switchedNow;
    for (const bool video : {true, false}) {
        if (switchDeviceOnReturn(state, video, *account, identity.record))
            switchedNow.append(&deviceBan(video));
    }
    state.members.removeAll(nullptr);
    replaceEarlierStays(state, connection);
    state.members.append(&connection);
    if (state.lock == 1)
        state.lockedIn.insert(account->id);

    Value listed = Value::array();
    Value presenter;
    for (const auto &member : std::as_const(state.members)) {
        const Identity other = m_identities.value(member);
        const QString type = other.record.get(QStringLiteral("userType")).stringOr();
        if (type == QLatin1String("isAdmin"))
            continue;       // administrators watch unlisted
        listed.append(other.record);
        if (type == QLatin1String("isServer") && presenter.isUndefined())
            presenter = other.record;
    }
    Value roomRecord = currentRoom(state, *room);
    for (const auto &[name, value] : m_roomAddresses.fields())
        roomRecord.set(name, value);
    if (!m_mediaAddress.isEmpty()) {
        roomRecord.set(QStringLiteral("rtmptChat"), m_mediaAddress);
        roomRecord.set(QStringLiteral("rtmptVideo"), m_mediaAddress);
    }
    Value data = Value::object();
    data.set(QStringLiteral("red5Type"), QStringLiteral("loadRoomDataEvent"));
    data.set(QStringLiteral("room"), roomRecord);
    data.set(QStringLiteral("user"), identity.record);
    data.set(QStringLiteral("roomUserList"), listed);
    data.set(QStringLiteral("roomMessageList"), Value(state.history));
    data.set(QStringLiteral("roomVideoList"), state.cells.list());
    // The room's whiteboards, the first (which cannot be deleted) and those added since: the
    // client builds one board per entry, and each board's page comes with its shared object.
    data.set(QStringLiteral("roomWbPageList"), room->boards.pageList());
    // A vote that runs reaches a late arrival with the room's data.
    if (state.vote.running())
        data.set(QStringLiteral("currentVote"), state.vote.vote());
    data.set(QStringLiteral("voteOptions"), state.vote.options());
    if (!presenter.isUndefined())
        data.set(QStringLiteral("serverUser"), presenter);
    if (const Value speaker = listedRecord(state, state.mic.speaker()); speaker.isObject()) {
        data.set(QStringLiteral("onMicUser"), speaker);
    } else if (const DevAccount *away = m_directory.accountById(state.mic.speaker())) {
        // A speaker not back yet after the server's restart still has the floor: those back
        // before her keep showing it, and her return (below) gives them her new record.
        Value kept = memberRecord(*away, state.id, Value(), QString());
        kept.set(QStringLiteral("onMic"), kSpeaking);
        data.set(QStringLiteral("onMicUser"), kept);
    }
    if (state.currentShareFile.isObject())
        data.set(QStringLiteral("currentShareFile"), state.currentShareFile);
    for (const auto &[field, value] : {std::pair{"shareScreenUser", &state.shareScreenUser},
                                       std::pair{"serverHandwrite", &state.serverHandwrite},
                                       std::pair{"micHandwrite", &state.micHandwrite}})
        if (value->isObject())
            data.set(QString::fromLatin1(field), *value);
    send(connection, data);
    // The room data only name a running vote; whoever has not answered it is put it, as when
    // it started, so that someone who enters (again) while it runs can still answer.
    if (state.vote.running() && !state.vote.answered(account->id)) {
        Value put = Value::object();
        put.set(QStringLiteral("red5Type"), QStringLiteral("sendVoteEvent"));
        put.set(QStringLiteral("vote"), state.vote.vote());
        put.set(QStringLiteral("voteOptions"), state.vote.options());
        send(connection, put);
    }
    // The room data do not set the arrival's own publishing: it hears of the switch as of any.
    for (const DeviceBan *ban : std::as_const(switchedNow)) {
        Value paused = Value::object();
        paused.set(QStringLiteral("red5Type"), QString::fromLatin1(ban->publishEvent));
        paused.set(QStringLiteral("user"), identity.record);
        send(connection, paused);
    }

    Value arrival = Value::object();
    arrival.set(QStringLiteral("red5Type"), QStringLiteral("onlineNotifyEvent"));
    arrival.set(QStringLiteral("user"), identity.record);
    arrival.set(QStringLiteral("note"), roomRecord.get(QStringLiteral("note")).stringOr());
    for (const char *field : {"roomMaxUsers", "discussFlag", "videosFlag", "dibbling", "callFlag", "roomMode"})
        arrival.set(QString::fromLatin1(field), number(roomRecord, field));
    relay(state, arrival);
    // The speaker back after the server's restart: the room hears her record of this login,
    // whose stream those who came back before her could not know.
    if (state.mic.speaker() == account->id)
        relay(state, micNotice(QStringLiteral("onMicUpEvent"), "onMicUser", identity.record));
    qCInfo(lcRoom).noquote() << "room" << state.id << ":" << account->account << "joined as client" << identity.clientID;
    Q_EMIT joined(state.id, identity.clientID);
    Q_EMIT stateChanged(state.id);
}

void RoomApplication::replaceEarlierStays(RoomState &state, TestServerConnection &connection)
{
    const Identity arriving = m_identities.value(&connection);
    const QList<QPointer<TestServerConnection>> members = state.members;
    for (const auto &member : members) {
        const Identity earlier = m_identities.value(member);
        if (!member || member == &connection || earlier.accountId != arriving.accountId)
            continue;
        // The same key: the same login coming back over a connection the server had not yet
        // seen die. Another key: the account logged in again elsewhere. The earlier client is
        // told (it stops reconnecting) before its connections end, the media ones of its login
        // with them, so that it neither keeps publishing nor comes back.
        const bool sameLogin = earlier.secret == arriving.secret;
        qCInfo(lcRoom).noquote() << "room" << state.id << ": client" << earlier.clientID << "gives way to a"
                                 << (sameLogin ? "return of its login" : "new login of its account");
        if (!sameLogin) {
            Value notice = Value::object();
            notice.set(QStringLiteral("red5Type"), QStringLiteral("disconnectEvent"));
            notice.set(QStringLiteral("errorClass"), QStringLiteral("repeatLogin"));
            send(*member, notice);
        }
        leave(*member);
        QList<QPointer<TestServerConnection>> ended{member};
        if (!sameLogin && m_server)
            for (TestServerConnection *other : m_server->connections()) {
                const auto found = m_identities.constFind(other);
                if (found != m_identities.constEnd() && found->roomId.isEmpty() && found->accountId == earlier.accountId
                    && found->secret == earlier.secret)
                    ended.append(other);
            }
        // After the notice has gone out.
        QMetaObject::invokeMethod(this, [ended] {
            for (const auto &each : ended)
                if (each)
                    each->close();
        }, Qt::QueuedConnection);
    }
}

void RoomApplication::connectionClosed(TestServerConnection &connection)
{
    leave(connection);
    m_identities.remove(&connection);
}

void RoomApplication::leave(TestServerConnection &connection)
{
    const auto it = m_identities.find(&connection);
    if (it == m_identities.end() || it->clientID.isEmpty())
        return;
    const Identity identity = *it;
    // Out of the room from now on: nothing more is relayed to it or taken from it.
    it->clientID.clear();
    RoomState &state = roomState(identity.roomId);
    state.sharedObjects.connectionClosed(connection);
    state.members.removeAll(&connection);
    state.members.removeAll(nullptr);
    // The clients stop following when the presenter leaves; so does the room record.
    if (identity.record.get(QStringLiteral("userType")).stringOr() == QLatin1String("isServer"))
        state.edited.set(QStringLiteral("synch"), 0.0);
    // A sharer or writer who leaves shares and writes no more: the others are told as if the
    // share or the pad had been closed.
    const auto ended = [&](Value &held, const char *type, const char *flag) {
        if (held.get(QStringLiteral("id")).stringOr() != identity.accountId)
            return;
        Value notice = Value::object();
        notice.set(QStringLiteral("red5Type"), QString::fromLatin1(type));
        notice.set(QStringLiteral("user"), held);
        notice.set(QString::fromLatin1(flag), 0.0);
        // The viewers copy the screen size from every notice: the last one stands.
        Value screen = Value::object();
        screen.set(QStringLiteral("screenWidth"), state.edited.has(QStringLiteral("screenWidth")) ? number(state.edited, "screenWidth") : 640.0);
        screen.set(QStringLiteral("screenHeight"), state.edited.has(QStringLiteral("screenHeight")) ? number(state.edited, "screenHeight") : 480.0);
        notice.set(QStringLiteral("room"), screen);
        held = Value();
        relay(state, notice);
        followShownPanel(state, notice.get(QStringLiteral("red5Type")).stringOr(), notice, false);
    };
    ended(state.shareScreenUser, "screenCapEvent", "openScreenCap");
    ended(state.serverHandwrite, "handwriteEvent", "openHandwrite");
    ended(state.micHandwrite, "handwriteEvent", "openHandwrite");
    // A participant who leaves waits and speaks no more (unless she is still in the room on
    // another connection): the room hears it as her lowered hand, so that in automatic mode the
    // next in the queue takes the floor.
    const bool gone = !listedRecord(state, identity.accountId).isObject();
    if (gone && state.mic.leave(identity.accountId))
        relay(state, micNotice(QStringLiteral("onMicDownEvent"), "userID", identity.accountId));
    // Her cell on the stage or the wall is freed the same way, as her own taking down: every
    // client empties it at once, and a return finds her in no cell until she is put into one.
    if (gone && state.cells.remove(identity.accountId))
        relay(state, cellLeaveNotice(state, identity.record));
    Value leave = Value::object();
    leave.set(QStringLiteral("red5Type"), QStringLiteral("leaveNotifyEvent"));
    leave.set(QStringLiteral("user"), identity.record);
    leave.set(QStringLiteral("errorClass"), QString());
    relay(state, leave);
    qCInfo(lcRoom).noquote() << "room" << state.id << ": client" << identity.clientID << "left";
    Q_EMIT left(state.id, identity.clientID);
    Q_EMIT stateChanged(state.id);
}

bool RoomApplication::handleMessage(TestServerConnection &connection, const platform::rtmp::Message &message)
{
    namespace MessageType = platform::rtmp::MessageType;
    if (message.type != MessageType::SharedObjectAmf0 && message.type != MessageType::SharedObjectAmf3)
        return false;
    const Identity identity = m_identities.value(&connection);
    // Shared objects belong to a room: connections outside one have none.
    if (identity.clientID.isEmpty())
        return true;
    const auto decoded = platform::rtmp::SharedObjectMessage::decode(message);
    const DevAccount *account = m_directory.accountById(identity.accountId);
    using Type = platform::rtmp::SharedObjectEvent::Type;
    // Calls sent through an object (the strokes of a drawing as it is drawn) change nothing it keeps.
    bool changes = false;
    for (const auto &event : decoded.message.events) {
        if (event.type == Type::Use && account)
            qCInfo(lcRoom).noquote() << "room" << identity.roomId << ":" << account->account << "opened"
                                     << decoded.message.name;
        changes = changes || event.type == Type::Use || event.type == Type::RequestChange || event.type == Type::RequestRemove;
    }
    RoomState &state = roomState(identity.roomId);
    // The room keeps the contents of as many objects as a kept room brings back.
    if (!decoded.message.name.isEmpty() && state.objectNames.size() < RoomKeeping::kMaxObjects)
        state.objectNames.insert(decoded.message.name);
    state.sharedObjects.handleMessage(connection, message);
    if (changes)
        Q_EMIT stateChanged(state.id);
    return true;
}

void RoomApplication::onEvent(TestServerConnection &connection, const Value &incoming)
{
    const Identity sender = m_identities.value(&connection);
    const DevAccount *account = m_directory.accountById(sender.accountId);
    const QString type = incoming.get(QStringLiteral("red5Type")).stringOr();
    qCDebug(lcRelay).noquote() << "room" << sender.roomId << ":" << type << "from" << (account ? account->account : QString())
                               << "client" << sender.clientID << "video"
                               << incoming.get(QStringLiteral("user")).get(QStringLiteral("publishVideoFlag")).toString();
    if (sender.clientID.isEmpty() || !account || !type.contains(QLatin1String("Event")))
        return;
    if (managementEvents().contains(type) && !m_directory.mayManage(*account, sender.roomId)) {
        qCInfo(lcRoom).noquote() << "room" << sender.roomId << ": refused" << type << "from" << account->account
                                 << "(no management right)";
        Q_EMIT refused(type, account->account);
        return;
    }
    Value record = withoutPasswords(incoming);
    // A new room password is kept by the web application; the room never hears it.
    if (type == QLatin1String("editRoomEvent")
        && record.get(QStringLiteral("editType")).stringOr() == QLatin1String("roomPassword"))
        return;
    // The private-chat switch goes out under the name its notification carries.
    if (type == QLatin1String("forbidPrivateChatEvent") && !record.has(QStringLiteral("forbidPrivateChat")))
        record.set(QStringLiteral("forbidPrivateChat"), record.get(QStringLiteral("forbidPrivateChatFlag")));
    // A management event always names its operator, so that the clients can check the right
    // themselves; other records keep the operator fields they carry, stamped all the same. A room
    // that relays management events as sent checks the right and leaves their fields alone.
    const bool management = managementEvents().contains(type);
    const auto stampOperator = [&](bool always) {
        if (management && m_relayAsSent)
            return;
        for (const auto &[field, value] : {std::pair{"operatorType", account->userType}, std::pair{"operatorID", account->id},
                                           std::pair{"operatorName", account->name}})
            if (always || record.has(QString::fromLatin1(field)))
                record.set(QString::fromLatin1(field), value);
    };
    stampOperator(management);
    // Synchronised operations and remote settings name their sender in a field of their own:
    // it is the connection's account, and its role goes beside it, since administrators are in
    // no user list that the receivers could look them up in.
    static const QHash<QString, QString> senderFields{
        {QStringLiteral("synchOperateEvent"), QStringLiteral("operateUserID")},
        {QStringLiteral("remoteSettingEvent"), QStringLiteral("settingUserID")},
        {QStringLiteral("photographHandwriteEvent"), QStringLiteral("sendUserID")},
        {QStringLiteral("photographScreenCapEvent"), QStringLiteral("sendUserID")},
        {QStringLiteral("editShareFileEvent"), QStringLiteral("operatorID")},
    };
    // A screen share or a pad is always the sender's own: the user record is the connection's.
    static const QSet<QString> ownUserEvents{QStringLiteral("screenCapEvent"), QStringLiteral("handwriteEvent")};
    if (ownUserEvents.contains(type))
        record.set(QStringLiteral("user"), sender.record);
    // A participant pauses or resumes only the own video or audio: the user is the connection's,
    // with the flags the record asks for, and the room's list keeps them for later arrivals.
    // While a room-wide ban holds, a participant without the management right cannot resume
    // what it bans: the request is refused and the flag stays paused.
    if (type == QLatin1String("publishVideoEvent") || type == QLatin1String("publishAudioEvent")) {
        RoomState &state = roomState(sender.roomId);
        Value own = sender.record;
        const Value asked = record.get(QStringLiteral("user"));
        for (const bool video : {true, false}) {
            const DeviceBan *ban = &deviceBan(video);
            const QString flag = QString::fromLatin1(ban->userFlag);
            if (!asked.has(flag))
                continue;
            const double wanted = asked.get(flag).toNumber() == 1 ? 1.0 : 0.0;
            if (wanted == 0 && bans(state, video, *account)) {
                if (type == QLatin1String(ban->publishEvent)) {
                    qCInfo(lcRoom).noquote() << "room" << sender.roomId << ": refused" << type << "from" << account->account
                                             << "(" << ban->roomFlag << ")";
                    Q_EMIT refused(type, account->account);
                    // The sender alone hears its flags as the room keeps them, so that its box
                    // goes back at once instead of at the end of its wait for the echo.
                    Value kept = Value::object();
                    kept.set(QStringLiteral("red5Type"), type);
                    kept.set(QStringLiteral("user"), sender.record);
                    send(connection, kept);
                    return;
                }
                continue;
            }
            // Her own switch from now on: a lift no longer owes her a resume.
            if (!bans(state, video, *account))
                state.pausedByBan[QString::fromLatin1(ban->roomFlag)].remove(account->id);
            own.set(flag, wanted);
        }
        m_identities[&connection].record = own;
        record.set(QStringLiteral("user"), own);
    }
    if (const QString field = senderFields.value(type); !field.isEmpty()) {
        record.set(field, account->id);
        stampOperator(true);
    }
    RoomState &room = roomState(sender.roomId);
    // A private file's news goes to its owner and the administrators only.
    const auto mayList = [](const Value &file) {
        const bool isPublic = file.get(QStringLiteral("publicFile")).toNumber() == 1;
        const QString owner = file.get(QStringLiteral("userID")).stringOr();
        return [isPublic, owner](const Identity &member) {
            return isPublic || member.accountId == owner
                   || member.record.get(QStringLiteral("userType")).stringOr() == QLatin1String("isAdmin");
        };
    };
    if (type == QLatin1String("addShareFileEvent")) {
        // A new file belongs to whoever announces it.
        Value file = record.get(QStringLiteral("shareFile"));
        file.set(QStringLiteral("userID"), account->id);
        record.set(QStringLiteral("shareFile"), file);
        relay(room, record, mayList(file));
    } else if (type == QLatin1String("editShareFileEvent")) {
        // The file as the web application has it registered, renamed there: nobody renames a
        // file here that the web application did not rename for him.
        const QString id = record.get(QStringLiteral("shareFile")).get(QStringLiteral("id")).stringOr();
        const auto file = m_files ? m_files->file(room.id, id) : std::nullopt;
        if (!file || !DevFileStore::mayRename(*file, *account, m_directory)) {
            qCInfo(lcRoom).noquote() << "room" << room.id << ": refused" << type << "of file" << id << "from"
                                     << account->account << "(not the owner)";
            Q_EMIT refused(type, account->account);
            return;
        }
        Value registered = file->fields;
        registered.set(QStringLiteral("id"), file->id);
        record.set(QStringLiteral("shareFile"), registered);
        relay(room, record, mayList(registered));
    } else if (type == QLatin1String("messageEvent")) {
        relayMessage(room, sender, record);
    } else if (rollcallEvents().contains(type)) {
        relayRollcall(room, *account, type, record);
    } else if (voteEvents().contains(type)) {
        relayVote(room, *account, type, record);
    } else if (tabEvents().contains(type)) {
        relayTab(room, *account, type, record);
    } else if (micEvents().contains(type)) {
        relayMic(room, connection, *account, type, record);
    } else {
        if (!keepCells(room, type, record)) {
            qCInfo(lcRoom).noquote() << "room" << room.id << ":" << type << "from" << account->account
                                     << "refused (no free cell or another mode)";
            return;
        }
        relay(room, record);
        applyRoomEffects(room, type, record);
        const bool leads = account->userType == QLatin1String("isServer") || account->userType == QLatin1String("isAdmin");
        followShownPanel(room, type, record, leads);
    }
    Q_EMIT relayed(room.id, type);
}

void RoomApplication::relayVote(RoomState &room, const DevAccount &account, const QString &type, Value record)
{
    if (type == QLatin1String("sendVoteEvent")) {
        room.vote.start(record.get(QStringLiteral("vote")), record.get(QStringLiteral("voteOptions")));
    } else if (type == QLatin1String("voteEvent")) {
        if (!room.vote.answer(account.id, record.get(QStringLiteral("ids")).stringOr())) {
            qCInfo(lcRoom).noquote() << "room" << room.id << ": answer of" << account.account << "not counted";
            return;
        }
        // The voter is the connection's account, whatever the record says.
        Value voter = Value::object();
        voter.set(QStringLiteral("id"), account.id);
        voter.set(QStringLiteral("account"), account.account);
        voter.set(QStringLiteral("name"), account.name);
        record.set(QStringLiteral("user"), voter);
    } else if (type == QLatin1String("endVoteEvent")) {
        room.vote.end();
    }
    // Every vote notification carries the vote as counted now.
    if (room.vote.running()) {
        record.set(QStringLiteral("vote"), room.vote.vote());
        record.set(QStringLiteral("voteOptions"), room.vote.options());
    }
    relay(room, record);
}

void RoomApplication::relayMic(RoomState &room, TestServerConnection &connection, const DevAccount &account,
                               const QString &type, const Value &record)
{
    const DevRoom *settings = m_directory.room(room.id);
    if (!settings)
        return;
    const Value current = currentRoom(room, *settings);
    const bool teaching = number(current, "roomMode") == 0;
    const auto refuse = [&](const char *why) {
        qCInfo(lcRoom).noquote() << "room" << room.id << ": refused" << type << "from" << account.account << "(" << why << ")";
        Q_EMIT refused(type, account.account);
    };
    RoomMicQueue &mic = room.mic;
    if (type == QLatin1String("queueMicEvent")) {
        if (record.get(QStringLiteral("user")).get(QStringLiteral("id")).stringOr() != account.id) {
            refuse("another user's hand");
            return;
        }
        if (!teaching || account.userType != QLatin1String("isUser") || mic.speaker() == account.id) {
            refuse("not in teaching mode, not a participant, or speaking");
            // The sender alone hears her entry as the room keeps it: her hand goes down again.
            send(connection, micNotice(type, "user", m_identities.value(&connection).record));
            return;
        }
        relay(room, micNotice(type, "user", setMicState(room, account.id, 1, mic.raise(account.id))));
        return;
    }
    if (type == QLatin1String("onMicUpEvent")) {
        const QString target = record.get(QStringLiteral("user")).get(QStringLiteral("id")).stringOr();
        const DevAccount *speaker = m_directory.accountById(target);
        const bool listed = listedRecord(room, target).isObject();
        // In automatic mode the first in the queue takes the floor herself while nobody speaks;
        // every other change of speaker is a manager's.
        const bool ownTurn = target == account.id && number(current, "autoMic") == 1 && mic.speaker().isEmpty()
                             && mic.first() == target;
        // The speaker's own client saying again that she speaks (back after a restart): she hears
        // the floor she has.
        if (listed && target == account.id && mic.speaker() == target) {
            send(connection, micNotice(type, "onMicUser", listedRecord(room, target)));
            return;
        }
        if (!teaching || !listed || !speaker || speaker->userType != QLatin1String("isUser")
            || (!m_directory.mayManage(account, room.id) && !ownTurn)) {
            refuse("not in teaching mode, no participant in the room, or no right to give the floor");
            return;
        }
        if (mic.speaker() == target)
            return;
        if (!mic.speaker().isEmpty())
            setMicState(room, mic.speaker(), 0, RoomMicQueue::kNoPlace);
        mic.giveFloor(target);
        relay(room, micNotice(type, "onMicUser", setMicState(room, target, kSpeaking, RoomMicQueue::kNoPlace)));
        return;
    }
    const QString target = record.get(QStringLiteral("userID")).stringOr();
    if (target != account.id && !m_directory.mayManage(account, room.id)) {
        refuse("another user's hand or speech");
        return;
    }
    const bool changed = mic.leave(target);
    setMicState(room, target, 0, RoomMicQueue::kNoPlace);
    // Nothing to lower: the sender alone hears it, so that her own state follows the room.
    const Value lowered = micNotice(type, "userID", target);
    if (changed)
        relay(room, lowered);
    else
        send(connection, lowered);
}

Value RoomApplication::listedRecord(const RoomState &room, const QString &accountId) const
{
    for (const auto &member : room.members)
        if (member && !accountId.isEmpty() && m_identities.value(member).accountId == accountId)
            return m_identities.value(member).record;
    return Value();
}

Value RoomApplication::listedChoice(const RoomState &room, const Value &chosen) const
{
    // The presenter's client keeps its candidates' records from when it listed them: the
    // cameras and microphones they switched since, the bans since, are the room's. Of a chosen
    // user only the cell and the turn's time are the presenter's; one who left gets no cell.
    QList<Value> out;
    for (const Value &user : platform::amf::collectionItems(chosen)) {
        Value listed = listedRecord(room, RoomVideoCells::idOf(user));
        if (listed.isUndefined())
            continue;
        for (const char *field : {"videoIndex", "pollingTime"})
            if (user.has(QString::fromLatin1(field)))
                listed.set(QString::fromLatin1(field), user.get(QString::fromLatin1(field)));
        out << listed;
    }
    return Value(out);
}

Value RoomApplication::setMicState(RoomState &room, const QString &accountId, double onMic, double micNO)
{
    Value listed;
    for (const auto &member : std::as_const(room.members)) {
        if (!member || m_identities.value(member).accountId != accountId)
            continue;
        Value &record = m_identities[member].record;
        record.set(QStringLiteral("onMic"), onMic);
        record.set(QStringLiteral("micNO"), micNO);
        listed = record;
    }
    return listed;
}

void RoomApplication::relayRollcall(RoomState &room, const DevAccount &account, const QString &type, Value record)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The caller, the signer and the one who ends are the connection's account, whatever the
    // record says.
    if (type == QLatin1String("sendRollcallEvent")) {
        record.set(QStringLiteral("sendUserID"), account.id);
        record.set(QStringLiteral("sendUserName"), account.name);
        record.set(QStringLiteral("sendSignTime"), m_rollcalls.start(room.id, account.id, now));
        relay(room, record);
        applyRoomEdit(room, type, record);
    } else if (type == QLatin1String("rollcallEvent")) {
        const QString caller = m_rollcalls.caller(room.id);
        if (caller.isEmpty() || !m_rollcalls.sign(room.id, {account.id, account.account, account.name}, now))
            return;
        qCInfo(lcRoom).noquote() << "room" << room.id << ":" << account.account << "signed in to the roll call of" << caller;
        record.set(QStringLiteral("sendUserID"), caller);
        record.set(QStringLiteral("userID"), account.id);
        record.set(QStringLiteral("userAccount"), account.account);
        record.set(QStringLiteral("userName"), account.name);
        Value user = Value::object();
        user.set(QStringLiteral("id"), account.id);
        user.set(QStringLiteral("account"), account.account);
        user.set(QStringLiteral("name"), account.name);
        record.set(QStringLiteral("user"), user);
        // Only the caller hears of a sign-in.
        relay(room, record, [&](const Identity &to) { return to.accountId == caller; });
    } else if (type == QLatin1String("endRollcallEvent")) {
        QStringList participants;
        for (const auto &member : std::as_const(room.members))
            if (member && m_identities.value(member).record.get(QStringLiteral("userType")).stringOr() == QLatin1String("isUser"))
                participants.append(m_identities.value(member).accountId);
        const auto totals = m_rollcalls.end(room.id, participants);
        if (!totals)
            return;
        record.set(QStringLiteral("sendUserID"), account.id);
        record.set(QStringLiteral("rollcallTotal"), totals->total);
        record.set(QStringLiteral("rollcallSignTotal"), totals->signedIn);
        relay(room, record);
        applyRoomEdit(room, type, record);
    } else if (type == QLatin1String("saveRollcallEvent")) {
        const auto text = [&](const char *name) { return record.get(QString::fromLatin1(name)).stringOr(); };
        const QString file = m_rollcalls.save(room.id, account.id,
                                              {text("result"), text("signTimeTitle"), text("accountTitle"), text("nameTitle")}, now);
        if (file.isEmpty())
            return;
        Value saved = Value::object();
        saved.set(QStringLiteral("red5Type"), type);
        saved.set(QStringLiteral("sendUserID"), account.id);
        saved.set(QStringLiteral("fileName"), file);
        relay(room, saved, [&](const Identity &to) { return to.accountId == account.id; });
    }
}

void RoomApplication::relayTab(RoomState &room, const DevAccount &account, const QString &type, Value record)
{
    DevRoom *settings = m_directory.room(room.id);
    if (!settings)
        return;
    RoomBoards &boards = settings->boards;
    // The request names the tab it is about; the server numbers new tabs and says which tab
    // the room shows afterwards.
    const double asked = record.get(QStringLiteral("wbCurrentTab")).toNumber();
    bool done = false;
    if (type == QLatin1String("addTabEvent")) {
        if (const auto added = boards.add()) {
            record.set(QStringLiteral("wbTotalTab"), *added);
            done = true;
        }
    } else if (type == QLatin1String("deleteTabEvent")) {
        if (boards.remove(asked)) {
            record.set(QStringLiteral("wbDeleteTab"), asked);
            done = true;
        }
    } else {
        done = boards.select(asked);
    }
    if (!done) {
        qCInfo(lcRoom).noquote() << "room" << room.id << ":" << type << "of tab" << asked << "from" << account.account
                                 << "refused (no such tab, the first tab, or no room for another)";
        return;
    }
    record.set(QStringLiteral("wbCurrentTab"), boards.current());
    relay(room, record);
}

void RoomApplication::relayMessage(RoomState &room, const Identity &sender, Value record)
{
    Value message = record.get(QStringLiteral("message"));
    const DevAccount *account = m_directory.accountById(sender.accountId);
    if (!message.isObject() || !account)
        return;
    // The sender is the connection's account, whatever the line claims (also "system").
    message.set(QStringLiteral("sendUserID"), account->id);
    message.set(QStringLiteral("sendUserName"), account->name);
    message.set(QStringLiteral("sendUserType"), account->userType);
    message.set(QStringLiteral("sendRoomAdmin"), m_directory.roomAdmin(*account, room.id));
    message.set(QStringLiteral("sendPurview"), account->roomAdmin);
    message.set(QStringLiteral("sendIp"), QString());
    message.set(QStringLiteral("messageSID"), double(++m_nextMessage));
    record.set(QStringLiteral("message"), message);
    // While the room lets participants chat with its managers only, a participant's line reaches
    // the managers and the sender alone.
    const DevRoom *settings = m_directory.room(room.id);
    const bool managersOnly = !m_directory.mayManage(*account, room.id) && settings
                              && number(currentRoom(room, *settings), "onlyToAdminChatFlag") == 1;
    const auto mayRead = [&](const Identity &to) {
        const DevAccount *reader = m_directory.accountById(to.accountId);
        return !managersOnly || to.accountId == account->id || (reader && m_directory.mayManage(*reader, room.id));
    };
    if (message.get(QStringLiteral("messageType")).stringOr() == QLatin1String("private")) {
        const QString receiver = message.get(QStringLiteral("acceptUserID")).stringOr();
        relay(room, record, [&](const Identity &to) {
            return (to.accountId == receiver && mayRead(to)) || to.accountId == account->id;
        });
        return;
    }
    if (managersOnly) {
        // Kept out of the history: later arrivals would read it whoever they are.
        relay(room, record, mayRead);
        return;
    }
    room.history.append(message);
    while (room.history.size() > RoomKeeping::kMaxHistory)
        room.history.removeFirst();
    relay(room, record);
}

Value RoomApplication::currentRoom(const RoomState &state, const DevRoom &room) const
{
    Value record = room.settings;
    for (const auto &[name, value] : state.edited.fields())
        record.set(name, value);
    record.set(QStringLiteral("lock"), state.lock);
    record.set(QStringLiteral("wbCurrentTab"), room.boards.current());
    return record;
}

Value RoomApplication::cellLeaveNotice(const RoomState &state, const Value &user) const
{
    const DevRoom *settings = m_directory.room(state.id);
    const bool wall = settings && number(currentRoom(state, *settings), "roomMode") == 2;
    Value notice = Value::object();
    notice.set(QStringLiteral("red5Type"), wall ? QStringLiteral("holdDownVideoEvent") : QStringLiteral("hugDownVideoEvent"));
    notice.set(QStringLiteral("userID"), user.get(QStringLiteral("id")));
    notice.set(QStringLiteral("userName"), user.get(QStringLiteral("name")));
    notice.set(QStringLiteral("operatorType"), user.get(QStringLiteral("userType")));
    return notice;
}

void RoomApplication::releaseAbsentOccupantsCells()
{
    for (const auto &room : std::as_const(m_rooms)) {
        bool freed = false;
        const Value cells = room->cells.list();
        for (const Value &cell : cells.items()) {
            const QString id = cell.get(QStringLiteral("id")).toString();
            if (listedRecord(*room, id).isObject() || !room->cells.remove(id))
                continue;
            // Her name and role as her account has them: the cell's record is as a client sent it.
            Value occupant = cell;
            const DevAccount *account = m_directory.accountById(id);
            if (account) {
                occupant.set(QStringLiteral("name"), account->name);
                occupant.set(QStringLiteral("userType"), account->userType);
            }
            qCInfo(lcRoom).noquote() << "room" << room->id << ": cell of" << (account ? account->account : id)
                                     << "freed: not back within" << m_cellGrace.interval() << "ms of the restart";
            relay(*room, cellLeaveNotice(*room, occupant));
            freed = true;
        }
        if (freed)
            Q_EMIT stateChanged(room->id);
    }
}

bool RoomApplication::keepCells(RoomState &room, const QString &type, Value &record)
{
    static const QHash<QString, double> modeOf{
        {QStringLiteral("hugUpVideoEvent"), 1}, {QStringLiteral("hugDownVideoEvent"), 1}, {QStringLiteral("hugVideosEvent"), 1},
        {QStringLiteral("holdUpVideoEvent"), 2}, {QStringLiteral("holdDownVideoEvent"), 2}, {QStringLiteral("holdVideosEvent"), 2},
    };
    static const QSet<QString> newLayouts{QStringLiteral("changeModeEvent"), QStringLiteral("changeLayoutEvent"),
                                          QStringLiteral("changeVideosLayoutEvent")};
    const DevRoom *settings = m_directory.room(room.id);
    if (newLayouts.contains(type)) {
        // Every client empties its cells for the new layout; so does the room.
        room.cells.replace(record.get(QStringLiteral("users")), 0);
        return true;
    }
    if (type == QLatin1String("endPollingEvent")) {
        room.cells.endPolling();
        return true;
    }
    const bool polling = type == QLatin1String("pollingEvent");
    if ((!modeOf.contains(type) && !polling) || !settings)
        return true;
    const Value current = currentRoom(room, *settings);
    const double mode = number(current, "roomMode");
    // A polling step goes to the grid the room shows; outside the grid modes it changes no cell.
    if (polling && mode != 1 && mode != 2)
        return true;
    if (!polling && mode != modeOf.value(type))
        return false;
    // The stage's cell count is its layout's, 6 while it has none; the wall's is its layout's.
    const bool stage = mode == 1;
    const Value layout = current.get(stage ? QStringLiteral("roomLayout") : QStringLiteral("videosLayout"));
    const int cells = stage && layout.stringOr().isEmpty() && !layout.isNumeric() ? 6 : layout.toInt();
    if (polling) {
        room.cells.poll(listedChoice(room, record.get(QStringLiteral("users"))), cells);
        record.set(QStringLiteral("users"), room.cells.list());
    } else if (type.endsWith(QLatin1String("UpVideoEvent"))) {
        const Value placed = room.cells.place(record.get(QStringLiteral("user")), cells);
        if (placed.isUndefined())
            return false;
        record.set(QStringLiteral("user"), placed);
    } else if (type.endsWith(QLatin1String("DownVideoEvent"))) {
        room.cells.remove(record.get(QStringLiteral("userID")).stringOr());
    } else {
        room.cells.replace(record.get(QStringLiteral("users")), cells);
        record.set(QStringLiteral("users"), room.cells.list());
    }
    return true;
}

void RoomApplication::applyRoomEdit(RoomState &room, const QString &type, const Value &record)
{
    const DevRoom *settings = m_directory.room(room.id);
    if (!settings)
        return;
    for (const auto &[from, to] : roomEdits().value(type))
        if (record.has(from) && !record.get(from).isNullish())
            room.edited.set(to, record.get(from));
    // A room edit names the room field it changes; only the chat rules and the name are edited so.
    static const QStringList editedSwitches{QStringLiteral("approvalChatFlag"), QStringLiteral("onlyToAdminChatFlag")};
    const QString editType = record.get(QStringLiteral("editType")).stringOr();
    if (type == QLatin1String("editRoomEvent") && editedSwitches.contains(editType))
        room.edited.set(editType, record.get(QStringLiteral("editData")).toNumber());
    else if (type == QLatin1String("editRoomEvent") && editType == QLatin1String("roomName"))
        room.edited.set(editType, record.get(QStringLiteral("editData")));
    const Value layout = record.get(QStringLiteral("layout"));
    if ((type == QLatin1String("changeModeEvent") || type == QLatin1String("changeLayoutEvent")
         || type == QLatin1String("changeVideosLayoutEvent"))
        && !layout.isNullish()) {
        // The layout belongs to the room's mode after the change: the stage's in discussion
        // mode, the wall's in video-wall mode.
        const double mode = number(currentRoom(room, *settings), "roomMode");
        if (mode == 1)
            room.edited.set(QStringLiteral("roomLayout"), layout);
        else if (mode == 2)
            room.edited.set(QStringLiteral("videosLayout"), layout);
    } else if (type == QLatin1String("endRollcallEvent")) {
        room.edited.set(QStringLiteral("rollcallID"), QString());
        room.edited.set(QStringLiteral("rollcallName"), QString());
    } else if (type == QLatin1String("synchOperateEvent")
               && record.get(QStringLiteral("operateCode")).stringOr() == QLatin1String("changeSSScale")) {
        // The screen-share zoom comes as text; the room keeps the number.
        bool ok = false;
        const double scale = record.get(QStringLiteral("operateObj")).get(QStringLiteral("ssScale")).stringOr().toDouble(&ok);
        if (ok && (scale == -1 || scale == -2 || scale == 1))
            room.edited.set(QStringLiteral("ssScale"), scale);
    } else if (type == QLatin1String("startPollingEvent")) {
        room.edited.set(QStringLiteral("pollingFlag"), 1.0);
    } else if (type == QLatin1String("endPollingEvent")) {
        room.edited.set(QStringLiteral("pollingFlag"), 0.0);
    } else if (type == QLatin1String("scaleEvent")
               && record.get(QStringLiteral("scaleType")).stringOr() == QLatin1String("wbScale")) {
        room.edited.set(QStringLiteral("wbScale"), record.get(QStringLiteral("scale")));
    }
}

void RoomApplication::applyRoomEffects(RoomState &room, const QString &type, const Value &record)
{
    applyRoomEdit(room, type, record);
    QSet<QString> removed;     // accounts whose connections end
    if (type == QLatin1String("lockEvent")) {
        room.lock = record.get(QStringLiteral("lock")).toNumber() == 1 ? 1 : 0;
        room.dissolved = false;
        room.lockedIn.clear();
        if (room.lock == 1)
            for (const auto &member : std::as_const(room.members))
                if (member)
                    room.lockedIn.insert(m_identities.value(member).accountId);
    } else if (type == QLatin1String("dissolveEvent")) {
        room.lock = record.get(QStringLiteral("lock")).toNumber() == 1 ? 1 : 0;
        room.dissolved = room.lock == 1;
        room.lockedIn.clear();
        if (room.lock == 1)
            for (const auto &member : std::as_const(room.members))
                if (member && m_identities.value(member).record.get(QStringLiteral("userType")).stringOr() != QLatin1String("isAdmin"))
                    removed.insert(m_identities.value(member).accountId);
    } else if (type == QLatin1String("kickEvent")) {
        removed.insert(record.get(QStringLiteral("userID")).stringOr());
        room.lockedIn.remove(record.get(QStringLiteral("userID")).stringOr());
    } else if (type == QLatin1String("screenCapEvent") || type == QLatin1String("handwriteEvent")) {
        applyShareEffects(room, type, record);
    } else if (type == QLatin1String("limitAllVideoEvent")) {
        applyDeviceBan(room, true);
    } else if (type == QLatin1String("limitAllAudioEvent")) {
        applyDeviceBan(room, false);
    } else if (type == QLatin1String("limitManageEvent")) {
        applyManageLimit(room, record);
    } else if (type == QLatin1String("limitAllMessageEvent")) {
        applyChatBanOfAll(room, number(record, "limit") == 1);
    } else if (type == QLatin1String("addCurrentShareFileEvent")) {
        room.currentShareFile = record.get(QStringLiteral("shareFile"));
    } else if (type == QLatin1String("removeCurrentShareFileEvent")) {
        room.currentShareFile = Value();
    } else if (type == QLatin1String("changeModeEvent") && m_directory.room(room.id)
               && number(currentRoom(room, *m_directory.room(room.id)), "roomMode") == 2) {
        // The video wall takes the whole room: every client lets the shared file go, and so
        // does the room, or a later arrival would open it again.
        room.currentShareFile = Value();
    }
    if (queueResets().contains(type)) {
        room.mic.clear(type == QLatin1String("changeModeEvent"));
        for (const auto &member : std::as_const(room.members))
            if (member && m_identities.value(member).accountId != room.mic.speaker())
                setMicState(room, m_identities.value(member).accountId, 0, RoomMicQueue::kNoPlace);
    }
    if (removed.isEmpty())
        return;
    for (const auto &member : std::as_const(room.members)) {
        if (!member || !removed.contains(m_identities.value(member).accountId))
            continue;
        // After the notification has gone out.
        QMetaObject::invokeMethod(member, [c = member] {
            if (c)
                c->close();
        }, Qt::QueuedConnection);
    }
}

void RoomApplication::applyManageLimit(RoomState &room, const Value &record)
{
    const QString target = record.get(QStringLiteral("userID")).stringOr();
    const DevAccount *account = m_directory.accountById(target);
    if (!account)
        return;
    m_directory.limitManage(room.id, target, number(record, "limit"));
    // The room lists the account as every client's list now has it, for later arrivals.
    for (const auto &member : std::as_const(room.members)) {
        if (!member || m_identities.value(member).accountId != target)
            continue;
        Value &listed = m_identities[member].record;
        listed.set(QStringLiteral("roomAdmin"), m_directory.roomAdmin(*account, room.id));
        listed.set(QStringLiteral("limitManageFlag"), m_directory.limitManageFlag(*account, room.id));
    }
    qCInfo(lcRoom).noquote() << "room" << room.id << ": management right of" << account->account
                             << (m_directory.mayManage(*account, room.id) ? "given" : "taken");
    // A room-wide ban holds for a participant who lost the right as for any other.
    applyDeviceBan(room, true);
    applyDeviceBan(room, false);
}

void RoomApplication::applyChatBanOfAll(RoomState &room, bool banned)
{
    // Every client marks every entry of its list as the ban says; the room lists them alike.
    room.chatBanned.clear();
    room.members.removeAll(nullptr);
    for (const auto &member : std::as_const(room.members)) {
        Identity &identity = m_identities[member];
        identity.record.set(QStringLiteral("limitMessageFlag"), banned ? 1.0 : 0.0);
        if (banned)
            room.chatBanned.insert(identity.accountId);
    }
}

int RoomApplication::limitChat(const QString &roomId, const QString &account, bool banned)
{
    const DevAccount *target = m_directory.accountByName(account);
    const auto state = m_rooms.value(roomId);
    if (!target || !state)
        return 0;
    RoomState &room = *state;
    if (banned)
        room.chatBanned.insert(target->id);
    else
        room.chatBanned.remove(target->id);
    int listed = 0;
    room.members.removeAll(nullptr);
    for (const auto &member : std::as_const(room.members))
        if (m_identities.value(member).accountId == target->id) {
            m_identities[member].record.set(QStringLiteral("limitMessageFlag"), banned ? 1.0 : 0.0);
            ++listed;
        }
    // The server's own operator (the school's office), who is nobody in the room: the record
    // names no operator but its role, and every client applies it on the server's word.
    Value notice = Value::object();
    notice.set(QStringLiteral("red5Type"), QStringLiteral("limitMessageEvent"));
    notice.set(QStringLiteral("userID"), target->id);
    notice.set(QStringLiteral("operatorType"), QStringLiteral("isAdmin"));
    notice.set(QStringLiteral("limit"), banned ? 1.0 : 0.0);
    relay(room, notice);
    qCInfo(lcRoom).noquote() << "room" << roomId << ": chat of" << account << (banned ? "banned" : "allowed") << "by the server";
    Q_EMIT stateChanged(roomId);
    return listed;
}

bool RoomApplication::bans(const RoomState &room, bool video, const DevAccount &account) const
{
    return !m_directory.mayManage(account, room.id) && banHolds(room, video);
}

void RoomApplication::applyDeviceBan(RoomState &room, bool video)
{
    const DeviceBan &ban = deviceBan(video);
    // Set: every participant without the management right stops, as if he had paused it
    // himself; lifted: those the ban paused resume. The room hears each as a publishing event.
    const DevRoom *settings = m_directory.room(room.id);
    if (!settings)
        return;
    const bool banned = banHolds(room, video);
    QSet<QString> &paused = room.pausedByBan[QString::fromLatin1(ban.roomFlag)];
    const QString flag = QString::fromLatin1(ban.userFlag);
    room.members.removeAll(nullptr);
    for (const auto &member : std::as_const(room.members)) {
        Identity &identity = m_identities[member];
        const DevAccount *account = m_directory.accountById(identity.accountId);
        if (!account || m_directory.mayManage(*account, room.id))
            continue;
        const bool off = identity.record.get(flag).toNumber() == 1;
        if (banned == off || (!banned && !paused.contains(account->id)))
            continue;
        identity.record.set(flag, banned ? 1.0 : 0.0);
        Value notice = Value::object();
        notice.set(QStringLiteral("red5Type"), QString::fromLatin1(ban.publishEvent));
        notice.set(QStringLiteral("user"), identity.record);
        relay(room, notice);
        if (banned)
            paused.insert(account->id);
        qCInfo(lcRoom).noquote() << "room" << room.id << ":" << flag << "of" << account->account << (banned ? "paused" : "resumed")
                                 << "by" << ban.roomFlag;
    }
    // The lift does not clear whom the ban paused: one who is away now (dropped, frozen, not yet
    // back after a restart) or whose connection ends before the resume reaches her comes back
    // still paused, and is resumed on her return (switchDeviceOnReturn). She leaves the set once
    // she switches the device herself.
}

bool RoomApplication::banHolds(const RoomState &room, bool video) const
{
    const DevRoom *settings = m_directory.room(room.id);
    return settings && number(currentRoom(room, *settings), deviceBan(video).roomFlag) == 1;
}

bool RoomApplication::switchDeviceOnReturn(RoomState &room, bool video, const DevAccount &account, Value &record)
{
    const DeviceBan &ban = deviceBan(video);
    const QString flag = QString::fromLatin1(ban.userFlag);
    QSet<QString> &paused = room.pausedByBan[QString::fromLatin1(ban.roomFlag)];
    const bool off = record.get(flag).toNumber() == 1;
    if (bans(room, video, account)) {
        if (off)
            return false;       // paused already: by the ban before she left, or by herself
        record.set(flag, 1.0);
        paused.insert(account.id);
        return true;
    }
    if (banHolds(room, video) || !paused.contains(account.id))
        return false;
    paused.remove(account.id);
    if (!off)
        return false;
    record.set(flag, 0.0);
    qCInfo(lcRoom).noquote() << "room" << room.id << ":" << flag << "of" << account.account << "resumed on return after the lift of"
                             << ban.roomFlag;
    return true;
}

void RoomApplication::followShownPanel(RoomState &room, const QString &type, const Value &record, bool fromLeader)
{
    const DevRoom *settings = m_directory.room(room.id);
    if (!settings)
        return;
    const RoomShownPanel::Room facts{number(currentRoom(room, *settings), "synch") == 1,
                                     room.serverHandwrite.isObject() || room.micHandwrite.isObject()};
    if (const QString panel = RoomShownPanel::after(type, record, fromLeader, facts); !panel.isEmpty())
        room.edited.set(QStringLiteral("currentNavigator"), panel);
}

void RoomApplication::applyShareEffects(RoomState &room, const QString &type, const Value &record)
{
    const Value user = record.get(QStringLiteral("user"));
    if (type == QLatin1String("screenCapEvent")) {
        const bool start = record.get(QStringLiteral("openScreenCap")).toNumber() == 1;
        if (start)
            room.shareScreenUser = user;
        else if (room.shareScreenUser.get(QStringLiteral("id")).stringOr() == user.get(QStringLiteral("id")).stringOr())
            room.shareScreenUser = Value();
        // The sharer's screen size, as the viewers lay it out; held to sizes a screen can have.
        const Value screen = record.get(QStringLiteral("room"));
        for (const char *field : {"screenWidth", "screenHeight"}) {
            const double size = number(screen, field);
            if (size > 0 && size <= 16384)
                room.edited.set(QString::fromLatin1(field), size);
        }
        return;
    }
    const bool presenter = user.get(QStringLiteral("userType")).stringOr() == QLatin1String("isServer");
    Value &writer = presenter ? room.serverHandwrite : room.micHandwrite;
    if (record.get(QStringLiteral("openHandwrite")).toNumber() == 1)
        writer = user;
    else if (writer.get(QStringLiteral("id")).stringOr() == user.get(QStringLiteral("id")).stringOr())
        writer = Value();
}

void RoomApplication::relay(RoomState &room, const Value &record, const std::function<bool(const Identity &)> &to)
{
    room.members.removeAll(nullptr);
    const QList<QPointer<TestServerConnection>> members = room.members;
    const bool told = lcRelay().isDebugEnabled();
    QStringList reached;
    for (const auto &member : members) {
        if (!member || (to && !to(m_identities.value(member))))
            continue;
        if (told)
            reached << m_identities.value(member).clientID;
        send(*member, record);
    }
    qCDebug(lcRelay).noquote() << "room" << room.id << ":" << record.get(QStringLiteral("red5Type")).stringOr()
                               << "relayed to clients" << reached.join(QLatin1Char(','));
}

void RoomApplication::send(TestServerConnection &connection, const Value &record)
{
    const bool chatLine = record.get(QStringLiteral("red5Type")).stringOr() == QLatin1String("messageEvent");
    const QString clientID = m_identities.value(&connection).clientID;
    connection.callClient(QStringLiteral("onRed5EventListener"), {record},
                          [this, chatLine, clientID, type = record.get(QStringLiteral("red5Type")).stringOr()](bool ok, const Value &answer) {
                              if (!ok)
                                  qCDebug(lcRelay).noquote() << type << "to client" << clientID << "not answered";
                              if (chatLine && ok)
                                  Q_EMIT receipt(clientID, answer.get(QStringLiteral("messageSID")));
                          });
}

RoomState &RoomApplication::roomState(const QString &roomId)
{
    auto &slot = m_rooms[roomId];
    if (!slot) {
        slot = std::make_shared<RoomState>();
        slot->id = roomId;
        // A whiteboard call that names a sender is relayed only when it names the caller.
        slot->sharedObjects.setSendPolicy([this](const TestServerConnection &from, const QString &object,
                                                 const QString &handler, const QList<Value> &arguments) {
            const int at = senderArgument(object, handler);
            if (at < 0)
                return true;
            const DevAccount *account = accountOf(from);
            const Value claimed = arguments.value(at);
            return account && claimed.isString() && claimed.toString() == account->id;
        });
        // The page a whiteboard shows is kept with the room's tabs: it comes back into the
        // board's shared object when the room's state is made again (after a restart).
        // Its drawing too, with the versions its clients saw it at.
        if (DevRoom *room = m_directory.room(roomId)) {
            for (const RoomBoards::Board &board : room->boards.boards()) {
                const QString object = RoomBoards::objectName(board.id);
                if (!board.page.isUndefined())
                    slot->sharedObjects.setSlot(object, RoomBoards::pageSlot(board.id), board.page);
                slot->sharedObjects.raiseVersion(object, board.strokes.version());
            }
        }
        slot->sharedObjects.setChangeObserver([this, roomId](const QString &object, const QString &name, const Value &value) {
            DevRoom *room = m_directory.room(roomId);
            if (const auto tab = RoomBoards::tabOfPageSlot(object, name); tab && room)
                room->boards.setPage(*tab, value, sharedObjects(roomId)->version(object));
        });
        // A board's drawing is kept as its calls draw it, and handed to whoever opens the
        // board later (after a restart too) as the same calls: only what the room's drawers
        // drew, since the clients take the drawing they are given whoever drew it (a speaker
        // may have lost the floor or left since).
        slot->sharedObjects.setCallKeeper(
            [this, roomId](const QString &object, quint32 version, const QString &handler, const QList<Value> &arguments) {
                DevRoom *room = m_directory.room(roomId);
                const auto tab = RoomBoards::tabOfObject(object);
                if (!room || !tab || !drawsOnBoards(roomId, arguments.value(senderArgument(object, handler)).stringOr())
                    || !room->boards.keepCall(*tab, version, handler, arguments))
                    return false;
                Q_EMIT drawingChanged(roomId);
                return true;
            },
            [this, roomId](const QString &object, quint32 seen) {
                QList<serverlib::SharedObjectHost::Call> calls;
                const DevRoom *room = m_directory.room(roomId);
                if (const auto tab = RoomBoards::tabOfObject(object); tab && room)
                    for (const StrokeLog::Call &call : room->boards.callsSince(*tab, seen))
                        calls.append({call.handler, call.arguments});
                return calls;
            });
    }
    return *slot;
}

bool RoomApplication::drawsOnBoards(const QString &roomId, const QString &accountId) const
{
    // The presenter, and the participant who holds the floor.
    const DevAccount *account = m_directory.accountById(accountId);
    if (!account)
        return false;
    if (account->userType == QLatin1String("isServer"))
        return true;
    const auto state = m_rooms.value(roomId);
    return state && state->mic.speaker() == accountId;
}

const DevAccount *RoomApplication::accountOf(const TestServerConnection &connection) const
{
    const auto it = m_identities.constFind(const_cast<TestServerConnection *>(&connection));
    return it == m_identities.constEnd() ? nullptr : m_directory.accountById(it->accountId);
}

bool RoomApplication::pausesMedia(const TestServerConnection &connection, bool video) const
{
    const DevAccount *account = accountOf(connection);
    if (!account)
        return false;
    // The media go on their own connection; the room lists the account on its chat connection.
    const QString flag = QString::fromLatin1(deviceBan(video).userFlag);
    for (const Identity &identity : m_identities)
        if (identity.accountId == account->id && !identity.roomId.isEmpty() && identity.record.get(flag).toNumber() == 1)
            return true;
    return false;
}

QList<Value> RoomApplication::members(const QString &roomId) const
{
    QList<Value> out;
    const auto room = m_rooms.value(roomId);
    if (!room)
        return out;
    for (const auto &member : room->members)
        if (member)
            out.append(m_identities.value(member).record);
    return out;
}

serverlib::SharedObjectHost *RoomApplication::sharedObjects(const QString &roomId)
{
    return &roomState(roomId).sharedObjects;
}

Value RoomApplication::saveState(const QString &roomId) const
{
    Value rooms = Value::object();
    for (auto it = m_rooms.cbegin(); it != m_rooms.cend(); ++it)
        if (roomId.isEmpty() || it.key() == roomId)
            rooms.set((*it)->id, RoomKeeping::save(**it));
    Value state = Value::object();
    state.set(QStringLiteral("rooms"), rooms);
    // Numbers the clients tell clients and chat lines apart by go on from where they were.
    state.set(QStringLiteral("nextClient"), m_nextClient);
    state.set(QStringLiteral("nextMessage"), m_nextMessage);
    return state;
}

void RoomApplication::restoreState(const Value &state)
{
    m_nextClient = std::max(m_nextClient, state.get(QStringLiteral("nextClient")).toInt());
    m_nextMessage = std::max(m_nextMessage, state.get(QStringLiteral("nextMessage")).toInt());
    for (const auto &[roomId, entry] : state.get(QStringLiteral("rooms")).fields()) {
        if (!m_directory.room(roomId) || !entry.isObject())
            continue;       // a room the file no longer names
        RoomState &room = roomState(roomId);
        RoomKeeping::restore(room, entry);
        if (room.cells.list().size() > 0)
            m_cellGrace.start();
    }
}

QJsonObject RoomApplication::testState(const QString &roomId) const
{
    QJsonObject out{{QStringLiteral("roomId"), roomId}};
    const auto state = m_rooms.value(roomId);
    const DevRoom *settings = m_directory.room(roomId);
    if (!state || !settings)
        return out;
    const Value room = currentRoom(*state, *settings);
    QJsonObject fields;
    for (const char *name : {"roomMode", "lock", "limitAllVideoFlag", "limitAllAudioFlag", "limitAllMessageFlag",
                             "pollingFlag", "autoMicFlag"})
        fields.insert(QString::fromLatin1(name), room.get(QString::fromLatin1(name)).toNumber());
    for (const char *name : {"roomLayout", "videosLayout"}) {
        const Value layout = room.get(QString::fromLatin1(name));
        fields.insert(QString::fromLatin1(name), layout.isNumeric() ? QString::number(layout.toInt()) : layout.stringOr());
    }
    out.insert(QStringLiteral("room"), fields);
    QJsonArray members;
    QList<std::pair<double, QString>> hands;
    for (const auto &member : state->members) {
        if (!member)
            continue;
        const Value record = m_identities.value(member).record;
        QJsonObject entry{{QStringLiteral("account"), record.get(QStringLiteral("account")).stringOr()},
                          {QStringLiteral("id"), record.get(QStringLiteral("id")).stringOr()},
                          {QStringLiteral("userType"), record.get(QStringLiteral("userType")).stringOr()}};
        for (const char *name : {"roomAdmin", "onMic", "micNO", "publishVideoFlag", "publishAudioFlag", "limitVideoFlag",
                                 "limitAudioFlag", "limitMessageFlag"})
            entry.insert(QString::fromLatin1(name), record.get(QString::fromLatin1(name)).toNumber());
        members.append(entry);
        const double place = record.get(QStringLiteral("micNO")).toNumber();
        if (state->mic.waits(record.get(QStringLiteral("id")).stringOr()))
            hands.append({place, record.get(QStringLiteral("account")).stringOr()});
    }
    out.insert(QStringLiteral("members"), members);
    std::sort(hands.begin(), hands.end());
    QJsonArray queue;
    for (const auto &hand : hands)
        queue.append(hand.second);
    out.insert(QStringLiteral("queue"), queue);
    const DevAccount *speaker = m_directory.accountById(state->mic.speaker());
    out.insert(QStringLiteral("speaker"), speaker ? speaker->account : QString());
    QJsonArray cells;
    // The list is made anew: held by name, so that it outlives the loop over its items.
    const Value shownCells = state->cells.list();
    for (const Value &user : shownCells.items())
        cells.append(QJsonObject{{QStringLiteral("id"), user.get(QStringLiteral("id")).stringOr()},
                                 {QStringLiteral("account"), user.get(QStringLiteral("account")).stringOr()},
                                 {QStringLiteral("videoIndex"), user.get(QStringLiteral("videoIndex")).toNumber()}});
    out.insert(QStringLiteral("cells"), cells);
    out.insert(QStringLiteral("shareFile"), sharedFileState(state->currentShareFile));
    out.insert(QStringLiteral("boards"), settings->boards.testState());
    addPollingState(out, *state, room);
    return out;
}

void RoomApplication::addPollingState(QJsonObject &out, const RoomState &state, const Value &room)
{
    // The running polling's period, and which cells it gave: the polling time of each cell's
    // occupant ("0" for one put there by hand).
    QJsonObject fields = out.value(QStringLiteral("room")).toObject();
    fields.insert(QStringLiteral("pollingLength"), room.get(QStringLiteral("pollingLength")).toNumber());
    out.insert(QStringLiteral("room"), fields);
    QJsonArray cells = out.value(QStringLiteral("cells")).toArray();
    const QList<Value> users = state.cells.list().items();
    for (qsizetype i = 0; i < cells.size() && i < users.size(); ++i) {
        QJsonObject cell = cells.at(i).toObject();
        const Value time = users.at(i).get(QStringLiteral("pollingTime"));
        cell.insert(QStringLiteral("pollingTime"), time.isNumeric() ? QString::number(time.toNumber(), 'f', 0) : time.stringOr());
        cells.replace(i, cell);
    }
    out.insert(QStringLiteral("cells"), cells);
}

} // namespace devserver
