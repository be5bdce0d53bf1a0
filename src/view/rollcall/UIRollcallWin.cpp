#include "view/rollcall/UIRollcallWin.h"

UIRollcallWin *UIRollcallWin::show(const QString &sendUserID, int countdown, QWidget *parent)
{
    UIRollcallWin *window = open(parent);
    window->m_sendUserID = sendUserID;
    window->m_countdown = countdown;
    return window;
}
