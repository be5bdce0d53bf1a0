#include "view/share/UIShareFileWin.h"

UIShareFileWin::UIShareFileWin(QWidget *parent) : QWidget(parent) {}

UIShareFileWin *UIShareFileWin::show(QWidget *parent)
{
    if (!s_win)
        s_win = new UIShareFileWin(parent);
    s_win->setVisible(true);
    return s_win;
}

void UIShareFileWin::close()
{
    if (s_win)
        s_win->setVisible(false);
}
