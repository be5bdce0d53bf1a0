#pragma once

#include <QWidget>

// The shared-media player. This first form is an empty view; its content comes with its own part
// of the classroom.
class UIPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit UIPlayer(QWidget *parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("uiPlayerArea")); }
};
