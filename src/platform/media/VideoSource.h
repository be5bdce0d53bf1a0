#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

namespace platform::media {

// Where a camera's pictures come from: a device, a test pattern, or a device the user refused.
// A source lives on its own thread and is started and stopped there through queued calls.
class VideoSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Access refused: the source never gives a picture.
    virtual bool refused() const { return false; }

public Q_SLOTS:
    virtual void start(QSize size, double fps) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    // A picture and the media clock time it was taken at.
    void frameCaptured(const QImage &picture, qint64 capturedMs);
};

} // namespace platform::media
