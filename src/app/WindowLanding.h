#pragma once

#include <QList>
#include <QRect>

// Where a window lands whole when the screens change under it (a monitor unplugged, a screen
// made smaller): on the screen that holds the largest part of it, or the primary one where none
// holds any, and inside that screen's free part, moved as little as it can be and made smaller
// only where it is larger than that part.
class WindowLanding
{
public:
    // The free part of the screen a window with that frame belongs on; `areas` are the screens'
    // free parts, the primary screen's first. Empty without screens.
    static QRect targetArea(const QRect &frame, const QList<QRect> &areas);
    // The frame moved (and made smaller where it must be) to lie whole inside `area`; the frame
    // itself where it does already.
    static QRect landed(const QRect &frame, const QRect &area);
};
