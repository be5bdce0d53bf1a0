#pragma once

#include <QList>
#include <QString>

// The two families of video layouts: the stage of discussion mode and the video wall.
enum class VideoLayoutFamily { Stage, Wall };

// One video layout as a row of a table: how many cells, the grid of places they stand on, the
// square that cell 1 spans at the top left, and the numbers the cell size is worked out from.
// Every stage and wall layout is one row; the grid class, the geometry and the menus read
// nothing else.
//
// Cells stand on a `columns` x `rows` grid of places with 1-pixel gaps. Cell 1 covers `span` x
// `span` places at the top left; the other cells fill the remaining places row by row, left to
// right. The cell size is w = (W - widthInset) / columns and h = (H - heightInset) / rows of the
// layout's own size W x H, cut to whole pixels (the wall keeps 4:3 unless its tile mode is 1).
struct VideoLayoutSpec
{
    VideoLayoutFamily family;
    QString value;          // the room's layout value that names it: "1", "4", "12", ...
    int num;                // cells
    int columns;
    int rows;
    int span;               // places cell 1 covers in each direction; 1 for none
    double widthInset;      // pixels taken from W before it is divided among the columns
    double heightInset;     // pixels taken from H before it is divided among the rows
    int lastRowExtra;       // extra pixels of height of the cells of the bottom row

    bool isWall() const { return family == VideoLayoutFamily::Wall; }

    // Every layout of one family, in menu order.
    static const QList<VideoLayoutSpec> &ofFamily(VideoLayoutFamily family);
    // The layout a room value selects: the one whose value equals it as whole text, else the
    // family's one-cell layout ("" , "06", " 6" and "3" all give the one-cell layout).
    static const VideoLayoutSpec &select(VideoLayoutFamily family, const QString &value);
};
