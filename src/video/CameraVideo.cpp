#include "video/CameraVideo.h"

#include "framework/RoomLogging.h"
#include "model/QvliveModelLocator.h"
#include "platform/media/Camera.h"
#include "platform/media/H264Settings.h"
#include "platform/media/MediaPublisher.h"
#include "platform/binding/Binding.h"
#include "platform/media/Microphone.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"
#include "video/StreamName.h"
#include "vo/User.h"

namespace {

QvliveModelLocator *publisherModel()
{
    return QvliveModelLocator::getInstance();
}

} // namespace

CameraVideo::CameraVideo(QWidget *parent)
    : QWidget(parent), m_engine(std::make_unique<platform::media::MediaPublisher>()),
      m_adaptive([this] { publishStream(); })
{
    setFixedSize(0, 0);
    publisherModel()->taskArray()->append(this);
    // The first publisher stays the room's one.
    if (!LocalVideoPublisher::current())
        LocalVideoPublisher::setCurrent(this);
    platform::binding::bind(publisherModel(), QStringLiteral("currentUser"), this, std::function<void()>([this] {
        m_selfWatch.follow(publisherModel()->currentUser().get());
        followDeviceFlags();
    }));
}

CameraVideo::~CameraVideo()
{
    m_engine->stop();
    if (m_outStream)
        m_outStream->close();
}

double CameraVideo::currentFps() const
{
    return m_fpsForTesting ? m_fpsForTesting() : m_engine->currentFps();
}

bool CameraVideo::deviceUsable(bool present, bool muted, double limitFlag, double publishFlag)
{
    return present && !muted && limitFlag != 1 && publishFlag != 1;
}

void CameraVideo::executeTask()
{
    if (!m_isExecute)
        return;
    ++m_cntExcuteTime;
    if (publisherModel()->publicTaskDelay() * m_cntExcuteTime >= m_delay) {
        m_cntExcuteTime = 0;
        activityStep();
    }
}

void CameraVideo::openLocalDevice(int camIndex, int micIndex)
{
    auto *m = publisherModel();
    m->setOpenDeviceFlag(true);
    if (!m->currentCam())
        m->getCamera(camIndex);
    if (const auto camera = m->currentCam()) {
        if (const auto self = m->currentUser())
            self->setHasCamera(1);
        camera->setLoopback(false);
        if (!m->isSetMode()) {
            m->setIsSetMode(true);
            camera->setMode(videoModeWitdh, videoModeHeigth, videoModeFPS, true);
            camera->setKeyFrameInterval(videoKeyFrame);
        }
        m->setVideoBandwidth(m->getDefaultVideoBandwidth(videoModeWitdh));
        camera->setQuality(m->videoBandwidth(), videoQuality);
    }
    if (!m->currentMic())
        m->getEnhancedMic(micIndex);
    if (m->currentMic()) {
        if (const auto self = m->currentUser())
            self->setHasMic(1);
    }
}

void CameraVideo::updateFlags()
{
    auto *m = publisherModel();
    const auto self = m->currentUser();
    const auto camera = m->currentCam();
    const auto mic = m->currentMic();
    m_message.set(QStringLiteral("hasCamera"),
                  self && deviceUsable(bool(camera), camera && camera->muted(), self->limitVideoFlag(), self->publishVideoFlag()));
    m_message.set(QStringLiteral("hasMic"),
                  self && deviceUsable(bool(mic), mic && mic->muted(), self->limitAudioFlag(), self->publishAudioFlag()));
}

void CameraVideo::publishStream()
{
    auto *m = publisherModel();
    // A device that failed to open, or that appeared later, is looked for again while none is held.
    if (!m->openDeviceFlag() || !m->currentCam() || !m->currentMic())
        openLocalDevice(m->camIndex(), m->micIndex());
    if (!m->currentCam() && !m->currentMic())
        return;
    if (!m_netConnection)
        return;
    if (m_outStream)
        stopPublishStream();
    auto *stream = new platform::net::NetStream(m_netConnection.get(), this);
    m_outStream = stream;
    m_cameraAttached = cameraWanted();
    m_microphoneAttached = microphoneWanted();
    m_engine->attachCamera(m_cameraAttached ? m->currentCam() : nullptr);
    if (m->currentMic())
        m->currentMic()->setLoopBack(false);
    m_engine->attachMicrophone(m_microphoneAttached ? m->currentMic() : nullptr);
    updateFlags();
    m->setLocalMicActivityLevel(0);
    if (const auto settings = m->h264Settings())
        m_engine->setH264Profile(settings->profile, settings->level);
    connect(stream, &platform::net::NetStream::netStatus, this, &CameraVideo::outStreamStatusHandler);
    connect(m_engine.get(), &platform::media::MediaPublisher::videoTag, stream, &platform::net::NetStream::sendVideo);
    connect(m_engine.get(), &platform::media::MediaPublisher::audioTag, stream, &platform::net::NetStream::sendAudio);
    if (!m_user)
        return;     // a created but unpublished stream; the next publish closes it
    qCDebug(lcRoomVideo).noquote() << "publishing" << StreamName::of(m->webName(), m_user->id(), m_user->videoID())
                                   << "camera" << m_cameraAttached << "microphone" << m_microphoneAttached;
    stream->publish(StreamName::of(m->webName(), m_user->id(), m_user->videoID()), QStringLiteral("live"));
    m_engine->start();
    m_adaptive.publishStarted();
    m_oddEven = 0;
    m_isExecute = true;
}

