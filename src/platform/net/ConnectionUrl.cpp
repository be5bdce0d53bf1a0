/*
 * Splits a connection address into scheme, host, port, application and tcUrl, or gives nothing
 * when the address is invalid, has no host or uses another scheme.
 */
#include "platform/net/ConnectionUrl.h"

#include <QUrl>

namespace platform::net {

std::optional<ConnectionUrl> ConnectionUrl::parse(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    ConnectionUrl result;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("rtmp")) {
        result.scheme = Scheme::Rtmp;
        result.port = 1935;
    } else if (scheme == QLatin1String("rtmpt")) {
        result.scheme = Scheme::Rtmpt;
        result.port = 80;
    } else if (scheme == QLatin1String("rtmfp")) {
        result.scheme = Scheme::Rtmfp;
        result.port = 1935;
    } else {
        return std::nullopt;
    }
    // Without a port in the address this is -1 and the scheme's default stays; an explicit port 0
    // is refused.
    const int port = url.port(-1);
    if (port == 0)
        return std::nullopt;
    if (port > 0)
        result.port = quint16(port);
    result.host = url.host();
    QString path = url.path(QUrl::FullyEncoded);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    result.app = path;
    if (url.hasQuery())
        result.app += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    result.tcUrl = url.toString(QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    return result;
}

} // namespace platform::net
