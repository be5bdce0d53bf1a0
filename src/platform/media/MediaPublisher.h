#pragma once

#include "platform/media/AudioEncoder.h"
#include "platform/media/VideoEncoderSettings.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

namespace platform::media {

class Camera;
class Microphone;
class PublishWorker;

// The sending side of a published stream: takes a camera and a microphone, encodes their
// pictures on a media thread and their sound on the sound thread (so that encoding or decoding
// pictures never holds up the microphone) with the camera's and the microphone's settings and
// hands FLV bodies back on the user-interface thread through `videoTag` and `audioTag`
// (stamped from 0 at `start`). The owner sends them into its stream. A camera setting that
// changes re-opens the video encoder, which starts again with a sequence header; so does a
// camera attached while the stream runs. A camera taken out of the running stream ends its
// pictures with an AVC end of sequence (a video tag, not a picture for `currentFps`).
class MediaPublisher : public QObject
{
    Q_OBJECT
public:
    explicit MediaPublisher(QObject *parent = nullptr);
    ~MediaPublisher() override;

    void attachCamera(const std::shared_ptr<Camera> &camera);
    void attachMicrophone(const std::shared_ptr<Microphone> &microphone);
    std::shared_ptr<Camera> camera() const { return m_camera; }
    std::shared_ptr<Microphone> microphone() const { return m_microphone; }
    // H.264 profile and level by the encoder's names.
    void setH264Profile(const QString &profile, const QString &level);

    void start();
    void stop();
    bool isRunning() const { return m_running; }

    // Video pictures sent over the last second.
    double currentFps() const;
    int videoTagsSent() const { return m_videoTags; }
    int audioTagsSent() const { return m_audioTags; }

Q_SIGNALS:
    void videoTag(quint32 timestampMs, const QByteArray &body);
    void audioTag(quint32 timestampMs, const QByteArray &body);

private:
    void onEncoded(quint64 run, bool video, quint32 timestampMs, const QByteArray &body, bool picture);
    void pushVideoSettings();
    void pushAudioSettings();

    PublishWorker *m_pictureWorker;
    PublishWorker *m_soundWorker;
    std::shared_ptr<Camera> m_camera;
    std::shared_ptr<Microphone> m_microphone;
    QMetaObject::Connection m_cameraFrames;
    QMetaObject::Connection m_cameraSettings;
    QMetaObject::Connection m_microphoneSamples;
    QMetaObject::Connection m_microphoneSettings;
    QString m_profile = QStringLiteral("baseline");
    QString m_level = QStringLiteral("2.2");
    bool m_running = false;
    quint64 m_run = 0;
    int m_videoTags = 0;
    bool m_firstPictureTold = false;    // since the camera came into the stream (logging only)
    int m_audioTags = 0;
    mutable std::deque<qint64> m_pictureTimes;
};

} // namespace platform::media