bool CameraVideo::cameraWanted() const
{
    auto *m = publisherModel();
    const auto self = m->currentUser();
    return showVideo && m->currentCam() && self && self->limitVideoFlag() == 0 && self->publishVideoFlag() == 0;
}

// A muted or presenter-muted participant sends no sound at all, not only a flag saying so.
bool CameraVideo::microphoneWanted() const
{
    auto *m = publisherModel();
    const auto self = m->currentUser();
    return m->currentMic() && self && self->limitAudioFlag() == 0 && self->publishAudioFlag() == 0;
}

// Not every pause publishes the stream again (on the wall nobody does): a paused camera or
// microphone sends nothing from now on, whatever the server relays, and a camera that comes back
// starts its pictures with a key frame, so that players need not wait for the encoder's next one.
void CameraVideo::followDeviceFlags()
{
    if (!m_outStream || !m_engine->isRunning())
        return;
    auto *m = publisherModel();
    if (cameraWanted() != m_cameraAttached) {
        m_cameraAttached = !m_cameraAttached;
        m_engine->attachCamera(m_cameraAttached ? m->currentCam() : nullptr);
    }
    if (microphoneWanted() != m_microphoneAttached) {
        m_microphoneAttached = !m_microphoneAttached;
        m_engine->attachMicrophone(m_microphoneAttached ? m->currentMic() : nullptr);
    }
    updateFlags();
}

void CameraVideo::followDeviceSwitch()
{
    qCDebug(lcRoomVideo).noquote() << "own switch: stream" << bool(m_outStream) << "running" << m_engine->isRunning()
                                   << "camera wanted" << cameraWanted() << "attached" << m_cameraAttached;
    // The flags' watch has already moved the devices in or out of a running stream.
    if (m_outStream && m_engine->isRunning())
        followDeviceFlags();
    else
        publishStream();
}

// A lost connection takes the stream's id with it (the stream goes idle), and the connection
// object that comes back is the same one: only an id the server gave since counts.
bool CameraVideo::publishesOnConnection() const
{
    return m_outStream && m_outStream->isPublishing() && m_outStream->streamId() != 0;
}

bool CameraVideo::connectionOpen() const
{
    return m_netConnection && m_netConnection->isConnected();
}

void CameraVideo::stopPublishStream()
{
    m_isExecute = false;
    cancelRepublish();
    publisherModel()->stopRePublishVideoStream();
    if (!m_outStream)
        return;
    m_engine->stop();
    m_engine->attachCamera(nullptr);
    m_engine->attachMicrophone(nullptr);
    m_engine->disconnect(m_outStream);
    m_outStream->disconnect(this);
    m_outStream->close();
    m_outStream->deleteLater();
    m_outStream = nullptr;
    m_cameraAttached = m_microphoneAttached = false;
}

void CameraVideo::activityStep()
{
    auto *m = publisherModel();
    updateFlags();
    // A microphone switched off by the participant or the room reads 0, in her own cell and in
    // every player: its level would tell everyone she is heard.
    const auto mic = m->currentMic();
    const bool heard = mic && m_message.get(QStringLiteral("hasMic")).toBool();
    m->setLocalMicActivityLevel(heard ? mic->activityLevel() * 0.5 : 0);
    if (!m_outStream || !m_user)
        return;
    m_message.set(QStringLiteral("micActivityLevel"), m->localMicActivityLevel());
    m_outStream->send(QStringLiteral("@setDataFrame"), platform::Value(QStringLiteral("onMetaData")), m_message);
    m_oddEven = m_oddEven == 0 ? 1 : 0;
    if (m_oddEven == 1)
        return;
    if (currentFps() > 0 && m->vsa() == 1 && m->currentCam())
        m_adaptive.check(currentFps());
}

void CameraVideo::outStreamStatusHandler(const platform::Value &info)
{
    const QString code = info.get(QStringLiteral("code")).toString();
    auto *m = publisherModel();
    if (code == QLatin1String("NetStream.Publish.Start")) {
        m->setRePublishVideoStreamOk(true);
        m->stopRePublishVideoStream();
    } else if (code == QLatin1String("NetStream.Publish.BadName")) {
        m->setRePublishVideoStreamOk(false);
        stopPublishStream();
        // Held, so that a stop of the stream or the leaving of the room drops the retry.
        waitThen(8000, [this] { rePublishVideoStream(); });
    }
}

void CameraVideo::rePublishVideoStream()
{
    QPointer<CameraVideo> self(this);
    publisherModel()->startRePublishVideoStream([self] {
        if (self)
            self->publishStreamFun();
    });
}

void CameraVideo::publishStreamFun()
{
    auto *m = publisherModel();
    if (!m->rePublishVideoStreamOk() && m->checkNeedPublishMySelf())
        publishStream();
}
