#pragma once

#include "platform/media/LatestPicture.h"
#include "platform/media/StreamPlayer.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>

namespace platform::media {

class Camera;

// Paints the latest picture of a played stream or of the local camera over its whole area.
// Pictures arrive already scaled to the surface's size (the stream's decoding thread or the
// thread that delivers the camera's pictures does it), so painting is a copy; a picture of another size (just
// after a resize) is scaled while painting until the next one comes. Without a picture the
// surface is transparent.
class VideoSurface : public QWidget
{
    Q_OBJECT
public:
    explicit VideoSurface(QWidget *parent = nullptr);
    ~VideoSurface() override;

    void attachStream(StreamPlayer *player);
    void attachCamera(const std::shared_ptr<Camera> &camera);
    // Stops showing the stream or camera; the last picture stays until `clear`.
    void detach();
    void clear();
    // Defined with the complete player type: any source may include this header alone.
    bool hasSource() const;
    StreamPlayer *stream() const;
    std::shared_ptr<Camera> camera() const { return m_camera; }

    // Paints the picture scaled to fit with its shape kept, at the top left, over what lies
    // beneath, rather than stretched over the whole area.
    void setKeepShape(bool on);
    bool keepsShape() const { return m_keepShape; }

    void setSmoothing(bool smooth);
    bool smoothing() const { return m_smooth; }
    // Kept for the views; the decoders always filter block edges.
    void setDeblocking(int level) { m_deblocking = level; }
    int deblocking() const { return m_deblocking; }

    QImage picture() const { return m_picture; }
    int picturesShown() const { return m_pictures; }

    bool isOpaque() const { return testAttribute(Qt::WA_OpaquePaintEvent); }

public Q_SLOTS:
    void showPicture(const QImage &picture);

Q_SIGNALS:
    // The surface covers its whole area with a picture, or stopped doing so: a holder of the
    // surface can stop painting what lies beneath it.
    void opaqueChanged(bool opaque);
    // A new picture came (from the stream, the camera or a caller).
    void pictureShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the capture thread reads to scale camera pictures.
    struct Target
    {
        std::atomic<int> width{0};
        std::atomic<int> height{0};
        std::atomic<bool> smooth{true};
        LatestPicture pending;
    };
    void pushTarget();
    void setOpaque(bool opaque);

    QPointer<StreamPlayer> m_player;
    std::shared_ptr<Camera> m_camera;
    QMetaObject::Connection m_connection;
    std::shared_ptr<Target> m_target = std::make_shared<Target>();
    QImage m_picture;
    bool m_smooth = true;
    bool m_keepShape = false;
    int m_deblocking = 0;
    int m_pictures = 0;
};

} // namespace platform::media
