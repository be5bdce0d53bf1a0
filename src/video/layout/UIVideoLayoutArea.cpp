#include "video/layout/UIVideoLayoutArea.h"

#include "model/QvliveModelLocator.h"
#include "video/layout/VideoLayoutGrid.h"
#include "view/picker/UIUserListWin.h"

UIVideoLayoutArea::UIVideoLayoutArea(QWidget *parent) : VideoLayoutArea(VideoLayoutFamily::Stage, parent)
{
    QvliveModelLocator::getInstance()->setUiVideoLayoutArea(this);
    changeVideoLayout();
}

void UIVideoLayoutArea::resetPickerTicks()
{
    if (UIUserListWin::isShown())
        UIUserListWin::win()->resetSelect();
}

UIVideoListItem *UIVideoLayoutArea::getUIVideoListItem(int number) const
{
    return selectedLayout()->getUIVideoListItem(number);
}

qvlive::UserPtr UIVideoLayoutArea::getVideoUser(const QString &userID) const
{
    return selectedLayout()->getVideoUser(userID);
}

bool UIVideoLayoutArea::checkExistVideoUser(const QString &userID) const
{
    return selectedLayout()->checkExistVideoUser(userID);
}

int UIVideoLayoutArea::countVideoUsers() const
{
    return selectedLayout()->countVideoUsers();
}

