#include "view/picker/UIUsersListWin.h"

#include "model/QvliveModelLocator.h"
#include "video/layout/UIVideosLayoutArea.h"

bool UIUsersListWin::isShownInArea(const QString &id) const
{
    const auto *area = qobject_cast<UIVideosLayoutArea *>(QvliveModelLocator::getInstance()->uiVideosLayoutArea().data());
    return area && area->checkExistVideosUser(id);
}

UIUsersListWin::UIUsersListWin(QWidget *parent) : UserPickerWin(parent)
{
    QvliveModelLocator::getInstance()->setUiUsersListWin(this);
}
