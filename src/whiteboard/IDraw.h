#pragma once

#include <QString>

class WhiteBoardUtil;

// A drawing tool: turns one drawer's presses, moves and releases into drawings on a page
// surface. One instance serves one drawer; the canvas makes a new one for every tool choice.
// `userId` is empty for the local user's own input; `userType` is carried along and read by no
// tool. Positions are in the surface's own (unzoomed) coordinates.
class IDraw
{
public:
    virtual ~IDraw() = default;

    virtual void init(WhiteBoardUtil *layer) = 0;
    virtual void onDrawDown(const QString &userId, const QString &userType, double x, double y) = 0;
    virtual void onDrawMove(const QString &userId, const QString &userType, double x, double y, double lineSize,
                            double alpha, quint32 lineColor, quint32 fillColor) = 0;
    virtual void onDrawUp(const QString &userId, const QString &userType, double x, double y, double lineSize,
                          double alpha, quint32 lineColor, quint32 fillColor) = 0;
    // A text message and a text commit; only the text tool acts on them.
    virtual void onDrawKeyUp(const QString &userId, const QString &userType, const QString &text, quint32 color) = 0;
    virtual void onFoucusOut(const QString &userId, const QString &userType, const QString &text, quint32 color) = 0;
};
