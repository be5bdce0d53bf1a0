/*
 * Forwards open() to one program-wide callback, which a later setOpener replaces.
 */
#include "video/CellPickers.h"

namespace CellPickers {

namespace {

std::function<void(Kind)> &opener()
{
    static std::function<void(Kind)> installed;
    return installed;
}

} // namespace

void setOpener(std::function<void(Kind)> open)
{
    opener() = std::move(open);
}

void open(Kind kind)
{
    // Calling an empty std::function would throw.
    if (opener())
        opener()(kind);
}

} // namespace CellPickers
