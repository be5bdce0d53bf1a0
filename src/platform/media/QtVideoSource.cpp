#include "platform/media/QtVideoSource.h"

#include "platform/media/MediaClock.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>
#include <limits>

namespace platform::media {

QtVideoSource::QtVideoSource(const QCameraDevice &device, QObject *parent) : VideoSource(parent), m_device(device) {}

QtVideoSource::~QtVideoSource() = default;

void QtVideoSource::start(QSize size, double fps)
{
    if (!m_camera) {
        m_camera = new QCamera(m_device, this);
        m_session = new QMediaCaptureSession(this);
        m_sink = new QVideoSink(this);
        m_session->setCamera(m_camera);
        m_session->setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            QImage picture = frame.toImage();
            if (!picture.isNull())
                Q_EMIT frameCaptured(picture.convertToFormat(QImage::Format_RGB32), MediaClock::nowMs());
        });
    }
    // The size asked for wins over the rate: nearest area first, then nearest rate.
    QCameraFormat best;
    double bestScore = std::numeric_limits<double>::max();
    for (const QCameraFormat &format : m_device.videoFormats()) {
        const QSize resolution = format.resolution();
        const double areaGap = std::abs(double(resolution.width()) * resolution.height() - double(size.width()) * size.height());
        const double rateGap = std::abs(format.maxFrameRate() - fps);
        const double score = areaGap * 1000 + rateGap;
        if (score < bestScore) {
            bestScore = score;
            best = format;
        }
    }
    if (!best.isNull())
        m_camera->setCameraFormat(best);
    m_camera->start();
}

void QtVideoSource::stop()
{
    if (m_camera)
        m_camera->stop();
}

} // namespace platform::media
