#pragma once

#include "platform/media/Camera.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/MediaPublisher.h"
#include "platform/net/NetStream.h"

#include <QObject>
#include <QString>

#include <memory>

// The synthetic camera's colour bars (H.264) published live as `name` over a connection, with a
// key frame every second so that a player who comes late gets a picture soon. Destroying it
// stops publishing and gives the system's devices back.
class SyntheticCameraStream
{
public:
    SyntheticCameraStream(platform::net::NetConnection &connection, const QString &name, int width, int height, int fps)
        : m_stream(&connection)
    {
        platform::media::MediaDevices::setSyntheticDevices({QStringLiteral("Synthetic camera")}, {});
        m_camera = platform::media::MediaDevices::camera(0);
        if (!m_camera)
            return;
        m_camera->setMode(width, height, fps, true);
        m_camera->setKeyFrameInterval(fps);
        QObject::connect(&m_publisher, &platform::media::MediaPublisher::videoTag, &m_stream,
                         &platform::net::NetStream::sendVideo);
        m_publisher.attachCamera(m_camera);
        m_stream.publish(name, QStringLiteral("live"));
        m_publisher.start();
    }
    ~SyntheticCameraStream()
    {
        m_publisher.stop();
        platform::media::MediaDevices::setBackend(platform::media::MediaDevices::Backend::System);
    }
    SyntheticCameraStream(const SyntheticCameraStream &) = delete;
    SyntheticCameraStream &operator=(const SyntheticCameraStream &) = delete;

    bool started() const { return bool(m_camera); }

private:
    std::shared_ptr<platform::media::Camera> m_camera;
    platform::media::MediaPublisher m_publisher;
    platform::net::NetStream m_stream;
};
