#include "platform/media/MediaFileWorker.h"

#include "platform/media/AudioOutput.h"
#include "platform/media/MediaClock.h"
#include "platform/media/PictureScaler.h"
#include "platform/media/ProgressiveDownload.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace platform::media {

namespace {

constexpr int kTickMs = 40;
// A media with pictures is looked at more often, so each picture shows close to its time.
constexpr int kPictureTickMs = 10;
// Sound kept queued at the loudspeaker while playing; pictures decoded this far ahead without it.
constexpr int kAheadMs = 500;
// Bytes that must have arrived past the reading position before a slice is decoded, so that
// decoding never waits on the network while the loudspeaker runs dry.
constexpr qint64 kReadAheadBytes = 32 * 1024;
// Packets decoded per tick at most: a slow machine still answers commands between slices.
constexpr int kPacketsPerTick = 200;
// Decoded pictures waiting for their time at most: a second of them at 30 a second, and no
// more memory than a few full-screen pictures take.
constexpr size_t kMaxPending = 32;
constexpr qint64 kMaxPendingBytes = qint64(48) << 20;

// The still-picture formats a shared address may name; no other reader sees outside bytes.
bool isStillFormat(const QByteArray &format)
{
    return format == "png" || format == "jpeg" || format == "jpg" || format == "gif";
}

} // namespace

MediaFileWorker::MediaFileWorker(std::shared_ptr<LatestPicture> pictures, QObject *parent)
    : QObject(parent), m_timer(this), m_pictures(std::move(pictures))
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &MediaFileWorker::tick);
}

MediaFileWorker::~MediaFileWorker()
{
    close();
}

void MediaFileWorker::open(const MediaElement &element, const std::shared_ptr<std::atomic_bool> &cancel, bool autoPlay,
                           const QByteArray &connectData, quint64 generation)
{
    close();
    m_generation = generation;
    if (!m_output)
        m_output = new AudioOutput(this);
    m_facts = MediaFacts{};
    m_facts.state = QStringLiteral("loading");
    report();

    if (element.kind == MediaElement::Kind::Image) {
        // Downloaded whole while the ticks report its bytes, then decoded once.
        m_image = true;
        m_download = std::make_unique<ProgressiveDownload>(element.url, cancel);
        m_download->start();
        m_timer.start();
        return;
    }
    m_decoder = std::make_unique<MediaFileDecoder>(cancel);
    m_decoder->setPictureBox(m_box);
    bool opened = false;
    if (element.stream) {
        opened = m_decoder->openStream(element.url, connectData);
    } else {
        m_download = std::make_unique<ProgressiveDownload>(element.url, cancel);
        m_download->start();
        m_timer.start();   // byte counts move while the header is read
        opened = m_decoder->open(*m_download);
    }
    if (*cancel)
        return;
    if (!opened) {
        fail(m_download && !m_download->error().isEmpty() ? m_download->error() : m_decoder->error());
        return;
    }
    const double duration = m_decoder->duration();
    m_facts.duration = std::isfinite(duration) ? duration : 0;
    m_facts.temporal = !element.live && std::isfinite(duration);
    m_facts.canSeek = m_decoder->canSeek();
    m_facts.canPlay = true;
    m_facts.state = QStringLiteral("ready");
    m_writtenUntil = 0;
    m_steadyFrom = 0;
    m_steadySince = -1;
    // The first picture shows at once, also when the media waits for a play.
    m_primePicture = m_decoder->hasPictures();
    m_primeFrom = -1;
    m_timer.setInterval(m_decoder->hasPictures() ? kPictureTickMs : kTickMs);
    m_timer.start();
    if (autoPlay)
        play();
    report();
}

void MediaFileWorker::close()
{
    m_timer.stop();
    m_timer.setInterval(kTickMs);
    m_playing = false;
    m_ended = false;
    m_atEnd = false;
    m_image = false;
    m_still = QImage();
    m_primePicture = false;
    m_pending.clear();
    m_pictures->take();
    if (m_output)
        m_output->clear();
    m_decoder.reset();
    if (m_download)
        m_download->abort();
    m_download.reset();
    m_facts = MediaFacts{};
    report();
}

void MediaFileWorker::play()
{
    if (!m_facts.canPlay)
        return;
    if (m_atEnd && m_facts.canSeek)
        restart(0);
    m_playing = true;
    m_output->setPaused(false);
    if (m_steadySince < 0)
        m_steadySince = MediaClock::nowMs();
    m_facts.state = QStringLiteral("playing");
    report();
}

