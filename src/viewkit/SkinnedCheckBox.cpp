#include "viewkit/SkinnedCheckBox.h"

#include "skins/AppSkinStyle.h"

SkinnedCheckBox::SkinnedCheckBox(const char *skinClass, QWidget *parent) : QCheckBox(parent)
{
    AppSkinStyle::dress(this, skinClass);
}
