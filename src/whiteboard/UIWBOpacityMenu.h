#pragma once

#include "whiteboard/UIWBLineThicknessMenu.h"

// The opacity menu: 100, 75, 50, 25, 10, 5 and 0 per cent of the pen's `wbFillAlpha`.
class UIWBOpacityMenu : public UIWBLineThicknessMenu
{
    Q_OBJECT
public:
    explicit UIWBOpacityMenu(QWidget *parent = nullptr)
        : UIWBLineThicknessMenu(QStringLiteral("wbFillAlpha"), opacityChoices(), parent)
    {
        setObjectName(QStringLiteral("UIWBOpacityMenu"));
    }
};
