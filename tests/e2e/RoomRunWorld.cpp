/*
 * Keeps the processes of one run and what must outlive a single call: the server, the clients by
 * profile, and the time of each profile's last hands-up. The server has to be started first,
 * because each client takes its assets from it. The hands-up times are kept apart from the
 * clients: noteHandsUp records a press and waitOutHandsUpInterval holds the next one back until
 * the interval has passed.
 */
#include "RoomRunWorld.h"

#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The shipped rooms and accounts with the two participants who arrive late.
QString writeRoomsFile(const QString &folder)
{
    QFile shipped(testsupport::assetsDir() + QStringLiteral("/devserver.json"));
    if (!shipped.open(QIODevice::ReadOnly))
        return {};
    QJsonObject data = QJsonDocument::fromJson(shipped.readAll()).object();
    QJsonArray accounts = data.value(QStringLiteral("accounts")).toArray();
    for (const auto &[id, account, name] : {std::tuple{"14", "dave", "Dave"}, std::tuple{"15", "erin", "Erin"}})
        accounts.append(QJsonObject{{QStringLiteral("id"), QLatin1String(id)},
                                    {QStringLiteral("account"), QLatin1String(account)},
                                    {QStringLiteral("name"), QLatin1String(name)},
                                    {QStringLiteral("password"), QStringLiteral("%1-pass").arg(QLatin1String(account))},
                                    {QStringLiteral("userType"), QStringLiteral("isUser")}});
    // The array read above is a copy, so it has to be put back for the added accounts to be
    // written.
    data.insert(QStringLiteral("accounts"), accounts);
    const QString path = folder + QStringLiteral("/rooms.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(data).toJson()) < 0)
        return {};
    return path;
}

} // namespace

RoomRunWorld::RoomRunWorld(const QString &folder, bool relayAsSent) : m_folder(folder), m_relayAsSent(relayAsSent)
{
    QDir().mkpath(folder);
}

RoomRunWorld::~RoomRunWorld()
{
    // The clients go first, while their server still runs; the server is null if it was never
    // started.
    m_clients.clear();
    if (m_server)
        m_server->kill();
}

bool RoomRunWorld::startServer()
{
    // The rooms file and settings are prepared once; a later call starts the same server object
    // again.
    if (!m_server) {
        m_server = std::make_unique<DevServerProcess>(QDir(m_folder).filePath(QStringLiteral("server")));
        const QString rooms = writeRoomsFile(m_folder);
        if (rooms.isEmpty())
            return false;
        m_server->setRoomsFile(rooms);
        m_server->setRelayAsSent(m_relayAsSent);
        m_server->setLiveness(kPingAfterMs, kPingTimeoutMs);
    }
    return m_server->start();
}

ClientProcess &RoomRunWorld::startClient(const QString &profile, const QString &account)
{
    // The old client must be gone before a new one uses the same profile folder. Its hands-up time
    // goes too, as the new process has sent none.
    m_clients.erase(profile);
    m_lastHandsUp.erase(profile);
    auto client = std::make_unique<ClientProcess>(QDir(m_folder).filePath(QStringLiteral("profiles/") + profile),
                                                  m_server->clientAssets());
    // Both %2 places take the account, so alice enters with the password alice-pass, the pattern
    // the added accounts also follow.
    const QString link = QStringLiteral("classroom://enter?roomID=%1&account=%2&password=%2-pass").arg(room(), account);
    client->start(link, {QStringLiteral("--lang"), QStringLiteral("en_US")});
    // Moving the pointer into the map does not move the client, so this reference holds until the
    // profile is started again or forgotten.
    ClientProcess &started = *client;
    m_clients[profile] = std::move(client);
    return started;
}

bool RoomRunWorld::waitOutHandsUpInterval(const QString &profile)
{
    const auto last = m_lastHandsUp.find(profile);
    if (last == m_lastHandsUp.end())
        return true;
    // A margin for the client taking its time later than the run took its own.
    constexpr int kMarginMs = 300;
    const QElapsedTimer since = last->second;
    // Waits until 3300 ms have passed since the last hands-up and gives up after waiting 3600 ms.
    return testsupport::waitUntil([&] { return since.elapsed() >= kHandsUpIntervalMs + kMarginMs; },
                                  kHandsUpIntervalMs + 2 * kMarginMs);
}

void RoomRunWorld::noteHandsUp(const QString &profile)
{
    // Creates the profile's entry on its first hands-up and restarts the clock on later ones.
    m_lastHandsUp[profile].start();
}

ClientProcess *RoomRunWorld::client(const QString &profile)
{
    const auto found = m_clients.find(profile);
    return found == m_clients.end() ? nullptr : found->second.get();
}

QStringList RoomRunWorld::running() const
{
    QStringList out;
    for (const auto &[profile, client] : m_clients)
        if (client->running())
            out << profile;
    return out;
}

void RoomRunWorld::forget(const QString &profile)
{
    // Ends the map's ownership, so pointers from client() for this profile must not be used
    // afterwards. The hands-up time stays until startClient clears it.
    m_clients.erase(profile);
}
