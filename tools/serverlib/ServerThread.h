#pragma once

#include "serverlib/RtmpTestServer.h"

#include <QByteArray>
#include <QThread>

#include <functional>

namespace serverlib {

// A test server on a thread of its own, for a client that must not share its event loop with
// the server: a server that floods the client keeps sending while the client is busy, as a
// remote one does. The server is touched only through `run` and `post`.
class ServerThread
{
public:
    // Starts the thread and the server listening on it.
    ServerThread();
    // Ends the server on its thread, then the thread.
    ~ServerThread();
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

    bool isListening() const { return m_listening; }
    QString rtmpUrl(const QString &app) const { return m_rtmpUrl.arg(app); }
    // Runs `fn` with the server on its thread and waits for it to end.
    void run(const std::function<void(RtmpTestServer &)> &fn);
    // Runs `fn` with the server on its thread later, without waiting.
    void post(std::function<void(RtmpTestServer &)> fn);

private:
    QThread m_thread;
    RtmpTestServer *m_server;
    bool m_listening = false;
    QString m_rtmpUrl;      // with %1 for the application
};

// `count` ping requests as a server sends them, a whole chunk each (18 bytes a ping).
QByteArray pingRequests(int count);

} // namespace serverlib
