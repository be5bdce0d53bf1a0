#pragma once

#include <QString>

#include <optional>

namespace platform::net {

// A media-server address: rtmp://host[:port]/app[/instance][?query] (port 1935 by default),
// rtmpt:// (RTMP tunnelled over HTTP, port 80 by default) or rtmfp:// (peer-to-peer, which
// this client does not speak).
struct ConnectionUrl
{
    enum class Scheme { Rtmp, Rtmpt, Rtmfp };

    Scheme scheme = Scheme::Rtmp;
    QString host;
    quint16 port = 1935;
    QString app;        // the path without its leading "/", with the query when there is one
    QString tcUrl;      // the address as the connect command reports it

    // Nothing when the text is not an address of one of the three schemes with a host.
    static std::optional<ConnectionUrl> parse(const QString &text);
};

} // namespace platform::net
