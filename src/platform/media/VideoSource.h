#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>

namespace platform::media {

// Where a camera's pictures come from: a device, a test pattern, or a device the user refused.
// A source lives on its own thread and is started and stopped there through queued calls.
class VideoSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Access refused, or the device failed or is held by another program: no picture comes.
    // Any thread.
    bool refused() const { return refusedAtStart() || m_unavailable.load(); }
    // The object on whose thread pictures are delivered.
    virtual QObject *deliveringObject() { return this; }

public Q_SLOTS:
    virtual void start(QSize size, double fps) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    // A picture and the media clock time it was taken at.
    void frameCaptured(const QImage &picture, qint64 capturedMs);

protected:
    virtual bool refusedAtStart() const { return false; }
    void markUnavailable() { m_unavailable = true; }

private:
    std::atomic<bool> m_unavailable{false};
};

} // namespace platform::media
