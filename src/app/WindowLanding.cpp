/*
 * Picks the area that overlaps a frame most, then shrinks and shifts a frame to fit an area.
 */
#include "app/WindowLanding.h"

#include <algorithm>

QRect WindowLanding::targetArea(const QRect &frame, const QList<QRect> &areas)
{
    QRect best = areas.value(0);
    qint64 bestShare = 0;
    for (const QRect &area : areas) {
        const QRect common = area.intersected(frame);
        const qint64 share = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // Strictly greater: a tie keeps the earlier area, and no overlap keeps the first.
        if (share > bestShare) {
            best = area;
            bestShare = share;
        }
    }
    return best;
}

QRect WindowLanding::landed(const QRect &frame, const QRect &area)
{
    if (area.isEmpty() || area.contains(frame))
        return frame;
    const QSize size = frame.size().boundedTo(area.size());
    // Bounding the size first keeps clamp's limits in order. Area 0 to 999, frame x 900, width
    // 300: x becomes 700.
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}
