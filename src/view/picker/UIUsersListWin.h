#pragma once

#include "view/picker/SinglePickerWin.h"

// The video-wall picker.
class UIUsersListWin : public SinglePickerWin<UIUsersListWin>
{
    Q_OBJECT
private:
    friend class SingleWindow<UIUsersListWin>;
    // Registers itself on the model.
    explicit UIUsersListWin(QWidget *parent);
};
