#pragma once

#include "ClientProcess.h"
#include "DevServerProcess.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// The processes of one room run: the development server (with short ping times, so that a
// frozen client is dropped within seconds, and the run's two late accounts in its rooms file)
// and one client process per profile, in a folder of its own. A profile is an account's, or
// "ACCOUNT-elsewhere" for a second login of it.
class RoomRunWorld
{
public:
    RoomRunWorld(const QString &folder, bool relayAsSent);
    ~RoomRunWorld();

    static constexpr int kPingAfterMs = 2000;
    static constexpr int kPingTimeoutMs = 3000;
    static QString room() { return QStringLiteral("1001"); }

    bool startServer();
    DevServerProcess &server() { return *m_server; }
    // Starts the client of `profile` entering the room as `account` (ended first if it runs).
    ClientProcess &startClient(const QString &profile, const QString &account);
    // The client of that profile; null when none was started.
    ClientProcess *client(const QString &profile);
    // The profiles whose client processes run.
    QStringList running() const;
    void forget(const QString &profile);
    QString folder() const { return m_folder; }
    // A client sends one hands-up per 3 s and drops a later press silently; a run that raises a
    // hand waits out that time since the profile's last hands-up (a new process starts with none).
    static constexpr int kHandsUpIntervalMs = 3000;
    bool waitOutHandsUpInterval(const QString &profile);
    void noteHandsUp(const QString &profile);

private:
    QString m_folder;
    bool m_relayAsSent;
    std::unique_ptr<DevServerProcess> m_server;
    std::map<QString, std::unique_ptr<ClientProcess>> m_clients;
    std::map<QString, QElapsedTimer> m_lastHandsUp;
};
