#pragma once

#include "vo/VideoLayoutSpec.h"

#include <QList>
#include <QRect>
#include <QSize>

// Where the cells of a layout go for a layout size. The one size rule of every stage and wall
// layout: the cell size from the layout's size (a width or height of 0 keeps the previous cell
// size), then every cell's rectangle from the cell size.
struct VideoLayoutGeometry
{
    // One grid place, in whole pixels. May be 0 or below for a layout smaller than its gaps.
    int videoWidth = 0;
    int videoHeight = 0;
    // What the cells cover: the wall's bordered box (cells, gaps and a 1-pixel border), the
    // stage's grid of cells and gaps (it may stand out of the layout by up to two pixels).
    QSize grid;
    // Cell k's rectangle at index k - 1, relative to the top left of `grid`.
    QList<QRect> cells;

    // `width` x `height` is the layout's own size; `videosTile` the wall's display mode (1
    // stretches the cells, any other value keeps them at 4:3; the stage always stretches).
    static VideoLayoutGeometry compute(const VideoLayoutSpec &spec, double width, double height, double videosTile,
                                       QSize previousCell);

    // A number as a whole pixel count: cut toward zero, wrapped to 32 bits; NaN gives 0.
    static int toInt32(double value);
    // A size from two such numbers, never below 0.
    static QSize wholePixels(double width, double height);
};
