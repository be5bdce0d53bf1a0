#include "view/listen/UIListeningWin.h"

#include "framework/RootViewStack.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

UIListeningWin::UIListeningWin(QWidget *parent) : QWidget(parent) {}

UIListeningWin *UIListeningWin::show(int listenTime, QWidget *parent)
{
    if (!s_win)
        s_win = new UIListeningWin(parent);
    s_win->m_listenTime = listenTime;
    s_win->setVisible(true);
    return s_win;
}

void UIListeningWin::close(bool flag)
{
    if (s_win)
        s_win->setVisible(false);
    if (flag)
        return;
    auto *model = QvliveModelLocator::getInstance();
    const auto room = model->currentRoom();
    if (!room || room->listenFlag() != 1)
        return;
    model->setReconnectFlag(false);
    model->disconnect(QString());
    model->setRed5ConnectError(ModelNeighbours::lang(QStringLiteral("UIListeningWin_Exit")));
    RootViewStack::show(model->uiMain(), int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()));
}
