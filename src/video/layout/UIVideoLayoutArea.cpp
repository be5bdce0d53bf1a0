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

