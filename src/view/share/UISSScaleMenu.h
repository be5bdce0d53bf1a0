#pragma once

#include <QWidget>

// The screen-share zoom menu, opened under the room view's zoom button. This first form is an
// empty view; its content comes with its own part of the classroom.
class UISSScaleMenu : public QWidget
{
    Q_OBJECT
public:
    explicit UISSScaleMenu(QWidget *parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("UISSScaleMenu")); }
};
