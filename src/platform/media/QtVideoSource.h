#pragma once

#include "platform/media/VideoSource.h"

#include <QCameraDevice>

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

namespace platform::media {

// A camera of the system through Qt Multimedia: the capture format nearest to the mode asked
// for (size first, then rate), pictures through a video sink. Qt's capture session belongs to
// the user-interface thread, so this source stays there; the sink's pictures are copied out
// as they come.
class QtVideoSource : public VideoSource
{
    Q_OBJECT
public:
    explicit QtVideoSource(const QCameraDevice &device, QObject *parent = nullptr);
    ~QtVideoSource() override;

public Q_SLOTS:
    void start(QSize size, double fps) override;
    void stop() override;

private:
    QCameraDevice m_device;
    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    QVideoSink *m_sink = nullptr;
};

} // namespace platform::media
