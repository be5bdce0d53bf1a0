#pragma once

#include "DevDirectory.h"
#include "DevFileStore.h"
#include "RollcallBook.h"
#include "RoomMicQueue.h"
#include "RoomVideoCells.h"
#include "serverlib/RtmpTestServer.h"
#include "serverlib/ServerExtension.h"
#include "serverlib/SharedObjectHost.h"
#include "platform/value/Value.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace devserver {

struct RoomState;

// The media server's classroom: the room application "room_<id>" and the video application
// beside it, on one RtmpTestServer.
//
// - Connect: the chat connection's user record must name an account and carry its session key
//   (the login reply's "password") or its password; the room must exist, and a room password
//   must have been accepted for that session. A locked room refuses newcomers without the
//   management right (its own members come back after a lost connection), a dissolved room
//   everybody but administrators, a full room everybody without the right, with the reasons
//   the client knows. Video connections authenticate the same
//   way; a shared player's connection instead names itself with a playback record ("osmf" and
//   a number as its id, account and name) and may only play. Anything else is refused.
// - Join: the joining client gets the room's data ("loadRoomDataEvent"), every client of the
//   room the arrival ("onlineNotifyEvent"); a closed connection is reported to the others as a
//   leave ("leaveNotifyEvent"), after her hand, her floor and her cell are freed as if she had
//   given them up herself. An account in the room once only: a new login of it sends the
//   earlier client "repeatLogin" and ends the earlier login's connections; the same login
//   coming back takes its old connection's place.
// - Events: "onAs3EventListener" records are relayed to the room as "onRed5EventListener"
//   calls. The server vouches for the sender: operator and chat sender fields are stamped from
//   the connection's account, management events from users without the right are dropped and
//   the others always go out naming their operator (unless the room relays them as sent:
//   setRelayAsSent), and no password ever leaves the server.
// - The management right: presenters and administrators always have it; anybody else as the
//   room has it now (DevDirectory::mayManage), the accounts file's until a manager gives or
//   takes it ("limitManageEvent"), as every client's user list follows it. Every check of the
//   room and of the web application asks that one question.
// - Room record: what the room's events change in the room (synchronisation, mode, layouts,
//   switches, zoom, polling, the running roll call's caller, who the cells of the stage and the
//   wall show) is kept and handed out in the room
//   data of later arrivals.
// - Roll calls: kept in the RollcallBook; the end tells everybody the totals, the save makes
//   the sheet that the web application hands out.
// - Shared files: a new file belongs to its sender; a rename names the file as the web
//   application has it registered, and only its owner or a manager renames it; a private file's
//   news goes to its owner and the administrators only.
// - Votes: the running vote of each room is kept and counted (RoomVote): any participant
//   answers once, named by the connection's account; every vote notification carries the
//   counts, and a late arrival gets the running vote in the room data.
// - Camera and microphone bans of the whole room: kept in the room record; while one holds,
//   every participant without the management right is paused (announced as his own publishing
//   event, a late arrival from the start), and his request to resume is refused; lifting the
//   ban resumes those it paused.
// - Microphone queue (RoomMicQueue): a participant raises and lowers only her own hand, and
//   the room numbers it; a manager gives the floor or takes it back, and in automatic mode the
//   first in the queue takes it herself while nobody speaks. Every change goes to the whole
//   room as the room keeps it; a new mode ends the speech, and a new mode or layout or a
//   polling step empties the queue, as the clients empty it in their lists.
// - Chat to the managers only: while the room's switch is on, a participant's line reaches the
//   managers and the sender only, and stays out of the history of later arrivals.
// - Whiteboards: each room has its own shared objects; a stroke, pointer, text or clear call is
//   relayed only when the sender it names is the connection's account. The room record keeps
//   the room's tabs and the page each shows, for later arrivals and across a restart.
class RoomApplication : public QObject, public serverlib::ServerExtension
{
    Q_OBJECT
public:
    RoomApplication(DevDirectory &directory, RollcallBook &rollcalls, QObject *parent = nullptr);
    ~RoomApplication() override;

    // Takes over the server's connect decisions and calls.
    void attach(serverlib::RtmpTestServer &server);
    // The media server's address for the room records ("rtmp://host:port/app/").
    void setMediaAddress(const QString &address) { m_mediaAddress = address; }
    // The web application's registered shared files: a rename goes to the room only for a file
    // of the sender's own, or from someone who may manage the room.
    void setFiles(const DevFileStore *files) { m_files = files; }
    // Fields the web application names in every room (its addresses), handed out with the room data.
    void setRoomAddresses(const platform::Value &addresses) { m_roomAddresses = addresses; }
    // Relays management events as their senders sent them: the right is checked all the same,
    // but no operator field is stamped or rewritten (the clients must know the operator
    // without the server's help).
    void setRelayAsSent(bool asSent) { m_relayAsSent = asSent; }

