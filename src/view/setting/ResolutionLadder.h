#pragma once

#include <QSize>
#include <QString>

#include <array>

// The capture sizes a participant picks from in the media settings, by their row in the
// resolution menu. Any other row gives 320 x 240.
namespace ResolutionLadder {

inline constexpr std::array<QSize, 8> kRows{{
    {160, 120}, {176, 144}, {320, 240}, {352, 288}, {640, 480}, {800, 600}, {1280, 720}, {1920, 1080},
}};

inline QSize at(int row)
{
    return row >= 0 && row < int(kRows.size()) ? kRows[row] : QSize(320, 240);
}

// "320*240": how the settings window and the menu write a size.
inline QString text(int width, int height)
{
    return QString::number(width) + QLatin1Char('*') + QString::number(height);
}

} // namespace ResolutionLadder
