#include "view/setting/UISettingWin.h"

#include "model/QvliveModelLocator.h"

UISettingWin::UISettingWin(QWidget *parent) : QWidget(parent)
{
    QvliveModelLocator::getInstance()->setUiSettingWin(this);
}
