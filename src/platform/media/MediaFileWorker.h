#pragma once

#include "platform/media/MediaPlayback.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

namespace platform::media {

class AudioOutput;
class MediaFileDecoder;
class ProgressiveDownload;

// What the media file player reports, gathered on its worker thread.
struct MediaFacts {
    QString state = QStringLiteral("uninitialized");
    bool canPlay = false;
    bool canSeek = false;
    bool temporal = false;
    double duration = 0;
    double time = 0;
    double loaded = 0;
    double total = 0;
    bool operator==(const MediaFacts &) const = default;
};

// The media file player's worker, on a thread of its own: downloads the file ahead, decodes its
// sound in short slices and keeps the loudspeaker fed about half a second ahead; reports its
// facts whenever they change. Opening and reading may wait on the network; the player sets the
// media's cancel flag to end such a wait from its own thread.
class MediaFileWorker : public QObject
{
    Q_OBJECT
public:
    explicit MediaFileWorker(QObject *parent = nullptr);
    ~MediaFileWorker() override;

    // `connectData`: a stream connection's extra connect arguments, in FFmpeg's notation.
    void open(const platform::media::MediaElement &element, const std::shared_ptr<std::atomic_bool> &cancel, bool autoPlay,
              const QByteArray &connectData = QByteArray());
    void close();
    void play();
    void pause();
    void seek(double seconds);
    void setLoop(bool on) { m_loop = on; }
    void setVolume(double volume);

Q_SIGNALS:
    void factsChanged(const platform::media::MediaFacts &facts);
    void failed(const QString &detail);

private:
    void tick();
    void feed();
    void report();
    void fail(const QString &detail);
    int queuedMs() const;

    QTimer m_timer;
    AudioOutput *m_output = nullptr;
    std::unique_ptr<ProgressiveDownload> m_download;
    std::unique_ptr<MediaFileDecoder> m_decoder;
    MediaFacts m_facts;
    MediaFacts m_reported;
    bool m_playing = false;
    bool m_loop = false;
    bool m_ended = false;
    double m_writtenUntil = 0;
};

} // namespace platform::media

Q_DECLARE_METATYPE(platform::media::MediaFacts)
