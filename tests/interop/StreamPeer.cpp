/*
 * Drives one client connection and its stream, and records what they report in lists that tests
 * can wait on. The handlers only append; waitUntil() wakes on the same signals and tests the
 * caller's condition against what has gathered. open() must succeed before the stream is used,
 * since it creates it.
 */
#include "interop/StreamPeer.h"

#include "fixtures/SignalWait.h"

using platform::Value;
using platform::net::NetConnection;
using platform::net::NetStream;

namespace interop {

StreamPeer::StreamPeer()
{
    connection.setObjectEncoding(platform::amf::ObjectEncoding::Amf0);
    QObject::connect(&connection, &NetConnection::netStatus,
                     [this](const Value &info) { connectionCodes.append(info.get("code").toString()); });
}

bool StreamPeer::open(const QString &url, int timeoutMs)
{
    connection.connect(url);
    // The first status of any kind ends the wait, so a refusal returns without using up the
    // timeout; isConnected() then tells success from failure.
    if (!waitUntil([&] { return !connectionCodes.isEmpty(); }, timeoutMs) || !connection.isConnected())
        return false;
    stream = std::make_unique<NetStream>(&connection);
    QObject::connect(stream.get(), &NetStream::netStatus, [this](const Value &info) { codes.append(info.get("code").toString()); });
    QObject::connect(stream.get(), &NetStream::audioReceived,
                     [this](quint32 t, const QByteArray &body) { audio.append({t, body}); });
    QObject::connect(stream.get(), &NetStream::videoReceived,
                     [this](quint32 t, const QByteArray &body) { video.append({t, body}); });
    QObject::connect(stream.get(), &NetStream::dataReceived,
                     [this](const QString &handler, const QList<Value> &) { dataCalls.append(handler); });
    return true;
}

bool StreamPeer::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    fixtures::Waiter waiter;
    waiter.wakeOn(&connection, &NetConnection::netStatus);
    // During open() there is no stream yet, and the connection alone wakes the wait.
    if (stream) {
        waiter.wakeOn(stream.get(), &NetStream::netStatus);
        waiter.wakeOn(stream.get(), &NetStream::audioReceived);
        waiter.wakeOn(stream.get(), &NetStream::videoReceived);
        waiter.wakeOn(stream.get(), &NetStream::dataReceived);
    }
    return waiter.waitUntil(done, timeoutMs);
}

bool StreamPeer::waitForCode(const QString &code, int timeoutMs)
{
    // Codes are kept from the moment the stream is made, so one that came before this call counts
    // too. Connection codes are in a separate list and do not.
    return waitUntil([&] { return codes.contains(code); }, timeoutMs);
}

} // namespace interop
