#pragma once

#include "platform/media/VideoSource.h"

#include <QTimer>

namespace platform::media {

// A camera for tests and machines without one: colour bars over the top two thirds and a white
// square that moves along the bottom third, at the size and rate asked for. A refused variant
// stands for a camera the user did not allow.
class SyntheticVideoSource : public VideoSource
{
    Q_OBJECT
public:
    explicit SyntheticVideoSource(bool refused = false, QObject *parent = nullptr);

    // The picture number `index` of the pattern at `size`.
    static QImage pattern(QSize size, qint64 index);
    // The colours of the bars, left to right.
    static const QList<QRgb> &barColours();

public Q_SLOTS:
    void start(QSize size, double fps) override;
    void stop() override;

protected:
    bool refusedAtStart() const override { return m_refused; }

private:
    void tick();

    bool m_refused;
    QTimer *m_timer = nullptr;
    QSize m_size;
    double m_fps = 15;
    qint64 m_startMs = 0;
    qint64 m_index = 0;
};

} // namespace platform::media
