#include "view/vote/UIVoteInfoWin.h"

UIVoteInfoWin::UIVoteInfoWin(QWidget *parent) : ToolWindow(QStringLiteral("UIVoteInfoWin_Title"), 420, parent) {}

UIVoteInfoWin *UIVoteInfoWin::show(QWidget *parent)
{
    UIVoteInfoWin *window = open(parent);
    window->bringToFront();
    return window;
}
