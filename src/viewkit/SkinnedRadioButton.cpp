/*
 * Has AppSkinStyle dress the radio button under the radio-button skin's class name.
 */
#include "viewkit/SkinnedRadioButton.h"

#include "skins/AppSkinStyle.h"
#include "skins/QVRadioButtonSkin.h"

SkinnedRadioButton::SkinnedRadioButton(QWidget *parent) : QRadioButton(parent)
{
    AppSkinStyle::dress(this, QVRadioButtonSkin::kClassName);
}
