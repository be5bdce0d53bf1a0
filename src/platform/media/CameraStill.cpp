#include "platform/media/CameraStill.h"

#include "platform/media/Camera.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform::media {

struct CameraStill::Mailbox
{
    mutable QMutex mutex;
    QImage picture;
};

CameraStill::CameraStill(QObject *parent) : QObject(parent), m_mailbox(std::make_shared<Mailbox>()) {}

CameraStill::~CameraStill()
{
    disconnect(m_connection);
}

void CameraStill::follow(const std::shared_ptr<Camera> &camera)
{
    disconnect(m_connection);
    // A fresh mailbox: a picture of the previous camera still on its way lands in the old one.
    m_mailbox = std::make_shared<Mailbox>();
    if (!camera)
        return;
    m_connection = connect(camera.get(), &Camera::frameCaptured, this,
                           [mailbox = m_mailbox](const QImage &picture, qint64) {
                               const QMutexLocker lock(&mailbox->mutex);
                               mailbox->picture = picture;       // shared, not copied
                           }, Qt::DirectConnection);
}

QImage CameraStill::latest() const
{
    const QMutexLocker lock(&m_mailbox->mutex);
    return m_mailbox->picture;
}

} // namespace platform::media
