#pragma once

#include "assets/AssetImage.h"

#include <QList>

// The image registry: one class-level constant per named image of the views (window chrome,
// icons with their hover and selected twins, button faces, file-type icons, cursors, the
// loading animation). Views ask for an image by its constant and make instances of it. The
// names, their kinds and their sizes come from the catalogue table EmbedCatalogue.def.
class EmbedUtil
{
public:
#define EMBED_PICTURE(name, width, height) static const AssetImage name;
#define EMBED_MOVIE(name, width, height) static const AssetImage name;
#include "assets/EmbedCatalogue.def"
#undef EMBED_PICTURE
#undef EMBED_MOVIE

    // Every registered image in catalogue order.
    static const QList<const AssetImage *> &all();
    // The image of that exact name, or nullptr.
    static const AssetImage *find(const QString &name);
};
