#pragma once

#include <QString>

namespace platform::media {

// The H.264 encoder settings the local publisher applies: profile and level by their encoder
// names.
struct H264Settings
{
    QString profile = QStringLiteral("baseline");
    QString level = QStringLiteral("2.2");
};

} // namespace platform::media
