/*
 * Turns a tool code into a new drawing tool. Both public methods look the code up in one table, so
 * hasTool and create agree on which codes have a tool. A tool comes without a layer and needs init
 * before it can draw.
 */
#include "whiteboard/DrawToolFactory.h"

#include "whiteboard/impl/ArrowDrawImpl.h"
#include "whiteboard/impl/EclipseDrawImpl.h"
#include "whiteboard/impl/EraserDrawImpl.h"
#include "whiteboard/impl/LineDrawImpl.h"
#include "whiteboard/impl/PenDrawImpl.h"
#include "whiteboard/impl/RectangDrawImpl.h"
#include "whiteboard/impl/RubberDrawImpl.h"
#include "whiteboard/impl/TextDrawImpl.h"

#include <functional>
#include <utility>

namespace {

template <typename Tool>
std::unique_ptr<IDraw> makeTool()
{
    return std::make_unique<Tool>();
}

using ToolMaker = std::unique_ptr<IDraw> (*)();

// A new tool needs its include and one row here; nothing else in the lookup changes.
const std::pair<const char *, ToolMaker> kDrawTools[] = {
    {"wbPen", &makeTool<PenDrawImpl>},           {"wbArrow", &makeTool<ArrowDrawImpl>},
    {"wbLine", &makeTool<LineDrawImpl>},         {"wbRectangleShape", &makeTool<RectangDrawImpl>},
    {"wbEllipse", &makeTool<EclipseDrawImpl>},   {"wbFont", &makeTool<TextDrawImpl>},
    {"wbEraser", &makeTool<EraserDrawImpl>},     {"wbRubber", &makeTool<RubberDrawImpl>},
};

ToolMaker makerOf(const QString &code)
{
    // The whole code must match, case included: "wbpen" or an empty code runs through the table
    // and ends in nullptr.
    for (const auto &[name, maker] : kDrawTools)
        if (code == QLatin1String(name))
            return maker;
    return nullptr;
}

} // namespace

std::unique_ptr<IDraw> DrawToolFactory::create(const QString &toolCode)
{
    const ToolMaker maker = makerOf(toolCode);
    // Each call builds another instance, which the caller owns.
    return maker ? maker() : nullptr;
}

bool DrawToolFactory::hasTool(const QString &toolCode)
{
    return makerOf(toolCode) != nullptr;
}
