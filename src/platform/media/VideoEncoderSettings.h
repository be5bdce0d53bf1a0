#pragma once

#include <QString>

namespace platform::media {

// What the video encoder is asked for: the camera's capture mode, key-frame interval and
// quality, and the H.264 profile and level of the stream.
struct VideoEncoderSettings
{
    int width = 320;
    int height = 240;
    double fps = 15;
    int keyFrameInterval = 30;      // frames
    int bandwidth = 0;              // bytes per second; 0 leaves the rate to the picture quality
    int quality = 90;               // 0..100; 0 leaves the picture quality to the bandwidth
    QString profile = QStringLiteral("baseline");
    QString level = QStringLiteral("2.2");

    // The x264 constant-rate factor for a picture quality: 100 is nearly lossless, 1 the
    // coarsest; 0 means "no preference" and takes the encoder's default.
    static double crfForQuality(int quality);

    bool operator==(const VideoEncoderSettings &) const = default;
};

} // namespace platform::media
