#pragma once

#include <QString>

#include <memory>

class IDraw;

// The drawing tool of a tool code ("wbPen", "wbArrow", "wbLine", "wbRectangleShape",
// "wbEllipse", "wbFont", "wbEraser", "wbRubber"); null for a code without one (the empty code,
// "wbPointer", "wbRoundRectangleShape", anything unknown).
class DrawToolFactory
{
public:
    static std::unique_ptr<IDraw> create(const QString &toolCode);
    static bool hasTool(const QString &toolCode);
};
