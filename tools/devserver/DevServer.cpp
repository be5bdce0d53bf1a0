#include "DevServer.h"

#include "DevWebApplication.h"
#include "RoomApplication.h"
#include "RoomStateKeeper.h"
#include "RoomStateStore.h"
#include "serverlib/RtmpTestServer.h"
#include "serverlib/StreamRelay.h"
#include "serverlib/ServerLink.h"     // complete type for TestServerConnection's link pointer
#include "serverlib/TestServerConnection.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <pugixml.hpp>

Q_LOGGING_CATEGORY(lcServer, "devserver")

namespace {

// A participant's screen ("ss_") and handwriting pad ("hw_") streams: his camera stream's name
// with the prefix in front.
bool isScreenOrPad(const QString &name)
{
    return name.startsWith(QLatin1String("ss_")) || name.startsWith(QLatin1String("hw_"));
}

} // namespace

namespace devserver {

DevServer::DevServer(const QString &assetsDir, QObject *parent)
    : QObject(parent), m_assetsDir(assetsDir), m_web(std::make_unique<DevWebApplication>(m_directory, assetsDir))
{
    m_web->setRollcalls(&m_rollcalls);
    // Stream names start with the configuration's `name`, as the clients build them.
    QFile file(QDir(assetsDir).filePath(QStringLiteral("webConfig.xml")));
    pugi::xml_document document;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray source = file.readAll();
        if (document.load_buffer(source.constData(), size_t(source.size())))
            m_streamPrefix = QString::fromUtf8(document.document_element().child("name").text().get());
    }
}

DevServer::~DevServer()
{
    stopMedia();
    // The whole state as the server leaves it, so that the next start reads no long journal.
    if (m_keeper)
        m_keeper->flush();
}

bool DevServer::loadDirectory(const QString &path, QString *error)
{
    if (!m_directory.load(path, error))
        return false;
    m_directory.restoreState(m_restored.get(QStringLiteral("directory")));
    return true;
}

bool DevServer::loadDirectoryJson(const QByteArray &json, QString *error)
{
    if (!m_directory.loadJson(json, error))
        return false;
    m_directory.restoreState(m_restored.get(QStringLiteral("directory")));
    return true;
}

bool DevServer::useStateFolder(const QString &folder, QString *error)
{
    if (!m_directory.sessionKeys().useStateFolder(folder, error))
        return false;
    m_store = std::make_unique<RoomStateStore>(folder);
    const std::optional<platform::Value> restored = m_store->load(error);
    if (!restored) {
        m_store.reset();
        return false;
    }
    m_restored = *restored;
    // The rooms file may come before or after: the rooms it names take their state either way.
    m_directory.restoreState(m_restored.get(QStringLiteral("directory")));
    m_web->files().restoreState(m_restored.get(QStringLiteral("files")),
                                [this](const QString &path) { return m_store->storedFile(path); });
    // Files kept in the folder keep their names, whether the state that named them was taken
    // or refused: a new upload never writes over one.
    m_web->files().keepNumbersFrom(m_store->highestStoredNumber());
    m_rollcalls.restoreState(m_restored.get(QStringLiteral("rollcalls")));
    if (m_restored.get(QStringLiteral("rooms")).isObject())
        m_roomsState = m_restored.get(QStringLiteral("rooms"));
    if (m_rooms)
        m_rooms->restoreState(m_roomsState);
    m_keeper = std::make_unique<RoomStateKeeper>(*m_store, m_directory, m_rollcalls, m_web->files(),
                                                 [this] { return stateSnapshot(); });
    m_keeper->setRooms(m_rooms.get());
    m_web->files().setStoredObserver([this](const QString &path, const QByteArray &bytes) { m_store->storeFile(path, bytes); });
    connect(m_web.get(), &DevWebApplication::stateChanged, m_keeper.get(), &RoomStateKeeper::webChanged);
    // A folder that takes no file is said at once, not at the class's first change.
    m_store->probe();
    return true;
}

void DevServer::flushState()
{
    if (m_keeper)
        m_keeper->flush();
}

platform::Value DevServer::stateSnapshot()
{
    if (m_rooms)
        m_roomsState = m_rooms->saveState();
    platform::Value state = platform::Value::object();
    state.set(QStringLiteral("directory"), m_directory.saveState());
    state.set(QStringLiteral("files"), m_web->files().saveState());
    state.set(QStringLiteral("rooms"), m_roomsState);
    state.set(QStringLiteral("rollcalls"), m_rollcalls.saveState());
    return state;
}

bool DevServer::start(quint16 httpPort, quint16 mediaPort, QString *error)
{
    if (!m_web->start(httpPort)) {
        if (error)
            *error = QStringLiteral("the web application cannot listen on port %1").arg(httpPort);
        return false;
    }
    if (!startMedia(mediaPort)) {
        if (error)
            *error = QStringLiteral("the media server cannot listen on port %1").arg(mediaPort);
        return false;
    }
    return true;
}

