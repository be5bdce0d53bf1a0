#pragma once

#include <QtGlobal>

namespace platform::media {

// The steady clock that capture stamps and playout run on. Media keeps real time like the
// sound card does, so it never follows a test's fake clock; product code never reads it.
class MediaClock
{
public:
    static qint64 nowMs();
};

} // namespace platform::media
