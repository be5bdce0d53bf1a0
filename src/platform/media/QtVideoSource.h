#pragma once

#include "platform/media/VideoSource.h"

#include <QCameraDevice>

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

namespace platform::media {

class VideoFrameConverter;

// A camera of the system through Qt Multimedia: the capture format nearest to the mode asked
// for (size first, then rate), pictures through a video sink. Qt's capture session belongs to
// the user-interface thread, so this source stays there, but the sink's frames go straight to
// a converter on a media thread, which makes the pictures and delivers them from there. A
// camera that is missing, held by another program or fails marks the source unavailable.
class QtVideoSource : public VideoSource
{
    Q_OBJECT
public:
    explicit QtVideoSource(const QCameraDevice &device, QObject *parent = nullptr);
    ~QtVideoSource() override;

    QObject *deliveringObject() override;
    // Where the capture session puts its frames.
    QVideoSink *videoSink() const { return m_sink; }

public Q_SLOTS:
    void start(QSize size, double fps) override;
    void stop() override;

private:
    QCameraDevice m_device;
    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    QVideoSink *m_sink;
    VideoFrameConverter *m_converter;
};

} // namespace platform::media
