/*
 * Has AppSkinStyle dress the check box under the check-box skin's class name.
 */
#include "viewkit/SkinnedCheckBox.h"

#include "skins/AppSkinStyle.h"
#include "skins/QVCheckBoxSkin.h"

SkinnedCheckBox::SkinnedCheckBox(QWidget *parent) : QCheckBox(parent)
{
    AppSkinStyle::dress(this, QVCheckBoxSkin::kClassName);
}
