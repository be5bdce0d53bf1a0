#pragma once

#include <QUrl>

namespace platform::http {

// Addresses from outside are opened or fetched only over the web's own schemes: http and https.
inline bool isWebUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace platform::http
