#pragma once

#include <QString>

class AssetImage;

// The resource loader: hands out images by name from the program's own assets folder (the
// player's button faces, the video window's backgrounds). It never loads or runs anything
// downloaded: the names resolve to the image registry.
class LoaderSwf
{
public:
    // The image of that name, or nullptr (with one console line) when there is none.
    const AssetImage *getClass(const QString &name) const;
};
