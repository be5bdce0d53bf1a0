#pragma once

#include "platform/media/VideoEncoderSettings.h"

#include <QImage>
#include <QObject>
#include <QPointer>

namespace platform::media {

class VideoSource;

// One camera as the product sees it: its name and position in the device list, its capture
// mode, quality and key-frame interval (what the encoder of a stream that takes it uses), and
// whether the user refused it. Capture runs while at least one user (a stream or a video
// surface) holds it. Lives on the user-interface thread; pictures arrive from the source's
// thread through `frameCaptured`.
class Camera : public QObject
{
    Q_OBJECT
public:
    // Takes `source`, which already lives on the thread it should capture on.
    Camera(const QString &name, int index, VideoSource *source, QObject *parent = nullptr);
    ~Camera() override;

    QString name() const { return m_name; }
    int index() const { return m_index; }
    // Access refused by the user: no pictures ever come.
    bool muted() const;

    // The capture mode; `favorArea` keeps the size when the device cannot give both.
    void setMode(int width, int height, double fps, bool favorArea = true);
    int width() const { return m_settings.width; }
    int height() const { return m_settings.height; }
    double fps() const { return m_settings.fps; }
    // Bandwidth in bytes per second (0: as the picture quality needs) and quality 0..100.
    void setQuality(int bandwidth, int quality);
    int bandwidth() const { return m_settings.bandwidth; }
    int quality() const { return m_settings.quality; }
    void setKeyFrameInterval(int frames);
    int keyFrameInterval() const { return m_settings.keyFrameInterval; }
    // Whether the local picture shows the encoded quality; the local picture here always
    // shows the camera as captured, so this is only kept.
    void setLoopback(bool compress) { m_loopback = compress; }
    bool loopback() const { return m_loopback; }

    VideoEncoderSettings encoderSettings() const { return m_settings; }

    // Users of the pictures; capture starts with the first and stops after the last.
    void acquire();
    void release();
    bool isCapturing() const { return m_users > 0; }
    // Returns once no picture callback of the capture thread is still running (after a
    // listener disconnected).
    void drain();

Q_SIGNALS:
    void frameCaptured(const QImage &picture, qint64 capturedMs);
    void settingsChanged();

private:
    void restartCapture();

    QString m_name;
    int m_index;
    QPointer<VideoSource> m_source;
    VideoEncoderSettings m_settings;
    bool m_loopback = false;
    int m_users = 0;
};

} // namespace platform::media
