/*
 * Supplies the check-box skin with the radio pictures and its own class name, in one shared
 * instance built on first use.
 */
#include "skins/QVRadioButtonSkin.h"

#include "assets/AssetCatalogue.h"

QVRadioButtonSkin::QVRadioButtonSkin()
    : QVCheckBoxSkin(kClassName, AssetCatalogue::skins_big_rb_default, AssetCatalogue::skins_big_rb_default_disabled,
                     AssetCatalogue::skins_big_rb_selected, AssetCatalogue::skins_big_rb_selected_disabled)
{
}

const QVRadioButtonSkin &QVRadioButtonSkin::instance()
{
    static const QVRadioButtonSkin skin;
    return skin;
}
