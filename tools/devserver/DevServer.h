#pragma once

#include "DevDirectory.h"
#include "RollcallBook.h"
#include "serverlib/RtmpTestServer.h"

#include <QObject>
#include <QString>

#include <memory>

namespace serverlib {
class StreamRelay;
class TestServerConnection;
}

namespace devserver {

class DevWebApplication;
class RoomApplication;
class RoomStateKeeper;
class RoomStateStore;

// The whole development server on loopback: the web application and the media server (room
// application, whiteboard shared objects and stream relay on one RTMP/RTMPT port), sharing the
// rooms, accounts and session-key secret of one directory. The media side can be stopped and started
// again on its port while the web application stays up, as a media server restart looks to
// the clients.
class DevServer : public QObject
{
    Q_OBJECT
public:
    // `assetsDir` holds webConfig.xml and the language files; the rooms and accounts come from
    // loadDirectory (JSON).
    DevServer(const QString &assetsDir, QObject *parent = nullptr);
    ~DevServer() override;

    bool loadDirectory(const QString &path, QString *error = nullptr);
    bool loadDirectoryJson(const QByteArray &json, QString *error = nullptr);
    // Signs session keys with the secret of `folder` (made there on first use), so that they
    // outlive this server object; without it, a secret of this object's own. The rooms' state
    // is kept there too (RoomStateStore, RoomStateKeeper): what the folder holds comes back
    // now, after the rooms file is loaded, and every change is written as it comes. False
    // (with `error`) when the folder cannot be used or holds a state file that cannot be read.
    bool useStateFolder(const QString &folder, QString *error = nullptr);
    // Writes the whole state as a snapshot now, when changes were journaled since the last.
    void flushState();
    // Starts both sides (0: free ports).
    bool start(quint16 httpPort = 0, quint16 mediaPort = 0, QString *error = nullptr);
    void stopMedia();
    bool startMedia(quint16 port);

    quint16 httpPort() const;
    quint16 mediaPort() const { return m_mediaPort; }
    QString webUrl() const;             // the actions' address, "http://127.0.0.1:port/qvlive/"
    // The media server's address handed to clients: "rtmp://127.0.0.1:port/qvlive/", or with
    // "rtmpt://" after setTunnel(true). The port serves both.
    QString mediaAddress() const;
    void setTunnel(bool tunnel);
    // Management events go to the room as the clients sent them, without operator fields
    // (RoomApplication::setRelayAsSent); the default stamps them.
    void setRelayAsSent(bool asSent);
    // How long a silent connection goes unpinged and how long its ping waits for an answer
    // before the connection is dropped (for the media side started from now on). A frozen
    // client leaves the room's lists 25 s after its last bytes unless this is set otherwise.
    void setLiveness(serverlib::RtmpTestServer::Liveness liveness) { m_liveness = liveness; }
    static constexpr serverlib::RtmpTestServer::Liveness kLiveness{15000, 10000};
    // How long a cell kept through a restart stays its absent occupant's (for the media side
    // started from now on; RoomApplication::kRestoredCellGraceMs unless set).
    void setRestoredCellGrace(int ms) { m_cellGraceMs = ms; }
    // The stream-name prefix every published name starts with (the configuration's `name`).
    QString streamPrefix() const { return m_streamPrefix; }

    // Ends every media connection of the account at once, without a word to its client, as a
    // broken network would (for tests of what comes after); how many there were.
    int dropConnections(const QString &account);
    // Bans or allows the chat of one account in a room (RoomApplication::limitChat).
    int limitChat(const QString &roomId, const QString &account, bool banned);

    DevDirectory &directory() { return m_directory; }
    DevWebApplication &web() { return *m_web; }
    // Valid while the media side runs.
    RoomApplication *rooms() const { return m_rooms.get(); }
    serverlib::StreamRelay *streams() const { return m_streams.get(); }
    serverlib::RtmpTestServer *media() const { return m_media.get(); }

Q_SIGNALS:
    void mediaStarted();

private:
    bool mayPublish(serverlib::TestServerConnection &connection, const QString &name) const;
    platform::Value stateSnapshot();

    QString m_assetsDir;
    QString m_streamPrefix = QStringLiteral("qvlive");
    DevDirectory m_directory;
    RollcallBook m_rollcalls;       // outlives a restart of the media side
    std::unique_ptr<DevWebApplication> m_web;
    std::unique_ptr<serverlib::RtmpTestServer> m_media;
    std::unique_ptr<RoomApplication> m_rooms;
    std::unique_ptr<serverlib::StreamRelay> m_streams;
    quint16 m_mediaPort = 0;
    bool m_tunnel = false;
    bool m_relayAsSent = false;
    serverlib::RtmpTestServer::Liveness m_liveness = kLiveness;
    int m_cellGraceMs = 0;       // 0: the room application's own
    // The room application's state while the media side is stopped (and as it was loaded): the
    // next start takes the rooms back from it.
    platform::Value m_roomsState = platform::Value::object();
    // The state the folder held at the start.
    platform::Value m_restored = platform::Value::object();
    // Last, so that they go first, while everything they read is there.
    std::unique_ptr<RoomStateStore> m_store;
    std::unique_ptr<RoomStateKeeper> m_keeper;
};

} // namespace devserver
