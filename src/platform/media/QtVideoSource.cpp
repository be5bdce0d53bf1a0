/*
 * Runs a camera and delivers its frames as converted pictures. The camera feeds a video sink,
 * whose frames are stamped and submitted to a converter living on a media thread, and the
 * converter's result leaves directly as this source's own signal. Camera and session are created
 * at the first start and kept for later ones.
 */
#include "platform/media/QtVideoSource.h"

#include "platform/media/MediaClock.h"
#include "platform/media/MediaThreads.h"
#include "platform/media/VideoFrameConverter.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>
#include <limits>

namespace platform::media {

QtVideoSource::QtVideoSource(const QCameraDevice &device, QObject *parent)
    : VideoSource(parent), m_device(device), m_sink(new QVideoSink(this)), m_converter(new VideoFrameConverter)
{
    // The converter is created without a parent because Qt refuses to move an object that has one;
    // the destructor therefore has to dispose of it.
    m_converter->moveToThread(MediaThreads::next());
    // Both run off this thread: the sink's frames are handed over where they come from, and
    // the pictures leave from the converter's thread.
    connect(m_sink, &QVideoSink::videoFrameChanged, m_converter, [converter = m_converter](const QVideoFrame &frame) {
        converter->submit(frame, MediaClock::nowMs());
    }, Qt::DirectConnection);
    connect(m_converter, &VideoFrameConverter::converted, this, &VideoSource::frameCaptured, Qt::DirectConnection);
}

QtVideoSource::~QtVideoSource()
{
    // Both links are cut before the converter goes: the sink is a child and outlives this body,
    // and the converter must not signal through a source being destroyed.
    m_sink->disconnect(m_converter);
    m_converter->disconnect(this);
    MediaThreads::drain(m_converter);
    MediaThreads::dispose(m_converter);
}

QObject *QtVideoSource::deliveringObject()
{
    // Pictures are emitted on the converter's thread, not on this object's.
    return m_converter;
}

void QtVideoSource::start(QSize size, double fps)
{
    if (!m_camera) {
        m_camera = new QCamera(m_device, this);
        m_session = new QMediaCaptureSession(this);
        m_session->setCamera(m_camera);
        m_session->setVideoSink(m_sink);
        connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error) {
            if (error != QCamera::NoError)
                markUnavailable();
        });
    }
    if (!m_camera->isAvailable()) {
        markUnavailable();
        return;
    }
    // The size asked for wins over the rate: nearest area first, then nearest rate.
    QCameraFormat best;
    double bestScore = std::numeric_limits<double>::max();
    for (const QCameraFormat &format : m_device.videoFormats()) {
        const QSize resolution = format.resolution();
        const double areaGap = std::abs(double(resolution.width()) * resolution.height() - double(size.width()) * size.height());
        const double rateGap = std::abs(format.maxFrameRate() - fps);
        // One pixel of area outweighs any rate gap below 1000. Asked for 1280x720 at 30, the same
        // size at 60 scores 30, while 640x480 at 30 scores 614400000. Only the area counts, not
        // the shape, and on a tie the first format listed stays.
        const double score = areaGap * 1000 + rateGap;
        if (score < bestScore) {
            bestScore = score;
            best = format;
        }
    }
    // With no formats listed, the camera keeps the format it has.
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
