#include "view/picker/UIPollingWin.h"

#include "model/QvliveModelLocator.h"

UIPollingWin::UIPollingWin(QWidget *parent) : QWidget(parent)
{
    QvliveModelLocator::getInstance()->setUiPollingWin(this);
}
