#include "view/listen/UIListeningWin.h"

#include "framework/RootViewStack.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

UIListeningWin::UIListeningWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UIListeningWin_Title"), 250, parent, Top::CentredNotAbove, Fill::White)
{
    setFixedHeight(150);
}

UIListeningWin *UIListeningWin::show(int listenTime, QWidget *parent)
{
    UIListeningWin *window = open(parent);
    window->m_listenTime = listenTime;
    window->bringToFront();
    return window;
}

void UIListeningWin::close(bool flag)
{
    SingleWindow<UIListeningWin>::close();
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
