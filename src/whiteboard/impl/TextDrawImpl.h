#pragma once

#include "whiteboard/BaseDraw.h"
#include "whiteboard/TextFieldItem.h"

// The text tool. A first local press opens a field where it lands; the next local press commits
// the typed text as a red label at the first press point and opens nothing; the press after
// that opens a new field. Nothing typed travels: the others only get the press.
class TextDrawImpl : public BaseDraw
{
public:
    static constexpr quint32 kTextColor = 0xFF0000;

    ~TextDrawImpl() override;

    void onDrawDown(const QString &userId, const QString &userType, double x, double y) override;
    void onDrawMove(const QString &, const QString &, double, double, double, double, quint32, quint32) override {}
    void onDrawUp(const QString &, const QString &, double, double, double, double, quint32, quint32) override
    {
        IsDown = false;
    }
    void onDrawKeyUp(const QString &userId, const QString &userType, const QString &text, quint32 color) override;
    void onFoucusOut(const QString &userId, const QString &userType, const QString &text, quint32 color) override;

    bool isFocusOut = true;
    QPointer<TextFieldItem> newArea;
};
