// Renders the named images that come from the icon set and the emoji font into a folder of the
// build, laid out like the assets folder (images/<folder>/<name>.png, images/face/<n>.png).
// The program looks there after its own assets folder.
//
//   classroom-artwork --icons DIR --emoji-font FILE --out DIR

#include "assets/artwork/ArtworkRenderer.h"
#include "vo/VideoLayoutSpec.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QSize>

#include <cstdio>

namespace {

using Tint = ArtworkRenderer::Tint;

// Every name's size, from the two catalogue tables.
QHash<QString, QSize> catalogueSizes()
{
    // Keys have the form folder/name, the same string that save turns into a path under images/.
    QHash<QString, QSize> sizes;
#define EMBED_PICTURE(name, width, height) sizes.insert(QStringLiteral("embed/" #name), QSize(width, height));
// Movies expand to nothing here, so an artwork row naming one is reported as being in no
// catalogue.
#define EMBED_MOVIE(name, width, height)
#include "assets/EmbedCatalogue.def"
#undef EMBED_PICTURE
#undef EMBED_MOVIE
#define ASSET_PICTURE(folder, name, width, height) sizes.insert(QStringLiteral(#folder "/" #name), QSize(width, height));
#define ASSET_MOVIE(folder, name, width, height)
#include "assets/AssetCatalogue.def"
#undef ASSET_PICTURE
#undef ASSET_MOVIE
    return sizes;
}

// Gives nullptr when no Wall layout has that value, which LAYOUT_ICON turns into a failed save.
const VideoLayoutSpec *wallLayout(const QString &value)
{
    for (const VideoLayoutSpec &spec : VideoLayoutSpec::ofFamily(VideoLayoutFamily::Wall))
        if (spec.value == value)
            return &spec;
    return nullptr;
}

// Faces are saved without asking sizeOf, so their square size is fixed here.
constexpr int kFaceSide = 20;

} // namespace

// Runs each row of IconArtwork.def through one renderer. A failed row is counted and the rest
// still run, so a single run reports all the bad rows; the stamp is written only when none failed.
int main(int argc, char **argv)
{
    // Qt needs a GUI application object before fonts can be loaded and text drawn, which the faces
    // depend on.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("icons"), QStringLiteral("Folder of the icon set's SVG files."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("emoji-font"), QStringLiteral("The colour emoji font."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder to write the pictures to."), QStringLiteral("dir")});
    parser.addHelpOption();
    parser.process(app);

    // One renderer serves all rows, so the emoji font loaded for the first face is reused by the
    // later ones.
    ArtworkRenderer renderer(parser.value(QStringLiteral("icons")), parser.value(QStringLiteral("emoji-font")));
    const QDir out(parser.value(QStringLiteral("out")));
    const QHash<QString, QSize> sizes = catalogueSizes();
    int failures = 0;

    auto save = [&](const QString &key, const QImage &image) {
        const QString file = out.filePath(QStringLiteral("images/") + key + QStringLiteral(".png"));
        // QImage::save does not create folders, so the picture's parent folders are made first.
        QDir().mkpath(QFileInfo(file).path());
        // A null picture was never drawn and takes the renderer's error as its message; otherwise
        // it was the writing that failed.
        if (image.isNull() || !image.save(file)) {
            std::fprintf(stderr, "classroom-artwork: %s: %s\n", qPrintable(key),
                         qPrintable(image.isNull() ? renderer.error() : QStringLiteral("cannot write ") + file));
            ++failures;
        }
    };
    auto sizeOf = [&](const QString &key) {
        const QSize size = sizes.value(key);
        // A key missing from the table yields a default QSize, which is -1 by -1 and therefore
        // invalid.
        if (!size.isValid()) {
            std::fprintf(stderr, "classroom-artwork: %s is in no catalogue\n", qPrintable(key));
            ++failures;
        }
        return size;
    };

// The row's folder and name are joined into one literal key while compiling. An invalid size skips
// the drawing, since sizeOf has already reported and counted that row.
#define ICON(folder, name, file, tint)                                                            \
    if (const QSize size = sizeOf(QStringLiteral(#folder "/" #name)); size.isValid())              \
        save(QStringLiteral(#folder "/" #name), renderer.icon(QStringLiteral(file), size, Tint::tint));
#define ICON_MIRRORED(folder, name, file, tint)                                                   \
    if (const QSize size = sizeOf(QStringLiteral(#folder "/" #name)); size.isValid())              \
        save(QStringLiteral(#folder "/" #name), renderer.icon(QStringLiteral(file), size, Tint::tint, true));
// The layout is looked up before drawing; an unknown value saves a null picture, so the row counts
// as a failure instead of being passed over.
#define LAYOUT_ICON(folder, name, value, tint)                                                    \
    if (const QSize size = sizeOf(QStringLiteral(#folder "/" #name)); size.isValid()) {            \
        const VideoLayoutSpec *spec = wallLayout(QStringLiteral(value));                           \
        save(QStringLiteral(#folder "/" #name), spec ? renderer.layout(*spec, size, Tint::tint) : QImage()); \
    }
#define NO_VIDEO(folder, name, file)                                                              \
    if (const QSize size = sizeOf(QStringLiteral(#folder "/" #name)); size.isValid())              \
        save(QStringLiteral(#folder "/" #name), renderer.noVideo(QStringLiteral(file), size));
// The number becomes the file name: FACE(7, ...) writes images/face/7.png.
#define FACE(number, emoji)                                                                       \
    save(QStringLiteral("face/" #number), renderer.face(QString::fromUtf8(emoji), QSize(kFaceSide, kFaceSide)));
#include "assets/IconArtwork.def"
#undef ICON
#undef ICON_MIRRORED
#undef LAYOUT_ICON
#undef NO_VIDEO
#undef FACE

    if (failures)
        return 1;
    // Opening for writing is enough to create the empty stamp; if even that fails, the exit code
    // is 1.
    QFile stamp(out.filePath(QStringLiteral("stamp")));
    return stamp.open(QIODevice::WriteOnly) ? 0 : 1;
}
