#include "view/vote/UIVoteWin.h"

UIVoteWin::UIVoteWin(QWidget *parent) : ToolWindow(QStringLiteral("UIVoteWin_Title"), 420, parent) {}

UIVoteWin *UIVoteWin::show(QWidget *parent)
{
    UIVoteWin *window = open(parent);
    window->bringToFront();
    return window;
}
