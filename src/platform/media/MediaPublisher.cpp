#include "platform/media/MediaPublisher.h"

#include "platform/device/Clock.h"
#include "platform/media/Camera.h"
#include "platform/media/MediaClock.h"
#include "platform/media/MediaThreads.h"
#include "platform/media/Microphone.h"
#include "platform/media/PublishWorker.h"

#include <QLoggingCategory>

#include <utility>

// The first picture a camera sends into the stream, quiet unless the logging rules ask for it
// (QT_LOGGING_RULES="platform.media.publish.debug=true").
Q_LOGGING_CATEGORY(lcPublish, "platform.media.publish", QtWarningMsg)

namespace platform::media {

MediaPublisher::MediaPublisher(QObject *parent)
    : QObject(parent), m_pictureWorker(new PublishWorker), m_soundWorker(new PublishWorker)
{
    m_pictureWorker->moveToThread(MediaThreads::next());
    m_soundWorker->moveToThread(MediaThreads::sound());
    for (PublishWorker *worker : {m_pictureWorker, m_soundWorker})
        connect(worker, &PublishWorker::encoded, this, &MediaPublisher::onEncoded, Qt::QueuedConnection);
}

MediaPublisher::~MediaPublisher()
{
    attachCamera(nullptr);
    attachMicrophone(nullptr);
    MediaThreads::dispose(m_pictureWorker);
    MediaThreads::dispose(m_soundWorker);
}

void MediaPublisher::attachCamera(const std::shared_ptr<Camera> &camera)
{
    if (camera == m_camera)
        return;
    if (m_camera) {
        disconnect(m_cameraFrames);
        disconnect(m_cameraSettings);
        m_camera->drain();
        if (m_running) {
            m_camera->release();
            // Queued after the camera's last picture: the stream says that the camera left, so
            // that the server does not show a player that starts now a picture from before.
            QMetaObject::invokeMethod(m_pictureWorker, [worker = m_pictureWorker] { worker->endVideo(); },
                                      Qt::QueuedConnection);
        }
    }
    m_camera = camera;
    m_firstPictureTold = false;
    qCDebug(lcPublish) << (m_camera ? "camera into the stream" : "camera out of the stream") << "running" << m_running;
    if (!m_camera)
        return;
    PublishWorker *worker = m_pictureWorker;
    // A camera that comes into a running stream starts its pictures with the sequence header and
    // a key frame, queued before its first picture: a player that joins on it, or that the server
    // held back while there was none, shows it at once instead of waiting for the encoder's
    // next key frame.
    if (m_running)
        QMetaObject::invokeMethod(worker, [worker] { worker->restartVideo(); }, Qt::QueuedConnection);
    // Runs on the capture thread: queue the picture unless the encoder is still busy.
    m_cameraFrames = connect(m_camera.get(), &Camera::frameCaptured, worker,
                             [worker](const QImage &picture, qint64 capturedMs) {
                                 if (!worker->acceptPicture())
                                     return;
                                 QMetaObject::invokeMethod(worker, [worker, picture, capturedMs] {
                                     worker->encodePicture(picture, capturedMs);
                                 }, Qt::QueuedConnection);
                             }, Qt::DirectConnection);
    m_cameraSettings = connect(m_camera.get(), &Camera::settingsChanged, this, &MediaPublisher::pushVideoSettings);
    pushVideoSettings();
    if (m_running)
        m_camera->acquire();
}

void MediaPublisher::attachMicrophone(const std::shared_ptr<Microphone> &microphone)
{
    if (microphone == m_microphone)
        return;
    if (m_microphone) {
        disconnect(m_microphoneSamples);
        disconnect(m_microphoneSettings);
        if (m_running)
            m_microphone->release();
    }
    m_microphone = microphone;
    if (!m_microphone)
        return;
    m_microphoneSamples = connect(m_microphone.get(), &Microphone::samplesProcessed, m_soundWorker,
                                  &PublishWorker::encodeSamples, Qt::QueuedConnection);
    m_microphoneSettings = connect(m_microphone.get(), &Microphone::settingsChanged, this,
                                   &MediaPublisher::pushAudioSettings);
    pushAudioSettings();
    if (m_running)
        m_microphone->acquire();
}

void MediaPublisher::setH264Profile(const QString &profile, const QString &level)
{
    m_profile = profile;
    m_level = level;
    pushVideoSettings();
}

void MediaPublisher::pushVideoSettings()
{
    if (!m_camera)
        return;
    VideoEncoderSettings settings = m_camera->encoderSettings();
    settings.profile = m_profile;
    settings.level = m_level;
    QMetaObject::invokeMethod(m_pictureWorker, [worker = m_pictureWorker, settings] {
        worker->configureVideo(settings);
    }, Qt::QueuedConnection);
}

void MediaPublisher::pushAudioSettings()
{
    if (!m_microphone)
        return;
    const AudioEncoder::Settings settings = m_microphone->encoderSettings();
    QMetaObject::invokeMethod(m_soundWorker, [worker = m_soundWorker, settings] { worker->configureAudio(settings); },
                              Qt::QueuedConnection);
}

void MediaPublisher::start()
{
    if (m_running)
        return;
    m_running = true;
    m_pictureTimes.clear();
    const qint64 startMs = MediaClock::nowMs();
    const quint64 run = ++m_run;
    for (PublishWorker *worker : {m_pictureWorker, m_soundWorker})
        QMetaObject::invokeMethod(worker, [worker, startMs, run] { worker->begin(startMs, run); }, Qt::QueuedConnection);
    if (m_camera)
        m_camera->acquire();
    if (m_microphone)
        m_microphone->acquire();
}

void MediaPublisher::stop()
{
    if (!m_running)
        return;
    m_running = false;
    for (PublishWorker *worker : {m_pictureWorker, m_soundWorker})
        QMetaObject::invokeMethod(worker, [worker] { worker->end(); }, Qt::QueuedConnection);
    if (m_camera)
        m_camera->release();
    if (m_microphone)
        m_microphone->release();
}

void MediaPublisher::onEncoded(quint64 run, bool video, quint32 timestampMs, const QByteArray &body, bool picture)
{
    // Tags of a stopped run, still on their way when the next run started, stay behind.
    if (!m_running || run != m_run)
        return;
    if (video) {
        ++m_videoTags;
        if (picture)
            m_pictureTimes.push_back(device::Clock::instance().monotonicMs());
        if (picture && !std::exchange(m_firstPictureTold, true))
            qCDebug(lcPublish) << "first picture sent at" << timestampMs << "ms of the stream";
        Q_EMIT videoTag(timestampMs, body);
    } else {
        ++m_audioTags;
        Q_EMIT audioTag(timestampMs, body);
    }
}

double MediaPublisher::currentFps() const
{
    const qint64 now = device::Clock::instance().monotonicMs();
    while (!m_pictureTimes.empty() && m_pictureTimes.front() <= now - 1000)
        m_pictureTimes.pop_front();
    return double(m_pictureTimes.size());
}

} // namespace platform::media
