#pragma once

#include "platform/media/FlvAudioTag.h"

#include <QString>

namespace platform::media {

// The speech codecs a microphone can send with, and what each means on the wire.
enum class AudioCodec { Speex, Nellymoser, G711ALaw, G711MuLaw };

struct AudioCodecInfo
{
    // The configured codec name ("NELLYMOSER", "PCMA", "PCMU"); anything else is Speex.
    static AudioCodec fromName(const QString &name);
    static QString name(AudioCodec codec);
    // The rate the codec runs at: Speex 16 kHz (wide band), G.711 8 kHz, Nellymoser the
    // configured rate in kHz (5, 8, 11, 16, 22, 44) taken to the nearest rate it supports.
    static int sampleRate(AudioCodec codec, int rateKHz = 11);
    static FlvAudioTag::Format flvFormat(AudioCodec codec, int sampleRate);
    static const char *encoderName(AudioCodec codec);
};

} // namespace platform::media