void MediaFileWorker::pause()
{
    if (!m_facts.canPlay)
        return;
    m_steadyFrom = clock();
    m_steadySince = -1;
    m_playing = false;
    m_output->setPaused(true);
    m_facts.state = QStringLiteral("paused");
    report();
}

void MediaFileWorker::seek(double seconds, quint64 generation)
{
    if (!m_facts.canSeek || !m_decoder)
        return;
    m_generation = generation;
    restart(seconds);
    report();
}

void MediaFileWorker::restart(double seconds)
{
    const double target = std::clamp(seconds, 0.0, m_facts.duration);
    if (!m_decoder->seek(target))
        return;
    m_output->clear();
    m_writtenUntil = target;
    m_facts.time = target;
    m_ended = false;
    m_atEnd = false;
    // Pictures of the old place are not shown any more; the new place shows its first at once.
    m_pending.clear();
    m_pictures->take();
    m_primePicture = m_decoder->hasPictures();
    m_primeFrom = target;
    m_steadyFrom = target;
    if (m_steadySince >= 0)
        m_steadySince = MediaClock::nowMs();
}

void MediaFileWorker::setVolume(double volume)
{
    if (!m_output)
        m_output = new AudioOutput(this);
    m_output->setVolume(std::clamp(volume, 0.0, 1.0));
}

void MediaFileWorker::setPictureBox(QSize box)
{
    if (box == m_box)
        return;
    m_box = box;
    if (m_decoder)
        m_decoder->setPictureBox(box);
    if (!m_still.isNull())
        show(m_still);
}

int MediaFileWorker::queuedMs() const
{
    return m_output ? m_output->queuedMs() : 0;
}

bool MediaFileWorker::hasSound() const
{
    return m_decoder && m_decoder->hasSound();
}

double MediaFileWorker::clock() const
{
    if (hasSound())
        return std::max(0.0, m_writtenUntil - queuedMs() / 1000.0);
    return m_steadyFrom + (m_steadySince < 0 ? 0.0 : double(MediaClock::nowMs() - m_steadySince) / 1000.0);
}

void MediaFileWorker::holdClock(std::optional<double> at)
{
    m_steadyFrom = at.value_or(clock());
    if (m_steadySince >= 0)
        m_steadySince = MediaClock::nowMs();
}

void MediaFileWorker::tick()
{
    if (m_download) {
        m_facts.loaded = double(m_download->loaded());
        m_facts.total = double(std::max<qint64>(0, m_download->total()));
    }
    if (m_image) {
        if (m_download->finished() || m_download->loaded() > kMaxImageBytes)
            finishImage();
        report();
        return;
    }
    if (m_decoder && (m_playing || m_primePicture))
        feed();
    if (m_decoder && m_facts.canPlay)
        m_facts.time = clock();
    // The time first: a picture shown is never ahead of the time reported before it.
    report();
    if (m_decoder && m_playing)
        showDue(m_facts.time);
}

bool MediaFileWorker::pendingFull() const
{
    qint64 bytes = 0;
    for (const MediaFileDecoder::Picture &picture : m_pending)
        bytes += picture.image.sizeInBytes();
    return m_pending.size() >= kMaxPending || bytes >= kMaxPendingBytes;
}

bool MediaFileWorker::wantsMore() const
{
    if (m_ended || pendingFull())
        return false;
    if (hasSound())
        return queuedMs() < kAheadMs;
    return m_pending.empty() || m_pending.back().seconds < clock() + kAheadMs / 1000.0;
}