bool DevServer::startMedia(quint16 port)
{
    stopMedia();
    m_media = std::make_unique<serverlib::RtmpTestServer>();
    m_media->setLiveness(m_liveness);
    if (!m_media->listen(port)) {
        m_media.reset();
        return false;
    }
    m_mediaPort = m_media->port();
    m_rooms = std::make_unique<RoomApplication>(m_directory, m_rollcalls);
    m_rooms->setMediaAddress(mediaAddress());
    m_rooms->setRoomAddresses(m_web->roomAddresses());
    m_rooms->setFiles(&m_web->files());
    m_rooms->setRelayAsSent(m_relayAsSent);
    if (m_cellGraceMs > 0)
        m_rooms->setRestoredCellGrace(m_cellGraceMs);
    m_rooms->restoreState(m_roomsState);
    if (m_keeper) {
        m_keeper->setRooms(m_rooms.get());
        connect(m_rooms.get(), &RoomApplication::stateChanged, m_keeper.get(), &RoomStateKeeper::roomChanged);
        connect(m_rooms.get(), &RoomApplication::drawingChanged, m_keeper.get(), &RoomStateKeeper::drawingChanged);
    }
    m_rooms->attach(*m_media);
    m_streams = std::make_unique<serverlib::StreamRelay>();
    m_streams->setPublishPolicy([this](serverlib::TestServerConnection &connection, const QString &name) {
        return mayPublish(connection, name);
    });
    // A paused camera or microphone stops at once for everybody: the camera stream's video or
    // audio is not relayed while the room lists its publisher paused. Screens and pads are
    // not the camera.
    m_streams->setMediaPolicy([this](const serverlib::TestServerConnection &connection, const QString &name, bool video) {
        return isScreenOrPad(name) || !m_rooms || !m_rooms->pausesMedia(connection, video);
    });
    m_media->addExtension(m_streams.get());
    connect(m_media.get(), &serverlib::RtmpTestServer::connectionSilent, this, [this](serverlib::TestServerConnection *connection) {
        const DevAccount *account = m_rooms ? m_rooms->accountOf(*connection) : nullptr;
        qCInfo(lcServer).noquote() << "connection of" << (account ? account->account : QStringLiteral("nobody"))
                                   << "dropped: no answer to a ping within" << m_liveness.answerMs << "ms";
    });
    m_web->setMediaAddress(mediaAddress());
    qCInfo(lcServer).noquote() << "media server (RTMP and RTMPT) on port" << m_mediaPort;
    Q_EMIT mediaStarted();
    return true;
}

void DevServer::stopMedia()
{
    if (!m_media)
        return;
    // The rooms as they are now come back with the next start; the connections' ends, which
    // follow, change nothing of it.
    // Every change is in the journal already.
    m_roomsState = m_rooms->saveState();
    if (m_keeper) {
        disconnect(m_rooms.get(), nullptr, m_keeper.get(), nullptr);
        m_keeper->setRooms(nullptr);
    }
    // The connections go with the server; the extensions outlive them.
    m_media.reset();
    m_streams.reset();
    m_rooms.reset();
    qCInfo(lcServer).noquote() << "media server stopped";
}

bool DevServer::mayPublish(serverlib::TestServerConnection &connection, const QString &name) const
{
    const DevAccount *account = m_rooms ? m_rooms->accountOf(connection) : nullptr;
    if (!account)
        return false;
    // A participant publishes his own camera stream (prefix, id, "_", video id) and, with
    // "ss_" or "hw_" in front, his screen and handwriting.
    const QString own = isScreenOrPad(name) ? name.mid(3) : name;
    const QString start = m_streamPrefix + account->id + QLatin1Char('_');
    const bool allowed = own.startsWith(start) && own.size() > start.size();
    if (!allowed)
        qCInfo(lcServer).noquote() << "publish of" << name << "by" << account->account << "refused: not his stream";
    else
        qCInfo(lcServer).noquote() << "publish of" << name << "by" << account->account;
    return allowed;
}

int DevServer::dropConnections(const QString &account)
{
    if (!m_media || !m_rooms)
        return 0;
    int dropped = 0;
    for (serverlib::TestServerConnection *connection : m_media->connections()) {
        const DevAccount *owner = m_rooms->accountOf(*connection);
        if (connection->isOpen() && owner && owner->account == account) {
            connection->drop();
            ++dropped;
        }
    }
    qCInfo(lcServer).noquote() << "dropped" << dropped << "connections of" << account;
    return dropped;
}

int DevServer::limitChat(const QString &roomId, const QString &account, bool banned)
{
    return m_rooms ? m_rooms->limitChat(roomId, account, banned) : 0;
}

quint16 DevServer::httpPort() const
{
    return m_web->port();
}

QString DevServer::webUrl() const
{
    return m_web->baseUrl();
}

QString DevServer::mediaAddress() const
{
    return QStringLiteral("%1://127.0.0.1:%2/qvlive/").arg(m_tunnel ? QStringLiteral("rtmpt") : QStringLiteral("rtmp")).arg(m_mediaPort);
}

void DevServer::setTunnel(bool tunnel)
{
    m_tunnel = tunnel;
    if (m_rooms)
        m_rooms->setMediaAddress(mediaAddress());
    m_web->setMediaAddress(mediaAddress());
}

void DevServer::setRelayAsSent(bool asSent)
{
    m_relayAsSent = asSent;
    if (m_rooms)
        m_rooms->setRelayAsSent(asSent);
}

} // namespace devserver
