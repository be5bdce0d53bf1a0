/*
 * Works out cell rectangles in two stages: first the size of one grid place from the layout's
 * size, then the outer box and every cell from that place size. The second stage needs only the
 * spec and the place size, so a caller can pass a size of 0 with a stored cell size to get the
 * rectangles again without measuring.
 */
#include "video/layout/VideoLayoutGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int VideoLayoutGeometry::toInt32(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double cut = std::trunc(value);
    // fmod keeps the sign, so a negative remainder is lifted by 2^32 before the unsigned cast:
    // 4294967297 gives 1, 2147483648 gives -2147483648.
    const double wrapped = std::fmod(cut, 4294967296.0);
    return int(std::int32_t(std::uint32_t(std::int64_t(wrapped < 0 ? wrapped + 4294967296.0 : wrapped))));
}

QSize VideoLayoutGeometry::wholePixels(double width, double height)
{
    return QSize(std::max(0, toInt32(width)), std::max(0, toInt32(height)));
}

VideoLayoutGeometry VideoLayoutGeometry::compute(const VideoLayoutSpec &spec, double width, double height,
                                                 double videosTile, QSize previousCell)
{
    VideoLayoutGeometry g;
    g.videoWidth = previousCell.width();
    g.videoHeight = previousCell.height();
    if (width != 0 && height != 0) {
        const double w = (width - spec.widthInset) / spec.columns;
        const double h = (height - spec.heightInset) / spec.rows;
        const double k = h * 4 / 3;
        // With w 200 and h 120, k is 160 and a 4:3 wall place becomes 160 x 120; with w 100 and h
        // 120 the width decides and it becomes 100 x 75.
        if (!spec.isWall() || videosTile == 1) {
            g.videoWidth = toInt32(w);
            g.videoHeight = toInt32(h);
        } else if (w > k) {
            // Wider than 4:3: the height decides.
            g.videoWidth = toInt32(k);
            g.videoHeight = toInt32(h);
        } else {
            g.videoWidth = toInt32(w);
            g.videoHeight = toInt32(w * 3 * 0.25);
        }
    }

    const int vw = g.videoWidth;
    const int vh = g.videoHeight;
    const int border = spec.isWall() ? 1 : 0;
    g.grid = QSize(spec.columns * vw + spec.columns - 1 + 2 * border,
                   spec.rows * vh + spec.rows - 1 + spec.lastRowExtra + 2 * border);

    // Cell 1 takes its square at the top left; the others fill the free places row by row.
    QList<bool> taken(spec.columns * spec.rows, false);
    for (int row = 0; row < spec.span; ++row)
        for (int column = 0; column < spec.span; ++column)
            taken[row * spec.columns + column] = true;
    // A spanning cell also covers the gaps inside it: span 2 with vw 100 is 201 wide. Only a cell
    // touching the last row gets lastRowExtra.
    auto placeAt = [&](int row, int column, int span) {
        const bool bottom = row + span == spec.rows;
        return QRect(border + column * (vw + 1), border + row * (vh + 1), span * vw + span - 1,
                     span * vh + span - 1 + (bottom ? spec.lastRowExtra : 0));
    };
    g.cells.append(placeAt(0, 0, spec.span));
    for (int place = 0; place < taken.size() && g.cells.size() < spec.num; ++place)
        if (!taken[place])
            g.cells.append(placeAt(place / spec.columns, place % spec.columns, 1));
    return g;
}
