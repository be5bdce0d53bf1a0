#pragma once

#include "framework/LocalVideoPublisher.h"
#include "model/QvliveModelTypes.h"
#include "model/TaskObject.h"
#include "platform/net/NetStream.h"
#include "platform/value/Value.h"
#include "video/AdaptiveSender.h"
#include "viewkit/RecordWatch.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform::media {
class MediaPublisher;
}

// The one publisher of the client: opens the local camera and microphone and publishes them as
// the participant's live stream, sends the microphone level into the stream every 500 ms, lets
// the adaptive sender adjust the camera every second, and republishes by itself after the server
// refused the stream's name. A camera or microphone that the signed-in user pauses (or that is
// limited) while the stream runs leaves the stream at once and comes back into it, the camera with
// a key frame: a switch never publishes the stream again, so the other medium goes on. Shows nothing (the room view holds it at 0 x 0). It is the room's
// `LocalVideoPublisher` while it exists.
class CameraVideo : public QWidget, public TaskObject, public LocalVideoPublisher
{
    Q_OBJECT
public:
    explicit CameraVideo(QWidget *parent = nullptr);
    ~CameraVideo() override;

    qvlive::UserPtr user() const { return m_user; }
    void setUser(const qvlive::UserPtr &user) { m_user = user; }
    qvlive::NetConnectionPtr netConnection() const { return m_netConnection; }
    void setNetConnection(const qvlive::NetConnectionPtr &connection) { m_netConnection = connection; }
    int videoModeWitdh = 320;
    int videoModeHeigth = 240;
    int videoModeFPS = 15;
    int videoKeyFrame = 30;
    int videoQuality = 90;
    bool showVideo = true;
    QString peerID;
    // Kept for the room view; the publisher reads none of them.
    int videoBandwidth = 0;
    QString screenCapURL;
    bool cameraToolTip = true;

    void publishStream() override;
    void stopPublishStream() override;
    void followDeviceSwitch() override;
    bool publishesOnConnection() const override;
    bool connectionOpen() const override;
    void openLocalDevice(int camIndex, int micIndex);
    void executeTask() override;
    void rePublishVideoStream();
    void publishStreamFun();
    void outStreamStatusHandler(const platform::Value &info);

    platform::net::NetStream *outStream() const { return m_outStream; }
    platform::media::MediaPublisher *engine() const { return m_engine.get(); }
    const platform::Value &levelMessage() const { return m_message; }
    AdaptiveSender &adaptiveSender() { return m_adaptive; }
    bool isExecute() const { return m_isExecute; }
    bool cameraAttached() const { return m_cameraAttached; }
    bool microphoneAttached() const { return m_microphoneAttached; }
    // Frames per second the stream sends now (the engine's count unless a test sets one).
    double currentFps() const;
    void setFpsForTesting(std::function<double()> fps) { m_fpsForTesting = std::move(fps); }

private:
    void activityStep();
    void updateFlags();
    bool cameraWanted() const;
    bool microphoneWanted() const;
    void followDeviceFlags();
    static bool deviceUsable(bool present, bool muted, double limitFlag, double publishFlag);

    qvlive::UserPtr m_user;
    qvlive::NetConnectionPtr m_netConnection;
    QPointer<platform::net::NetStream> m_outStream;
    std::unique_ptr<platform::media::MediaPublisher> m_engine;
    platform::Value m_message = platform::Value::object();
    bool m_isExecute = false;
    int m_cntExcuteTime = 0;
    int m_delay = 500;
    int m_oddEven = 0;
    bool m_cameraAttached = false;
    bool m_microphoneAttached = false;
    AdaptiveSender m_adaptive;
    std::function<double()> m_fpsForTesting;
    RecordWatch m_selfWatch{this,
                            {QStringLiteral("publishVideoFlag"), QStringLiteral("limitVideoFlag"),
                             QStringLiteral("publishAudioFlag"), QStringLiteral("limitAudioFlag")},
                            [this](const QString &) { followDeviceFlags(); }};
};
