#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QVideoFrame>

#include <optional>

namespace platform::media {

// Frames of a Qt video sink made into pictures on a media thread: a frame is handed over as it
// comes (one still waiting is replaced by the newer one) and mapping, conversion to 32-bit RGB
// and the copy run on the converter's own thread, never on the thread that owns the capture
// session.
class VideoFrameConverter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Any thread.
    void submit(const QVideoFrame &frame, qint64 capturedMs);

Q_SIGNALS:
    // On the converter's thread.
    void converted(const QImage &picture, qint64 capturedMs);

private:
    void convertWaiting();

    QMutex m_mutex;
    std::optional<std::pair<QVideoFrame, qint64>> m_waiting;
};

} // namespace platform::media
