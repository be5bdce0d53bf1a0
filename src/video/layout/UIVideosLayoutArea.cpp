#include "video/layout/UIVideosLayoutArea.h"

#include "model/QvliveModelLocator.h"
#include "video/layout/VideoLayoutGrid.h"
#include "view/picker/UIUsersListWin.h"

UIVideosLayoutArea::UIVideosLayoutArea(QWidget *parent) : VideoLayoutArea(VideoLayoutFamily::Wall, parent)
{
    QvliveModelLocator::getInstance()->setUiVideosLayoutArea(this);
    changeVideosLayout();
}

void UIVideosLayoutArea::resetPickerTicks()
{
    if (UIUsersListWin::isShown())
        UIUsersListWin::win()->resetSelect();
}

UIVideoListItem *UIVideosLayoutArea::getUIVideosListItem(int number) const
{
    return selectedLayout()->getUIVideoListItem(number);
}

