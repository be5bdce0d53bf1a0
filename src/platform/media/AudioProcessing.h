#pragma once

namespace platform::media {

// How a microphone's sound is treated before it is encoded.
struct AudioProcessing
{
    int gain = 50;                  // 0..100; 50 leaves the level as it is, 100 doubles it
    int silenceLevel = 10;          // activity under this level counts as silence (0: never silent)
    int silenceTimeoutMs = 2000;    // silence this long stops sending
    int noiseSuppressionDb = 0;     // negative dB of noise suppression; 0 switches it off
    bool autoGain = false;
    bool echoSuppression = false;
    int echoPathMs = 128;           // the echo tail the canceller covers
    bool nonLinearProcessing = false;

    bool operator==(const AudioProcessing &) const = default;
};

} // namespace platform::media
