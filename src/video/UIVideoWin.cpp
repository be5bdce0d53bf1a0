#include "video/UIVideoWin.h"

#include "model/QvliveModelLocator.h"
#include "vo/User.h"

UIVideoWin *UIVideoWin::show(const QString &userID, QWidget *parent)
{
    UIVideoWin *window = open(parent);
    window->m_userID = userID;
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
    operation.set(QStringLiteral("userID"), win()->m_userID);
    const auto self = model->currentUser();
    model->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("closeZoomVideos"), operation);
}
