#pragma once

#include "platform/media/SyntheticVideoSource.h"

#include <QImage>

#include <cstdlib>

namespace mediatest {

// Whether the picture shows the synthetic camera's colour bars: the middle of each bar, in
// the upper part of the picture, within `tolerance` per channel (lossy coding shifts colours).
inline bool showsColourBars(const QImage &picture, int tolerance = 40)
{
    if (picture.isNull())
        return false;
    const auto &colours = platform::media::SyntheticVideoSource::barColours();
    const int y = picture.height() / 3;
    for (int i = 0; i < colours.size(); ++i) {
        const int x = picture.width() * (2 * i + 1) / (2 * int(colours.size()));
        const QRgb got = picture.pixel(x, y);
        const QRgb want = colours[i];
        if (std::abs(qRed(got) - qRed(want)) > tolerance || std::abs(qGreen(got) - qGreen(want)) > tolerance
            || std::abs(qBlue(got) - qBlue(want)) > tolerance)
            return false;
    }
    return true;
}

} // namespace mediatest
