#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

// The development server as a process of its own, as the demo runs it: it writes the client's
// configuration for its ports into `stateDir`/assets (next to links to the shipped images and
// language files), so that clients started with that assets folder find it. `kill()` ends it at
// once (SIGKILL, no goodbye to anybody); `start()` after that listens on the same ports again
// and takes the session-key secret from `stateDir`/state, so it accepts the clients' keys.
class DevServerProcess
{
public:
    explicit DevServerProcess(const QString &stateDir);
    ~DevServerProcess();

    // Starts the server and waits until it prints its addresses. The first start takes free
    // ports; later ones take the ports of the first.
    bool start(int timeoutMs = 20000);
    void kill();
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    QString webUrl() const { return m_webUrl; }
    QString mediaUrl() const { return m_mediaUrl; }
    quint16 httpPort() const { return m_httpPort; }
    quint16 mediaPort() const { return m_mediaPort; }
    // The assets folder to hand to clients (--assets).
    QString clientAssets() const;
    // The file the server keeps its rooms in (written as they change; KeptRoomState.h reads it).
    QString roomStateFile() const;
    // What the server logged on standard error so far.
    QByteArray log() const;
    // The rooms and accounts file of the next start (empty: the shipped one).
    void setRoomsFile(const QString &path) { m_roomsFile = path; }
    // Whether the next start relays management events as the clients send them (--relay-as-sent).
    void setRelayAsSent(bool asSent) { m_relayAsSent = asSent; }
    // How soon the next start pings a silent client and drops it (--ping-after, --ping-timeout);
    // 0: the server's own times.
    void setLiveness(int silenceMs, int answerMs)
    {
        m_silenceMs = silenceMs;
        m_answerMs = answerMs;
    }
    // Has the server end every media connection of `account` at once, as a broken network would
    // (its test control on standard input); how many it ended, -1 when it did not answer.
    int dropConnections(const QString &account, int timeoutMs = 10000);
    // Has the server ban (or allow again) the chat of `account` in the room, as the school's
    // office does (its test control's "chatBan"); how many of its connections the room lists,
    // -1 when it did not answer.
    int limitChat(const QString &roomId, const QString &account, bool banned, int timeoutMs = 10000);
    // The room as the server keeps it now (its test control's "state"; see
    // RoomApplication::testState); empty when it did not answer.
    QJsonObject roomState(const QString &roomId, int timeoutMs = 10000);

private:
    // What the server prints on standard output from now until a line matches `line`; empty
    // when none does within `timeoutMs` or the server ends.
    QByteArray waitForPrinted(const QRegularExpression &line, int timeoutMs);

    QString m_stateDir;
    QString m_roomsFile;
    bool m_relayAsSent = false;
    int m_silenceMs = 0;
    int m_answerMs = 0;
    QProcess m_process;
    QString m_webUrl;
    QString m_mediaUrl;
    quint16 m_httpPort = 0;
    quint16 m_mediaPort = 0;
};
