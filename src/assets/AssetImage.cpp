/*
 * Turns a folder and name into a file through AssetLocator, then serves it as a decoded picture or
 * as a movie over cached bytes. Both caches are keyed by file path and shared by all instances. A
 * file that was found but could not be read is cached as a failure too, so a repaired one is seen
 * only after clearCache.
 */
#include "assets/AssetImage.h"

#include "assets/AssetLocator.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMovie>
#include <QSet>

namespace {
// Our own artwork is small; anything larger is not one of our images.
constexpr int kMaxImageSide = 4096;

QHash<QString, QImage> &pictureCache()
{
    static QHash<QString, QImage> cache;
    return cache;
}

QHash<QString, QByteArray> &movieBytes()
{
    static QHash<QString, QByteArray> bytes;
    return bytes;
}

QSet<QString> &reported()
{
    static QSet<QString> names;
    return names;
}
} // namespace

QString AssetImage::filePath() const
{
    if (isNull())
        return {};
    const QString stem = QStringLiteral("images/") + folder() + QLatin1Char('/') + name();
    return isMovie() ? AssetLocator::find(stem, {".gif"}) : AssetLocator::find(stem, {".png", ".svg", ".gif"});
}

QImage AssetImage::image() const
{
    const QString file = filePath();
    if (file.isEmpty()) {
        reportMissing();
        return {};
    }
    // A cached null picture is returned here as well, which spares decoding a bad file again.
    auto it = pictureCache().constFind(file);
    if (it != pictureCache().constEnd())
        return *it;
    QImageReader reader(file);
    // The size is asked for before decoding, so an oversized picture is refused without being
    // decoded.
    const QSize size = reader.size();
    QImage decoded;
    if (size.isValid() && size.width() <= kMaxImageSide && size.height() <= kMaxImageSide)
        decoded = reader.read();
    else if (!size.isValid())
        decoded = reader.read();     // formats that only know their size after decoding (SVG)
    // Catches the pictures skipped above as well as those whose size was known only after
    // decoding.
    if (decoded.isNull() || decoded.width() > kMaxImageSide || decoded.height() > kMaxImageSide) {
        reportMissing();
        decoded = QImage();
    }
    pictureCache().insert(file, decoded);
    return decoded;
}

QPixmap AssetImage::pixmap() const
{
    const QImage picture = image();
    return picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
}

QMovie *AssetImage::createMovie(QObject *parent) const
{
    // Failures below still return this object, so the caller never gets nullptr; without a parent
    // the caller must delete it.
    auto *movie = new QMovie(parent);
    const QString file = filePath();
    if (file.isEmpty()) {
        reportMissing();
        return movie;
    }
    auto it = movieBytes().find(file);
    if (it == movieBytes().end()) {
        QFile f(file);
        QByteArray bytes;
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        // A file that cannot be opened stores empty bytes, which makes the movie invalid below.
        it = movieBytes().insert(file, bytes);
    }
    // QMovie does not own its device; as the movie's child, the buffer is deleted along with it.
    auto *buffer = new QBuffer(movie);
    buffer->setData(*it);        // shares the loaded bytes, no copy
    buffer->open(QIODevice::ReadOnly);
    movie->setDevice(buffer);
    if (!movie->isValid())
        reportMissing();
    return movie;
}

bool AssetImage::operator==(const AssetImage &other) const
{
    // Kind and size play no part in equality.
    return name() == other.name() && folder() == other.folder();
}

void AssetImage::clearCache()
{
    pictureCache().clear();
    movieBytes().clear();
    reported().clear();
}

void AssetImage::reportMissing() const
{
    const QString key = folder() + QLatin1Char('/') + name();
    if (reported().contains(key))
        return;
    reported().insert(key);
    qWarning().noquote() << "image asset missing or unreadable:" << key << "in" << AssetLocator::root();
}
