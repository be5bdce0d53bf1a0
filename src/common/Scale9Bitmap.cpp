/*
 * Stretches an image by drawing the whole source up to nine times, each time with its own scale
 * and offset and clipped to one target cell. The factory checks the grid first and builds a bitmap
 * only if it fits; the size, grid and display setters then render again at once, unless the lock
 * is held. Locking, changing several values and unlocking therefore costs a single render.
 */
#include "common/Scale9Bitmap.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {
QString num(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
} // namespace

std::unique_ptr<Scale9Bitmap> Scale9Bitmap::create(const QImage &source, QRectF grid, QString *error)
{
    const double sw = source.width();
    const double sh = source.height();
    // A grid given only by its corner gets a centre piece that leaves equal columns and rows.
    if (!(grid.width() > 0))
        grid.setWidth(sw - 2 * grid.x());
    // For a source 30 high with y 10 the centre becomes 10 high; with y 20 it becomes -10 and is
    // rejected below. The negated test also catches NaN.
    if (!(grid.height() > 0))
        grid.setHeight(sh - 2 * grid.y());
    const double L = grid.x(), T = grid.y(), GW = grid.width(), GH = grid.height();
    QString reason;
    if (sw < GW + L)
        reason = QStringLiteral("Grid width exceeds bitmapdata width (%1 < left[%2] + width[%3])").arg(num(sw), num(L), num(GW));
    else if (sh < GH + T)
        reason = QStringLiteral("Grid height exceeds bitmapdata height (%1 < top[%2] + height[%3])").arg(num(sh), num(T), num(GH));
    else if (!(GW > 0))
        reason = QStringLiteral("Grid width must be greater than zero (width: %1)").arg(num(GW));
    else if (!(GH > 0))
        reason = QStringLiteral("Grid height must be greater than zero (height: %1)").arg(num(GH));
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<Scale9Bitmap>(new Scale9Bitmap(source, grid));
}

Scale9Bitmap::Scale9Bitmap(const QImage &source, const QRectF &grid)
    : m_source(source.convertToFormat(QImage::Format_ARGB32_Premultiplied)), m_grid(grid)
{
    m_rightColWidth = m_source.width() - (grid.x() + grid.width());
    m_bottomRowHeight = m_source.height() - (grid.y() + grid.height());
    m_width = m_source.width();
    m_height = m_source.height();
    // The lock holds back the renders of the two setters; unlocking makes the first one.
    setLocked(true);
    setWidth(m_source.width());
    setHeight(m_source.height());
    setLocked(false);
}

// NaN and anything below 1 become 1, so the result image has no empty side; 2.5 rounds to 3.
double Scale9Bitmap::wholeSize(double value)
{
    if (std::isnan(value))
        value = 0;
    if (value < 1)
        value = 1;
    return std::round(value);
}

void Scale9Bitmap::setWidth(double value)
{
    m_width = wholeSize(value);
    changed();
}

void Scale9Bitmap::setHeight(double value)
{
    m_height = wholeSize(value);
    changed();
}

void Scale9Bitmap::setScale9Grid(const QRectF &grid)
{
    m_grid = grid;
    changed();
}

// The lock is a flag, not a counter: one unlock ends any number of locks, and it renders even if
// nothing changed.
void Scale9Bitmap::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    m_locked = locked;
    if (!locked)
        render();
}

void Scale9Bitmap::setShowGrid(bool show)
{
    m_showGrid = show;
    changed();
}

void Scale9Bitmap::render()
{
    const double W = m_width, H = m_height;
    const double L = m_grid.x(), T = m_grid.y(), GW = m_grid.width(), GH = m_grid.height();
    const double R = m_rightColWidth, B = m_bottomRowHeight;
    // Along x, with a source of 30 cut 10, 10, 10 and a target of 50: the centre is 30 wide, its
    // scale 3 and its offset tX2 -20, so source x 10 stays at 10 and 20 lands on 40. The right
    // column starts at tX3 40, shifted by 20.
    const double tW = W - L - R, tH = H - T - B;
    const double tWScale = tW / GW, tHScale = tH / GH;
    const double tX1 = GW * tWScale, tY1 = GH * tHScale;
    const double tX2 = L - L * tWScale, tY2 = T - T * tHScale;
    const double tX3 = L + GW + (tW - GW), tY3 = T + GH + (tH - GH);

    QImage out(int(W), int(H), QImage::Format_ARGB32_Premultiplied);
    out.fill(0);
    struct Piece { double sx, sy, dx, dy; QRectF clip; };
    const Piece pieces[] = {
        {1, 1, 0, 0, QRectF(0, 0, L, T)},
        {tWScale, 1, tX2, 0, QRectF(L, 0, tX1, T)},
        {1, 1, tW - GW, 0, QRectF(tX3, 0, R, T)},
        {1, tHScale, 0, tY2, QRectF(0, T, L, tY1)},
        {tWScale, tHScale, tX2, tY2, QRectF(L, T, tX1, tY1)},
        {1, tHScale, tW - GW, tY2, QRectF(tX3, T, R, tY1)},
        {1, 1, 0, tH - GH, QRectF(0, tY3, L, B)},
        {tWScale, 1, tX2, tH - GH, QRectF(L, tY3, tX1, B)},
        {1, 1, tW - GW, tH - GH, QRectF(tX3, tY3, R, B)},
    };
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (const Piece &piece : pieces) {
            // A target smaller than the fixed columns or rows leaves pieces with no area;
            // they are skipped instead of being drawn mirrored.
            if (!(piece.clip.width() > 0) || !(piece.clip.height() > 0) || !(piece.sx > 0) || !(piece.sy > 0))
                continue;
            p.save();
            // The clip is set before the transform so that it is read in target coordinates;
            // restoring clears both for the next piece.
            p.setClipRect(piece.clip);
            p.setTransform(QTransform(piece.sx, 0, 0, piece.sy, piece.dx, piece.dy));
            p.drawImage(QPointF(0, 0), m_source);
            p.restore();
        }
        if (m_showGrid) {
            p.setPen(QPen(QColor(0x00FF00), 1));
            p.drawLine(QPointF(0, T), QPointF(W, T));
            p.drawLine(QPointF(0, tY3), QPointF(W, tY3));
            p.drawLine(QPointF(L, 0), QPointF(L, H));
            p.drawLine(QPointF(tX3, 0), QPointF(tX3, H));
        }
    }
    m_result = out;
    ++m_renders;
}
