#pragma once

#include "platform/media/MediaFileWorker.h"
#include "platform/media/MediaPlayback.h"

#include <QThread>

#include <atomic>
#include <memory>

namespace platform::media {

// The media player of the shared-media players: plays the sound and pictures of a file fetched
// over http(s) or of an rtmp/rtmpt stream through FFmpeg, and shows png, jpeg and gif pictures
// fetched over http(s), on a thread of its own, and reports its facts on the thread that owns
// it. Movies (they would run downloaded code) and stream manifests fail as unplayable. A new
// element, a seek or a stop makes every picture still on its way stale: it is never shown.
class MediaFilePlayer : public MediaPlayback
{
    Q_OBJECT
public:
    explicit MediaFilePlayer(QObject *parent = nullptr);
    ~MediaFilePlayer() override;

    void setMediaElement(const std::optional<MediaElement> &element) override;
    std::optional<MediaElement> mediaElement() const override { return m_element; }
    void setAutoPlay(bool on) override { m_autoPlay = on; }
    void setLoop(bool on) override;
    void setMuted(bool on) override;
    void setVolume(double volume) override;
    void setDisplaySize(QSize size) override;

    void play() override;
    void pause() override;
    void seek(double seconds) override;

    QString state() const override { return m_facts.state; }
    bool canPlay() const override { return m_facts.canPlay; }
    bool canSeek() const override { return m_facts.canSeek; }
    bool temporal() const override { return m_facts.temporal; }
    double duration() const override { return m_facts.duration; }
    double currentTime() const override { return m_facts.time; }
    double bytesLoaded() const override { return m_facts.loaded; }
    double bytesTotal() const override { return m_facts.total; }

    // The picture shown now, and how many were handed out since the player was made.
    QImage picture() const { return m_picture; }
    int picturesShown() const { return m_picturesShown; }

private:
    void onFacts(const MediaFacts &facts);
    void takePicture();
    void clearPicture();
    void applyVolume();
    template <typename F> void onWorker(F &&call);

    QThread m_thread;
    MediaFileWorker *m_worker = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    std::shared_ptr<LatestPicture> m_pictures = std::make_shared<LatestPicture>();
    quint64 m_generation = 0;
    QImage m_picture;
    int m_picturesShown = 0;
    QSize m_displaySize;
    std::optional<MediaElement> m_element;
    MediaFacts m_facts;
    bool m_autoPlay = true;
    bool m_muted = false;
    double m_volume = 1;
};

} // namespace platform::media
