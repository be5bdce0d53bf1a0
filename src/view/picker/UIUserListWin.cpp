#include "view/picker/UIUserListWin.h"

#include "model/QvliveModelLocator.h"
#include "video/layout/UIVideoLayoutArea.h"

bool UIUserListWin::isShownInArea(const QString &id) const
{
    const auto *area = qobject_cast<UIVideoLayoutArea *>(QvliveModelLocator::getInstance()->uiVideoLayoutArea().data());
    return area && area->checkExistVideoUser(id);
}

UIUserListWin::UIUserListWin(QWidget *parent) : UserPickerWin(parent)
{
    QvliveModelLocator::getInstance()->setUiUserListWin(this);
}
