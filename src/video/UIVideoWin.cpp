#include "video/UIVideoWin.h"

#include "model/QvliveModelLocator.h"
#include "vo/User.h"

UIVideoWin *UIVideoWin::show(const qvlive::UserPtr &user, QWidget *parent)
{
    UIVideoWin *window = open(parent);
    window->m_user = user;
    return window;
}

void UIVideoWin::close()
{
    if (!isShown())
        return;
    SingleWindow<UIVideoWin>::close();
    auto *model = QvliveModelLocator::getInstance();
    if (!model->cbSynchOperate())
        return;
    platform::Value operation = platform::Value::object();
    operation.set(QStringLiteral("userID"), win()->m_user ? win()->m_user->id() : QString());
    const auto self = model->currentUser();
    model->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("closeZoomVideos"), operation);
}
