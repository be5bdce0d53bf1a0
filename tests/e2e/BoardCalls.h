#pragma once

// A whiteboard's drawing calls as the presenter's client sends them: a press, and a move or a
// release (pen, sender, role, x, y, then the stroke's thickness, alpha and colours).
#include "platform/value/Value.h"

#include <QList>
#include <QString>

namespace e2e {

inline QList<platform::Value> drawDown(const QString &who, double x)
{
    using platform::Value;
    return {Value(QStringLiteral("wbPen")), Value(who), Value(QStringLiteral("isServer")), Value(x), Value(10.0)};
}

inline QList<platform::Value> drawMoveOrUp(const QString &who, double x)
{
    using platform::Value;
    return {Value(QStringLiteral("wbPen")), Value(who), Value(QStringLiteral("isServer")), Value(x), Value(20.0),
            Value(3.0), Value(1.0), Value(double(0xFF0000)), Value(double(0x00FF00))};
}

} // namespace e2e
