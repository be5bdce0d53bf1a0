#include "serverlib/ServerThread.h"

#include <QMetaObject>

namespace serverlib {

ServerThread::ServerThread() : m_server(new RtmpTestServer)
{
    m_thread.setObjectName(QStringLiteral("test server"));
    m_server->moveToThread(&m_thread);
    m_thread.start();
    run([this](RtmpTestServer &server) {
        m_listening = server.listen();
        m_rtmpUrl = server.rtmpUrl(QStringLiteral("%1"));
    });
}

ServerThread::~ServerThread()
{
    // The thread deletes what waits for deletion as it ends.
    run([](RtmpTestServer &server) { server.deleteLater(); });
    m_thread.quit();
    m_thread.wait();
}

void ServerThread::run(const std::function<void(RtmpTestServer &)> &fn)
{
    QMetaObject::invokeMethod(m_server, [this, &fn] { fn(*m_server); }, Qt::BlockingQueuedConnection);
}

void ServerThread::post(std::function<void(RtmpTestServer &)> fn)
{
    QMetaObject::invokeMethod(m_server, [this, fn = std::move(fn)] { fn(*m_server); }, Qt::QueuedConnection);
}

QByteArray pingRequests(int count)
{
    // Chunk stream 2, a full header: user control message (type 4) of 6 bytes on stream 0,
    // event 6 (ping request) and a time stamp that changes with each ping.
    const QByteArray header = QByteArray::fromHex("02" "000000" "000006" "04" "00000000" "0006");
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * (header.size() + 4));
    for (int i = 0; i < count; ++i) {
        bytes += header;
        const quint32 stamp = quint32(i);
        const char time[4] = {char(stamp >> 24), char(stamp >> 16), char(stamp >> 8), char(stamp)};
        bytes.append(time, 4);
    }
    return bytes;
}

} // namespace serverlib
