#pragma once

#include "view/picker/SinglePickerWin.h"

// The stage picker.
class UIUserListWin : public SinglePickerWin<UIUserListWin>
{
    Q_OBJECT
private:
    friend class SingleWindow<UIUserListWin>;
    // Registers itself on the model.
    explicit UIUserListWin(QWidget *parent);
};
