/*
 * Gives the shared picker the stage's settings, then records the window on the model.
 */
#include "view/picker/UIUserListWin.h"

#include "model/QvliveModelLocator.h"
#include "view/picker/PickerSide.h"

UIUserListWin::UIUserListWin(QWidget *parent) : SinglePickerWin(PickerSide::stage(), parent)
{
    QvliveModelLocator::getInstance()->setUiUserListWin(this);
}
