#include "video/layout/UIVideoLayoutArea.h"

#include "model/QvliveModelLocator.h"
#include "view/picker/UIUserListWin.h"

UIVideoLayoutArea::UIVideoLayoutArea(QWidget *parent) : VideoCellArea(QStringLiteral("roomLayout"), {4, 6, 9}, parent)
{
    QvliveModelLocator::getInstance()->setUiVideoLayoutArea(this);
}

void UIVideoLayoutArea::resetPickerTicks()
{
    if (UIUserListWin::isShown())
        UIUserListWin::win()->resetSelect();
}
