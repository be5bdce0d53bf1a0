/*
 * Expands EmbedCatalogue.def once into the constants and once into the list of their addresses,
 * from which find builds its name index on first use. The folder is the same for all of them, so
 * the name alone identifies an image.
 */
#include "assets/EmbedUtil.h"

#include <QHash>

#define EMBED_PICTURE(name, width, height) \
    const AssetImage EmbedUtil::name{"embed", #name, AssetImage::Kind::Picture, width, height};
#define EMBED_MOVIE(name, width, height) \
    const AssetImage EmbedUtil::name{"embed", #name, AssetImage::Kind::Movie, width, height};
#include "assets/EmbedCatalogue.def"
#undef EMBED_PICTURE
#undef EMBED_MOVIE

const QList<const AssetImage *> &EmbedUtil::all()
{
    static const QList<const AssetImage *> images = {
#define EMBED_PICTURE(name, width, height) &EmbedUtil::name,
#define EMBED_MOVIE(name, width, height) &EmbedUtil::name,
#include "assets/EmbedCatalogue.def"
#undef EMBED_PICTURE
#undef EMBED_MOVIE
    };
    return images;
}

const AssetImage *EmbedUtil::find(const QString &name)
{
    // Filled once from all(); the pointers stay valid because they refer to static constants.
    static const QHash<QString, const AssetImage *> byName = [] {
        QHash<QString, const AssetImage *> map;
        for (const AssetImage *image : all())
            map.insert(image->name(), image);
        return map;
    }();
    return byName.value(name, nullptr);
}
