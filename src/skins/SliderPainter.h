#pragma once

#include <QRect>
#include <QRectF>

#include <optional>

class QPainter;

// Draws the rounded rectangles of the slider part skins: a solid fill and, where given, a solid
// outline with round caps and joints. An outline weight of 0 is a one-pixel hairline; the
// outline lies inside the rectangle so that the button shows all of it.
class SliderPainter
{
public:
    struct Outline {
        uint colour = 0;
        int weight = 0;
    };

    // The rectangle `inset` pixels inside `bounds` on every side.
    static QRectF insetRect(const QRect &bounds, int inset);
    static void roundRect(QPainter &painter, const QRect &bounds, int inset, int radius, uint fill,
                          std::optional<Outline> outline);
};
