#pragma once

#include "assets/AssetImage.h"

#include <QList>

// The program's named images outside the image registry, one constant per line of
// AssetCatalogue.def, named <folder>_<name> (icons_ico_infoAlert, cursors_CURSOR_MOVE, ...).
// The holders that views use (IcoTool, Constant, Resources, the style sheet) hand these out.
class AssetCatalogue
{
public:
#define ASSET_PICTURE(folder, name, width, height) static const AssetImage folder##_##name;
#define ASSET_MOVIE(folder, name, width, height) static const AssetImage folder##_##name;
#include "assets/AssetCatalogue.def"
#undef ASSET_PICTURE
#undef ASSET_MOVIE

    static const QList<const AssetImage *> &all();
};
