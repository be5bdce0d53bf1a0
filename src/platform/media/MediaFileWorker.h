#pragma once

#include "platform/media/LatestPicture.h"
#include "platform/media/MediaFileDecoder.h"
#include "platform/media/MediaPlayback.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>

namespace platform::media {

class AudioOutput;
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

// The media file player's worker, on a thread of its own: downloads the file ahead, decodes it
// in short slices, keeps the loudspeaker fed about half a second ahead and shows each picture
// when its time comes on the sound's clock (on a steady clock when the media has no sound);
// reports its facts whenever they change. A still picture is downloaded whole, then decoded
// once. Pictures go to the player's thread through a one-picture mailbox, tagged with the
// generation of the media or seek they belong to, so a late one is known as stale there.
// Opening and reading may wait on the network; the player sets the media's cancel flag to end
// such a wait from its own thread.
class MediaFileWorker : public QObject
{
    Q_OBJECT
public:
    // Encoded pictures at most for a still picture; a larger file fails.
    static constexpr qint64 kMaxImageBytes = qint64(32) << 20;

    explicit MediaFileWorker(std::shared_ptr<LatestPicture> pictures, QObject *parent = nullptr);
    ~MediaFileWorker() override;

    // `connectData`: a stream connection's extra connect arguments, in FFmpeg's notation.
    // `generation` tags the pictures of this media.
    void open(const platform::media::MediaElement &element, const std::shared_ptr<std::atomic_bool> &cancel, bool autoPlay,
              const QByteArray &connectData = QByteArray(), quint64 generation = 0);
    void close();
    void play();
    void pause();
    // From here on pictures carry `generation`; the first one of the new place shows at once,
    // also while paused.
    void seek(double seconds, quint64 generation);
    void setLoop(bool on) { m_loop = on; }
    void setVolume(double volume);
    // The box pictures are scaled to fit.
    void setPictureBox(QSize box);

Q_SIGNALS:
    void factsChanged(const platform::media::MediaFacts &facts);
    void failed(const QString &detail);
    // A picture waits in the mailbox (posted only when it was empty).
    void pictureReady();

private:
    void tick();
    void feed();
    bool wantsMore() const;
    bool pendingFull() const;
    // Shows the newest of the pictures due at `now`; the older ones are late and go.
    void showDue(double now);
    void show(QImage image);
    void restart(double seconds);
    void finishImage();
    void report();
    void fail(const QString &detail);
    int queuedMs() const;
    bool hasSound() const;
    // Where the media is: what the loudspeaker plays, or the steady clock without sound.
    double clock() const;
    // Sets the steady clock to `at` (where it stands now by default); a running clock goes on
    // from there.
    void holdClock(std::optional<double> at = std::nullopt);

    QTimer m_timer;
    AudioOutput *m_output = nullptr;
    std::unique_ptr<ProgressiveDownload> m_download;
    std::unique_ptr<MediaFileDecoder> m_decoder;
    std::shared_ptr<LatestPicture> m_pictures;
    std::deque<MediaFileDecoder::Picture> m_pending;
    quint64 m_generation = 0;
    QSize m_box;
    bool m_image = false;
    QImage m_still;
    bool m_primePicture = false;
    double m_primeFrom = -1;    // the earliest picture time the first picture may have
    MediaFacts m_facts;
    MediaFacts m_reported;
    bool m_playing = false;
    bool m_loop = false;
    bool m_ended = false;       // the decoder reached the media's end
    bool m_atEnd = false;       // and playing did too: a play starts over
    double m_writtenUntil = 0;
    // The steady clock: where it stood when last set, and since when it runs (-1: held).
    double m_steadyFrom = 0;
    qint64 m_steadySince = -1;
};

} // namespace platform::media

Q_DECLARE_METATYPE(platform::media::MediaFacts)
