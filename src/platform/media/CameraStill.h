#pragma once

#include <QImage>
#include <QMetaObject>
#include <QObject>

#include <memory>

namespace platform::media {

class Camera;

// The latest picture a camera delivered, whole and at the size it was captured, for taking a
// still photo. The capture thread leaves each picture in a mailbox and nothing is posted per
// picture; the UI thread reads the newest when it takes the photo. It only listens: the camera
// captures while someone else (a preview, a publisher) uses it.
class CameraStill : public QObject
{
public:
    explicit CameraStill(QObject *parent = nullptr);
    ~CameraStill() override;

    // Listens to `camera` from now on (none: stops); the pictures of an earlier one are gone.
    void follow(const std::shared_ptr<Camera> &camera);
    // The newest picture since follow(); null before the first.
    QImage latest() const;

private:
    struct Mailbox;
    std::shared_ptr<Mailbox> m_mailbox;
    QMetaObject::Connection m_connection;
};

} // namespace platform::media
