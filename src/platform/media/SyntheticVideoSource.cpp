/*
 * Draws a moving test picture and emits it at the asked rate. start() keeps the size and rate and
 * runs a timer; each tick() turns the media clock time since start into a picture number and emits
 * pattern() for it unless that number has gone out. pattern() depends on its arguments alone, so a
 * number always gives the same picture at a given size.
 */
#include "platform/media/SyntheticVideoSource.h"

#include "platform/media/MediaClock.h"

#include <QPainter>

#include <cmath>

namespace platform::media {

SyntheticVideoSource::SyntheticVideoSource(bool refused, QObject *parent) : VideoSource(parent), m_refused(refused) {}

const QList<QRgb> &SyntheticVideoSource::barColours()
{
    static const QList<QRgb> colours{qRgb(235, 235, 235), qRgb(235, 235, 16), qRgb(16, 235, 235), qRgb(16, 235, 16),
                                     qRgb(235, 16, 235),  qRgb(235, 16, 16),  qRgb(16, 16, 235),  qRgb(16, 16, 16)};
    return colours;
}

QImage SyntheticVideoSource::pattern(QSize size, qint64 index)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(48, 48, 48));
    QPainter painter(&image);
    const QList<QRgb> &colours = barColours();
    const int barsHeight = size.height() * 2 / 3;
    for (int i = 0; i < colours.size(); ++i) {
        // Both edges are computed from the full width, so rounding leaves no gaps: at width 100
        // the first bars span 0..12 and 12..25, and the last ends at 100.
        const int left = size.width() * i / int(colours.size());
        const int right = size.width() * (i + 1) / int(colours.size());
        painter.fillRect(left, 0, right - left, barsHeight, QColor(colours[i]));
    }
    const int side = std::max(2, (size.height() - barsHeight) / 2);
    const int travel = std::max(1, size.width() - side);
    // Four pixels a picture, there and back: at 320x240 the side is 40 and travel 280, so picture
    // 100 gives x 400, drawn at 560 - 400 = 160.
    const int x = int((index * 4) % (2 * travel));
    painter.fillRect(x < travel ? x : 2 * travel - x, barsHeight + (size.height() - barsHeight - side) / 2, side, side,
                     Qt::white);
    return image;
}

void SyntheticVideoSource::start(QSize size, double fps)
{
    m_size = size.isEmpty() ? QSize(320, 240) : size;
    m_fps = fps > 0 && std::isfinite(fps) ? std::min(fps, 60.0) : 15;
    if (m_refused)
        return;
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, &SyntheticVideoSource::tick);
    }
    m_startMs = MediaClock::nowMs();
    m_index = 0;
    // Half a picture period (33 ms at 15 fps), so a due picture is noticed soon.
    m_timer->start(std::max(1, int(std::lround(1000.0 / m_fps / 2))));
    tick();
}

void SyntheticVideoSource::stop()
{
    if (m_timer)
        m_timer->stop();
}

void SyntheticVideoSource::tick()
{
    // Pictures follow the clock, not the timer's count, so the rate holds when ticks are late.
    const qint64 now = MediaClock::nowMs();
    const qint64 due = qint64(std::floor((now - m_startMs) * m_fps / 1000.0));
    if (m_index > due)
        return;
    // Numbers missed by a late tick are skipped: 200 ms after start at 15 fps, picture 3 is due
    // whatever went out before.
    m_index = due + 1;
    Q_EMIT frameCaptured(pattern(m_size, due), now);
}

} // namespace platform::media
