/*
 * Runs a private nginx for a test and reports whether it became reachable. start() picks a port,
 * writes the configuration into the temporary folder, launches the process and then probes the
 * port until a connection succeeds. url() builds on the port chosen there, so it is useful only
 * after start(). On failure start() returns false and leaves the reason in m_error, with nginx's
 * own output and log when the port never opened.
 */
#include "interop/NginxRtmpServer.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace interop {

namespace {

// A loopback port nobody listens on right now.
quint16 freeLoopbackPort()
{
    // Listening on port 0 lets the system choose a free port. It is closed again so that nginx can
    // bind it; a result of 0 makes start() fail.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// With "daemon off" the process we launch stays the server itself, so its finished signal means
// nginx is gone. The first arg() call fills %1 and %2 together, and the second fills the remaining
// %3.
QString configText(const QString &dir, quint16 port)
{
    return QStringLiteral(
               "load_module %1;\n"
               "daemon off;\n"
               "master_process off;\n"
               "worker_processes 1;\n"
               "pid %2/nginx.pid;\n"
               "error_log %2/error.log info;\n"
               "events { worker_connections 64; }\n"
               "rtmp {\n"
               "  server {\n"
               "    listen 127.0.0.1:%3;\n"
               "    chunk_size 4096;\n"
               "    application live { live on; record off; }\n"
               "  }\n"
               "}\n")
        .arg(QString::fromLatin1(NginxRtmpServer::kModulePath), dir)
        .arg(port);
}

} // namespace

// A unique_ptr with a function pointer as deleter needs one from the start. The empty lambda
// serves until start() assigns the real process along with its own deleter.
NginxRtmpServer::NginxRtmpServer() : m_nginx(QStringLiteral("nginx")), m_process(nullptr, [](QProcess *) {}) {}

// Members die in reverse order of declaration, so the process goes before the temporary folder it
// writes to.
NginxRtmpServer::~NginxRtmpServer() = default;

QString NginxRtmpServer::missingReason() const
{
    if (!m_nginx.isAvailable())
        return QStringLiteral("nginx is not installed");
    if (!QFile::exists(QString::fromLatin1(kModulePath)))
        return QStringLiteral("the nginx RTMP module is not installed (%1)").arg(QString::fromLatin1(kModulePath));
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder for nginx");
    return {};
}

QString NginxRtmpServer::url(const QString &stream) const
{
    QString url = QStringLiteral("rtmp://127.0.0.1:%1/live").arg(m_port);
    if (!stream.isEmpty())
        url += QLatin1Char('/') + stream;
    return url;
}

bool NginxRtmpServer::start(int timeoutMs)
{
    m_port = freeLoopbackPort();
    const QString dir = m_dir.path();
    QFile config(m_dir.filePath(QStringLiteral("nginx.conf")));
    if (!m_port || !config.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot prepare the nginx configuration");
        return false;
    }
    config.write(configText(dir, m_port).toUtf8());
    // Closing flushes the text to disk before nginx reads it.
    config.close();
    // The -e option names the log for messages from before the configuration is read, so a
    // configuration error also ends up where errorLog() looks.
    m_process = m_nginx.start({QStringLiteral("-p"), dir, QStringLiteral("-e"), dir + QStringLiteral("/error.log"),
                               QStringLiteral("-c"), config.fileName()});
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("nginx did not start: %1").arg(m_process->errorString());
        return false;
    }
    if (!waitUntilListening(timeoutMs)) {
        m_error = QStringLiteral("nginx did not listen on port %1:\n%2%3")
                      .arg(m_port)
                      .arg(QString::fromLocal8Bit(m_process->readAllStandardError()), errorLog());
        return false;
    }
    return true;
}

bool NginxRtmpServer::waitUntilListening(int timeoutMs)
{
    // Try to connect; after a refusal try again shortly, until it works, nginx exits or the
    // time is up.
    QEventLoop loop;
    // Stays false when the guard or the exit of nginx ends the loop, so the result needs no other
    // check.
    bool listening = false;
    QTcpSocket socket;
    QTimer retry;
    retry.setSingleShot(true);
    retry.setInterval(25);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(m_process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        listening = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&] { retry.start(); });
    QObject::connect(&retry, &QTimer::timeout, &loop, [&] {
        // The failed attempt is dropped first, so that the socket is unconnected when it connects
        // again.
        socket.abort();
        socket.connectToHost(QHostAddress::LocalHost, m_port);
    });
    guard.start(timeoutMs);
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    loop.exec();
    socket.abort();
    return listening;
}

QString NginxRtmpServer::errorLog() const
{
    QFile log(m_dir.filePath(QStringLiteral("error.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

} // namespace interop
