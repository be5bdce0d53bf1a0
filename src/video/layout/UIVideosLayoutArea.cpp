#include "video/layout/UIVideosLayoutArea.h"

#include "model/QvliveModelLocator.h"
#include "view/picker/UIUsersListWin.h"

UIVideosLayoutArea::UIVideosLayoutArea(QWidget *parent)
    : VideoCellArea(QStringLiteral("videosLayout"), {2, 4, 6, 8, 9, 12, 15, 16, 25}, parent)
{
    QvliveModelLocator::getInstance()->setUiVideosLayoutArea(this);
}

void UIVideosLayoutArea::resetPickerTicks()
{
    if (UIUsersListWin::isShown())
        UIUsersListWin::win()->resetSelect();
}
