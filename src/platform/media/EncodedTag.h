#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform::media {

// One encoded FLV audio or video body and its stream time.
struct EncodedTag
{
    quint32 timestampMs = 0;
    QByteArray body;
    bool keyFrame = false;
};

} // namespace platform::media
