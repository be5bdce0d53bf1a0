#pragma once

#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace interop {

// Our client on one side of a stream: an AMF0 connection, one net stream on it, and what the
// stream reported (status codes, media with timestamps, data calls).
class StreamPeer
{
public:
    struct Media
    {
        quint32 timestampMs;
        QByteArray body;
    };

    StreamPeer();

    // Connects and makes the stream; false (with the last status code) when that fails.
    bool open(const QString &url, int timeoutMs = 10000);
    // Runs the event loop until `done` holds, re-checking on every status, media or data event
    // of the stream and the connection, for at most `timeoutMs`.
    bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10000);
    bool waitForCode(const QString &code, int timeoutMs = 10000);

    platform::net::NetConnection connection;
    std::unique_ptr<platform::net::NetStream> stream;
    QStringList connectionCodes;
    QStringList codes;
    QList<Media> audio;
    QList<Media> video;
    QStringList dataCalls;
};

} // namespace interop
