#pragma once

#include <QString>
#include <QStringList>

class AssetImage;

// The file types the room lists, each with the 16 x 16 icon its rows show.
class FileTypeIcon
{
public:
    // The icon of a type, compared in lower case as the whole text ("PDF" and "pdf" alike; ".pdf"
    // and " pdf" are no type); null for a type the table does not know.
    static const AssetImage *image(const QString &fileType);
    static bool isKnown(const QString &fileType) { return image(fileType) != nullptr; }
    static QStringList types();
};
