#pragma once

#include <QColor>
#include <QImage>

// How a picture looks on a control the user cannot use: grey, and no darker than the control's
// disabled caption, so that icon and caption read as one disabled control. The picture's
// lightness is kept between the caption's ink (where the picture is black) and white, and its
// transparency as it is.
//
// A light picture drawn over a video (white with a dark rim) would stay white that way and
// still look usable: `ofLight` keeps its lightness between black and the ink instead, so that
// its symbol turns the caption's grey and its rim stays dark.
class DisabledPicture
{
public:
    static QImage of(const QImage &picture, const QColor &disabledInk);
    static QImage ofLight(const QImage &picture, const QColor &disabledInk);
};
