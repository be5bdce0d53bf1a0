#pragma once

#include <QColor>
#include <QImage>

// How a picture looks on a control the user cannot use: grey, and no darker than the control's
// disabled caption, so that icon and caption read as one disabled control. The picture's
// lightness is kept between the caption's ink (where the picture is black) and white, and its
// transparency as it is.
class DisabledPicture
{
public:
    static QImage of(const QImage &picture, const QColor &disabledInk);
};
