#pragma once

#include "platform/value/Value.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct AVDictionary;

namespace platform::media {

// The network protocols the media player may open, and nothing else: no local files, no
// pipes, no other scheme a shared address could name. FFmpeg checks every protocol a nested
// open asks for against the list it was given.
class MediaProtocols
{
public:
    // Progressive files: http and https (and the transports under them).
    static const char *downloadProtocols() { return "http,https,tcp,tls"; }
    // Live and recorded streams: RTMP, and RTMP tunnelled over HTTP.
    static const char *streamProtocols() { return "rtmp,rtmpt,tcp,http"; }

    static bool isDownloadUrl(const QString &url);
    static bool isStreamUrl(const QString &url);

    // Open options with the allow-list and a read time-out; the caller frees the dictionary.
    static AVDictionary *openOptions(const char *protocols, int timeoutSeconds);

    // Connect arguments in FFmpeg's RTMP notation for extra connect data ("rtmp_conn"): nulls,
    // Booleans, numbers, texts and objects of them. None when one cannot be written there: an
    // array or another kind, a text or a field name with a space (the notation's separator) or
    // a field name with a colon.
    static std::optional<QByteArray> rtmpConnectData(const QList<platform::Value> &arguments);
};

} // namespace platform::media