    // The account a connection authenticated as (null when none).
    const DevAccount *accountOf(const serverlib::TestServerConnection &connection) const;
    // Whether the account draws on the room's whiteboards now.
    bool drawsOnBoards(const QString &roomId, const QString &accountId) const;
    // Whether a room lists the connection's account with its camera (`video`) or microphone
    // paused, by the account itself or by a room-wide ban: what it publishes then goes to nobody.
    bool pausesMedia(const serverlib::TestServerConnection &connection, bool video) const;
    // The members of a room, by client identifier, as the server lists them.
    QList<platform::Value> members(const QString &roomId) const;
    // The room as the server keeps it now, for the end-to-end tests' comparison with what every
    // client shows (the test control's "state"): its mode, layouts, lock, room-wide bans and
    // polling; its members with their roles, publishing, microphone and chat-ban fields; who
    // each cell of the stage or the wall shows; the speaker and the queue of raised hands.
    QJsonObject testState(const QString &roomId) const;
    // The server bans (or allows again) the chat of one account in a room, as the school's
    // office does from outside the room: the room lists her so from now on, later arrivals and
    // her own return included, and every client hears it ("limitMessageEvent" naming her and
    // the operator's role only). How many of the room's connections list her.
    int limitChat(const QString &roomId, const QString &account, bool banned);
    serverlib::SharedObjectHost *sharedObjects(const QString &roomId);

    // What the rooms hold (lock, mode and fields changed, cells, floor and queue, vote, who
    // shares, the current shared file, chat history, the shared objects' contents), as the
    // room state keeps it across a restart; restoring it into a room application that nobody
    // has entered yet gives the rooms back as they were.
    // With `roomId`, the same of that room alone (and the numbers that go on across rooms).
    platform::Value saveState(const QString &roomId = QString()) const;
    // Restored cells are their occupants' until the grace time runs out (`setRestoredCellGrace`):
    // then the cell of each who has not come back is freed, as if she had left.
    void restoreState(const platform::Value &state);
    // How long after a restore an absent occupant keeps her cell (for the restores from now on).
    void setRestoredCellGrace(int ms) { m_cellGrace.setInterval(ms); }
    static constexpr int kRestoredCellGraceMs = 30000;

    bool handleMessage(serverlib::TestServerConnection &connection, const platform::rtmp::Message &message) override;
    void connectionClosed(serverlib::TestServerConnection &connection) override;

Q_SIGNALS:
    void joined(const QString &roomId, const QString &clientID);
    void left(const QString &roomId, const QString &clientID);
    void relayed(const QString &roomId, const QString &type);
    void refused(const QString &type, const QString &account);
    // A client's answer to a relayed chat line.
    void receipt(const QString &clientID, const platform::Value &messageSID);
    // Something the room state keeps of a room may have changed.
    void stateChanged(const QString &roomId);
    // A stroke of a room's drawing kept for later openers.
    void drawingChanged(const QString &roomId);

private:
    struct Identity
    {
        QString accountId;
        QString secret;         // the session key (or password) it connected with: its login
        QString roomId;         // chat connections only
        QString clientID;       // set on join
        platform::Value record; // the user as the room lists it
    };

