#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

class QMovie;
class QObject;

// A named image of the program's assets folder: the "class" of an image, from which a view
// makes as many instances as it shows. A picture comes from <folder>/<name>.png or .svg, a
// movie from <folder>/<name>.gif, all under images/ of the assets folder or else of the folder
// of rendered icons (AssetLocator). A file that is missing or unreadable gives an empty picture
// (nothing is drawn), is reported once on the console, and never stops the program.
class AssetImage
{
public:
    enum class Kind { Picture, Movie };

    constexpr AssetImage() = default;
    constexpr AssetImage(const char *folder, const char *name, Kind kind, int width, int height)
        : m_folder(folder), m_name(name), m_kind(kind), m_width(width), m_height(height)
    {}

    bool isNull() const { return m_name == nullptr; }
    QString name() const { return QString::fromLatin1(m_name); }
    QString folder() const { return QString::fromLatin1(m_folder); }
    Kind kind() const { return m_kind; }
    bool isMovie() const { return m_kind == Kind::Movie; }
    // The catalogue size: a movie measures this until it has loaded.
    QSize initialSize() const { return QSize(m_width, m_height); }

    // The file that holds the image, or empty when there is none.
    QString filePath() const;
    // A new picture instance (for a movie: its first frame); null when the asset is missing.
    QImage image() const;
    QPixmap pixmap() const;
    // A new movie instance playing the shared bytes of the asset (every instance reads the same
    // bytes, loaded once). For a missing asset the movie is invalid and shows nothing.
    QMovie *createMovie(QObject *parent = nullptr) const;

    bool operator==(const AssetImage &other) const;
    bool operator!=(const AssetImage &other) const { return !(*this == other); }

    // Forgets decoded pictures and movie bytes (after the assets folder changed).
    static void clearCache();

private:
    void reportMissing() const;

    const char *m_folder = nullptr;
    const char *m_name = nullptr;
    Kind m_kind = Kind::Picture;
    int m_width = 0;
    int m_height = 0;
};
