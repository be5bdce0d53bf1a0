#pragma once

#include <QWidget>

// The pop-up menu of a shared-file row. This first form is the menu's window, shown and hidden
// by its visibility; its entries come with the sharing views. It registers itself as the
// model's `uiShareFileMenu`.
class UIShareFileMenu : public QWidget
{
    Q_OBJECT
public:
    explicit UIShareFileMenu(QWidget *parent = nullptr);
};
