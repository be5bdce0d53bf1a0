#include "vo/VideoLayoutSpec.h"

namespace {

using F = VideoLayoutFamily;

// family, value, cells, columns, rows, span, width inset, height inset, last-row extra.
// The stage divides its whole size (its six-cell grid takes one pixel from the height and gives
// it to the bottom row); the wall takes its border and gaps off first (C + 1, R + 1).
const QList<VideoLayoutSpec> kStageLayouts{
    {F::Stage, QStringLiteral("1"), 1, 1, 1, 1, 0, 0, 0},
    {F::Stage, QStringLiteral("4"), 4, 2, 2, 1, 0, 0, 0},
    {F::Stage, QStringLiteral("6"), 6, 3, 3, 2, 0, 1, 1},
    {F::Stage, QStringLiteral("9"), 9, 3, 3, 1, 0, 0, 0},
};

const QList<VideoLayoutSpec> kWallLayouts{
    {F::Wall, QStringLiteral("1"), 1, 1, 1, 1, 2, 2, 0},
    {F::Wall, QStringLiteral("2"), 2, 2, 1, 1, 3, 2, 0},
    {F::Wall, QStringLiteral("4"), 4, 2, 2, 1, 3, 3, 0},
    {F::Wall, QStringLiteral("6"), 6, 3, 3, 2, 4, 4, 0},
    {F::Wall, QStringLiteral("8"), 8, 4, 4, 3, 5, 5, 0},
    {F::Wall, QStringLiteral("9"), 9, 3, 3, 1, 4, 4, 0},
    {F::Wall, QStringLiteral("12"), 12, 5, 3, 2, 6, 4, 0},
    {F::Wall, QStringLiteral("15"), 15, 5, 3, 1, 6, 4, 0},
    {F::Wall, QStringLiteral("16"), 16, 4, 4, 1, 5, 5, 0},
    {F::Wall, QStringLiteral("25"), 25, 5, 5, 1, 6, 6, 0},
};

} // namespace

const QList<VideoLayoutSpec> &VideoLayoutSpec::ofFamily(VideoLayoutFamily family)
{
    return family == VideoLayoutFamily::Stage ? kStageLayouts : kWallLayouts;
}

const VideoLayoutSpec &VideoLayoutSpec::select(VideoLayoutFamily family, const QString &value)
{
    const QList<VideoLayoutSpec> &layouts = VideoLayoutSpec::ofFamily(family);
    for (const VideoLayoutSpec &spec : layouts)
        if (spec.value == value)
            return spec;
    return layouts.first();
}