    serverlib::RtmpTestServer::ConnectReply decideConnect(serverlib::TestServerConnection &connection,
                                                          const platform::rtmp::Command &command);
    void join(serverlib::TestServerConnection &connection);
    // The account's earlier connection in the room gives way to its arriving one: the earlier
    // client hears "repeatLogin" when it is another login, and its connections end.
    void replaceEarlierStays(RoomState &state, serverlib::TestServerConnection &connection);
    // The connection leaves its room (the others hear it), once.
    void leave(serverlib::TestServerConnection &connection);
    void onEvent(serverlib::TestServerConnection &connection, const platform::Value &record);
    void relayMessage(RoomState &room, const Identity &sender, platform::Value record);
    // Hands, the floor given or taken back: checked for the sender's right and the room's
    // mode, kept in the room's queue and in its members' records, and told to the room.
    void relayMic(RoomState &room, serverlib::TestServerConnection &connection, const DevAccount &account,
                  const QString &type, const platform::Value &record);
    // The record the room lists for an account (undefined when it is not in the room).
    platform::Value listedRecord(const RoomState &room, const QString &accountId) const;
    // A polling step's chosen users as the room lists them, each with the cell and the turn's
    // time the step gives it; those not in the room are left out.
    platform::Value listedChoice(const RoomState &room, const platform::Value &chosen) const;
    // The microphone fields of an account's records in the room; its record as the room now
    // lists it (undefined when it is not in the room).
    platform::Value setMicState(RoomState &room, const QString &accountId, double onMic, double micNO);
    // Roll calls: counted in the book, sender fields stamped, a sign-in told to the caller only
    // and the saved sheet's name to the one who asked.
    void relayRollcall(RoomState &room, const DevAccount &account, const QString &type, platform::Value record);
    // Votes: kept in the room, counted once per voter, the voter stamped from the connection,
    // and every notification carrying the vote as counted.
    void relayVote(RoomState &room, const DevAccount &account, const QString &type, platform::Value record);
    // Room-wide camera and microphone bans: whether one holds for an account (never for one with
    // the management right), and pausing or resuming the room's participants when it changes.
    bool bans(const RoomState &room, bool video, const DevAccount &account) const;
    bool banHolds(const RoomState &room, bool video) const;
    // An arrival's own publishing flag in `record` as the ban has it: paused while it holds;
    // resumed when the ban paused her and was lifted while she was away. True when it changed.
    bool switchDeviceOnReturn(RoomState &room, bool video, const DevAccount &account, platform::Value &record);
    // A manager gave or took an account's management right: every check of the room follows it
    // from now on, and the room lists the account with it.
    void applyManageLimit(RoomState &room, const platform::Value &record);
    void applyDeviceBan(RoomState &room, bool video);
    // The room's chat banned or allowed for everybody: each member listed so.
    void applyChatBanOfAll(RoomState &room, bool banned);
    // The test state's polling fields: the room's period, each cell's polling time.
    static void addPollingState(QJsonObject &out, const RoomState &state, const platform::Value &room);
    // Whiteboard tabs: kept in the room record (numbered by the server, at most three, the
    // first never deleted), the request stamped with the tab the room shows afterwards.
    void relayTab(RoomState &room, const DevAccount &account, const QString &type, platform::Value record);
    // Screen shares and pads: who shares and writes now, and the sharer's screen size.
    void applyShareEffects(RoomState &room, const QString &type, const platform::Value &record);
    // The panel the room's clients show after `record` (the room record's `currentNavigator`),
    // for those who enter later; `fromLeader`: its sender is the presenter or an administrator.
    void followShownPanel(RoomState &room, const QString &type, const platform::Value &record, bool fromLeader);
    void relay(RoomState &room, const platform::Value &record,
               const std::function<bool(const Identity &)> &to = {});
    void send(serverlib::TestServerConnection &connection, const platform::Value &record);
    void applyRoomEffects(RoomState &room, const QString &type, const platform::Value &record);
    // Keeps who the stage's and the wall's cells show: a participant put into a cell gets his
    // cell in the relayed record, one taken out frees his, a new mode or layout empties them.
    // False when the request is refused: the room shows another mode, or no cell is free.
    bool keepCells(RoomState &room, const QString &type, platform::Value &record);
    // What the room hears when a participant in a cell leaves it by leaving the room: her own
    // taking down on the side the room shows ("hugDownVideoEvent" or "holdDownVideoEvent").
    platform::Value cellLeaveNotice(const RoomState &state, const platform::Value &user) const;
    // Frees the cells of occupants not in their room, each told to the room by cellLeaveNotice.
    void releaseAbsentOccupantsCells();
    // Keeps what a room event changes in the room's fields for the room data of later arrivals.
    void applyRoomEdit(RoomState &room, const QString &type, const platform::Value &record);
    // The room record as the room data hands it out: the file's settings with the changes kept.
    platform::Value currentRoom(const RoomState &state, const DevRoom &room) const;
    RoomState &roomState(const QString &roomId);
    // The user record the room lists for an account, with the management right it has in the room.
    platform::Value memberRecord(const DevAccount &account, const QString &roomId, const platform::Value &offered,
                                 const QString &clientID) const;

    DevDirectory &m_directory;
    RollcallBook &m_rollcalls;
    const DevFileStore *m_files = nullptr;
    QPointer<serverlib::RtmpTestServer> m_server;
    QHash<serverlib::TestServerConnection *, Identity> m_identities;
    QHash<QString, std::shared_ptr<RoomState>> m_rooms;
    QString m_mediaAddress;
    platform::Value m_roomAddresses = platform::Value::object();
    int m_nextClient = 0;
    int m_nextMessage = 0;
    bool m_relayAsSent = false;
    // Runs once after a restore that gave a room cells.
    QTimer m_cellGrace;
};

} // namespace devserver
