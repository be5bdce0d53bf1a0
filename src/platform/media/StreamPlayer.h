#pragma once

#include "platform/media/RepaintPacer.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <memory>

namespace platform::media {

class PlayWorker;

// The engine under one played stream: feed it the stream's FLV bodies as they come and it
// buffers, decodes and plays them on a media thread, and hands the pictures, already scaled to
// the surface's size, back on the user-interface thread through `pictureReady`. Sound goes to
// the loudspeaker at the stream's volume.
class StreamPlayer : public QObject
{
    Q_OBJECT
public:
    explicit StreamPlayer(QObject *parent = nullptr);
    ~StreamPlayer() override;

    void pushVideo(quint32 timestampMs, const QByteArray &body);
    void pushAudio(quint32 timestampMs, const QByteArray &body);

    // Seconds of media held back before playout, so that late bodies still play in time.
    void setBufferTime(double seconds);
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Bodies of a kind switched off are dropped before they are decoded.
    void receiveAudio(bool on) { m_audioOn = on; }
    void receiveVideo(bool on) { m_videoOn = on; }
    void setVolume(double volume);
    double volume() const { return m_volume; }
    // The size the pictures are wanted at, and whether scaling smooths them.
    void setTargetSize(QSize size, bool smooth);
    // A new stream: forget buffered media and decoder state.
    void reset();

    QImage lastPicture() const { return m_lastPicture; }
    int picturesShown() const { return m_pictures; }
    qint64 soundFramesPlayed() const;
    bool videoFailed() const { return m_videoFailed; }

Q_SIGNALS:
    void pictureReady(const QImage &picture);
    // The stream's video cannot be decoded; sound and the connection go on.
    void videoFailedChanged();

private:
    void takePicture();

    PlayWorker *m_worker;
    std::shared_ptr<RepaintPacer::Feed> m_feed;
    bool m_paused = false;
    bool m_audioOn = true;
    bool m_videoOn = true;
    double m_volume = 1;
    QImage m_lastPicture;
    int m_pictures = 0;
    bool m_videoFailed = false;
    quint64 m_generation = 0;
};

} // namespace platform::media
