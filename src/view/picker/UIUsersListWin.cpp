/*
 * Gives the shared picker the video wall's settings, then records the window on the model.
 */
#include "view/picker/UIUsersListWin.h"

#include "model/QvliveModelLocator.h"
#include "view/picker/PickerSide.h"

UIUsersListWin::UIUsersListWin(QWidget *parent) : SinglePickerWin(PickerSide::wall(), parent)
{
    QvliveModelLocator::getInstance()->setUiUsersListWin(this);
}
