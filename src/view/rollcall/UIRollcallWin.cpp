#include "view/rollcall/UIRollcallWin.h"

UIRollcallWin::UIRollcallWin(QWidget *parent) : ToolWindow(QStringLiteral("UIRollcallWin_Title"), 250, parent)
{
    setMinimumHeight(120);
}

UIRollcallWin *UIRollcallWin::show(const QString &sendUserID, int countdown, QWidget *parent)
{
    UIRollcallWin *window = open(parent);
    window->m_sendUserID = sendUserID;
    window->m_countdown = countdown;
    window->bringToFront();
    return window;
}
