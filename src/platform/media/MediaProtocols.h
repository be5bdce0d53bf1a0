#pragma once

#include <QString>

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
};

} // namespace platform::media
