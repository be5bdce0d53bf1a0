#pragma once

#include "model/QvliveModelTypes.h"

#include <QString>

// The stage area and the video-wall area as the room model sees them: which participants the
// layout the room names at the moment shows in its cells.
class VideoAreaView
{
public:
    // The participant's record as its cell holds it; null when no cell shows him.
    virtual qvlive::UserPtr shownVideoUser(const QString &userID) const = 0;
    virtual bool showsVideoUser(const QString &userID) const = 0;
    // How many cells show somebody.
    virtual int shownVideoCount() const = 0;

protected:
    ~VideoAreaView() = default;
};
