/*
 * Expands AssetCatalogue.def twice under different macros, first to define each constant and then
 * to list their addresses, so a line added to the table reaches both and the list keeps the
 * table's order.
 */
#include "assets/AssetCatalogue.h"

#define ASSET_PICTURE(folder, name, width, height) \
    const AssetImage AssetCatalogue::folder##_##name{#folder, #name, AssetImage::Kind::Picture, width, height};
#define ASSET_MOVIE(folder, name, width, height) \
    const AssetImage AssetCatalogue::folder##_##name{#folder, #name, AssetImage::Kind::Movie, width, height};
#include "assets/AssetCatalogue.def"
#undef ASSET_PICTURE
#undef ASSET_MOVIE

const QList<const AssetImage *> &AssetCatalogue::all()
{
    // Built on the first call; it points at static constants and owns none of them.
    static const QList<const AssetImage *> images = {
#define ASSET_PICTURE(folder, name, width, height) &AssetCatalogue::folder##_##name,
#define ASSET_MOVIE(folder, name, width, height) &AssetCatalogue::folder##_##name,
#include "assets/AssetCatalogue.def"
#undef ASSET_PICTURE
#undef ASSET_MOVIE
    };
    return images;
}
