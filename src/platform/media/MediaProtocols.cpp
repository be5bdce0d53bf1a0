#include "platform/media/MediaProtocols.h"

#include <QUrl>

extern "C" {
#include <libavutil/dict.h>
}

namespace platform::media {

namespace {

QString schemeOf(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && !parsed.host().isEmpty() ? parsed.scheme().toLower() : QString();
}

} // namespace

bool MediaProtocols::isDownloadUrl(const QString &url)
{
    const QString scheme = schemeOf(url);
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool MediaProtocols::isStreamUrl(const QString &url)
{
    const QString scheme = schemeOf(url);
    return scheme == QLatin1String("rtmp") || scheme == QLatin1String("rtmpt");
}

AVDictionary *MediaProtocols::openOptions(const char *protocols, int timeoutSeconds)
{
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", protocols, 0);
    av_dict_set(&options, "rw_timeout", QByteArray::number(qint64(timeoutSeconds) * 1000000).constData(), 0);
    return options;
}

} // namespace platform::media
