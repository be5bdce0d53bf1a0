#include "video/UIVideoWin.h"

#include "model/QvliveModelLocator.h"
#include "vo/User.h"

UIVideoWin *UIVideoWin::show(const qvlive::UserPtr &user, QWidget *parent)
{
    close();
    UIVideoWin *window = open(parent);
    window->m_user = user;
    return window;
}

void UIVideoWin::takeDown()
{
    m_user = nullptr;
    setVisible(false);
}

void UIVideoWin::close()
{
    if (!isShown())
        return;
    UIVideoWin *window = win();
    SingleWindow<UIVideoWin>::close();
    const qvlive::UserPtr shown = window->m_user;
    if (!shown)
        return;
    window->m_user = nullptr;
    auto *model = QvliveModelLocator::getInstance();
    if (model->cbSynchOperate() && !shown->id().isEmpty()) {
        platform::Value operation = platform::Value::object();
        operation.set(QStringLiteral("userID"), shown->id());
        const auto self = model->currentUser();
        model->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("closeZoomVideos"), operation);
    }
    emit window->closeVideoWinEvent(shown->id());
}