void MediaFileWorker::feed()
{
    // Pictures far ahead of a sound that ran dry would hold decoding up for good: the oldest
    // goes, so the sound that comes after them can be reached.
    if (!m_pending.empty() && pendingFull() && hasSound() && queuedMs() == 0)
        m_pending.pop_front();
    for (int packets = 0; packets < kPacketsPerTick && (m_primePicture || wantsMore()); ++packets) {
        if (m_download && !m_download->hasAhead(m_decoder->bytePosition(), kReadAheadBytes)) {
            if (m_playing && (hasSound() ? queuedMs() == 0 : m_pending.empty())) {
                m_facts.state = QStringLiteral("buffering");
                holdClock();
            }
            return;
        }
        MediaFileDecoder::Pcm pcm;
        MediaFileDecoder::Picture picture;
        switch (m_decoder->next(pcm, picture)) {
        case MediaFileDecoder::Step::Sound:
            m_output->write(pcm.samples);
            m_writtenUntil = pcm.endSeconds();
            if (m_playing)
                m_facts.state = QStringLiteral("playing");
            break;
        case MediaFileDecoder::Step::Picture:
            if (m_primePicture) {
                // After a seek the decoder starts at a key picture before the place asked for:
                // the pictures up to it are decoded, not shown.
                if (picture.seconds + 0.001 < m_primeFrom)
                    break;
                m_primePicture = false;
                // Without sound the media's time starts at its first picture (a stream's
                // pictures carry the stream's time).
                if (!hasSound())
                    holdClock(picture.seconds);
                show(picture.image);
            } else {
                m_pending.push_back(std::move(picture));
            }
            if (m_playing)
                m_facts.state = QStringLiteral("playing");
            break;
        case MediaFileDecoder::Step::Nothing:
            break;
        case MediaFileDecoder::Step::End:
            m_primePicture = false;
            // Sound alone loops without a gap; pictures play out to the last before looping.
            if (m_loop && m_facts.canSeek && m_playing && !m_decoder->hasPictures() && m_decoder->seek(0)) {
                m_writtenUntil = 0;
                break;
            }
            m_ended = true;
            break;
        case MediaFileDecoder::Step::Failed:
            fail(m_download && !m_download->error().isEmpty() ? m_download->error() : m_decoder->error());
            return;
        }
    }
    if (m_playing && m_ended && queuedMs() == 0 && (hasSound() || m_pending.empty())) {
        if (!m_pending.empty())
            show(m_pending.back().image);
        m_pending.clear();
        if (m_loop && m_facts.canSeek) {
            restart(0);
            return;
        }
        m_steadyFrom = clock();
        m_steadySince = -1;
        m_playing = false;
        m_atEnd = true;
        m_facts.state = QStringLiteral("ready");
    }
}

void MediaFileWorker::showDue(double now)
{
    QImage due;
    // Of the pictures due now only the newest shows: the others are late.
    while (!m_pending.empty() && m_pending.front().seconds <= now) {
        due = std::move(m_pending.front().image);
        m_pending.pop_front();
    }
    if (!due.isNull())
        show(std::move(due));
}

void MediaFileWorker::show(QImage image)
{
    if (m_image && !m_box.isEmpty() && PictureScaler::withinLimits(m_box))
        image = image.scaled(m_box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (m_pictures->put({std::move(image), 0, -1, m_generation}))
        Q_EMIT pictureReady();
}

void MediaFileWorker::finishImage()
{
    m_timer.stop();
    if (m_download->loaded() > kMaxImageBytes) {
        m_download->abort();
        fail(QStringLiteral("the picture file is too large"));
        return;
    }
    if (!m_download->error().isEmpty()) {
        fail(m_download->error());
        return;
    }
    QByteArray bytes;
    bytes.resize(m_download->loaded());
    qint64 at = 0;
    while (at < bytes.size()) {
        const int got = m_download->read(at, reinterpret_cast<uint8_t *>(bytes.data()) + at,
                                         int(std::min<qint64>(bytes.size() - at, 1 << 20)));
        if (got <= 0)
            break;
        at += got;
    }
    bytes.truncate(at);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!isStillFormat(reader.format())) {
        fail(QStringLiteral("not a png, jpeg or gif picture"));
        return;
    }
    // The size from the header decides before any pixel memory is taken.
    if (!PictureScaler::withinLimits(reader.size())) {
        fail(QStringLiteral("the picture is too large"));
        return;
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        fail(reader.errorString());
        return;
    }
    m_still = std::move(picture);
    m_facts.state = QStringLiteral("ready");
    report();       // the facts first: a picture shown means the picture's media is ready
    show(m_still);
}

void MediaFileWorker::fail(const QString &detail)
{
    m_playing = false;
    m_facts.state = QStringLiteral("playbackError");
    m_facts.canPlay = false;
    m_facts.canSeek = false;
    report();
    Q_EMIT failed(detail);
}

void MediaFileWorker::report()
{
    if (m_facts == m_reported)
        return;
    m_reported = m_facts;
    Q_EMIT factsChanged(m_facts);
}

} // namespace platform::media
