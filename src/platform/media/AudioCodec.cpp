/*
 * Ties a microphone codec to its configured name, its sample rate, its FLV sound format and its
 * libavcodec encoder. The order matters for Nellymoser: sampleRate() first turns the configured
 * kHz into Hz, and flvFormat() then picks the format from that result. The functions keep no
 * state.
 */
#include "platform/media/AudioCodec.h"

namespace platform::media {

// The match is exact and case-sensitive, so "pcma" gives Speex just as an empty name does.
AudioCodec AudioCodecInfo::fromName(const QString &name)
{
    if (name == QLatin1String("NELLYMOSER"))
        return AudioCodec::Nellymoser;
    if (name == QLatin1String("PCMA"))
        return AudioCodec::G711ALaw;
    if (name == QLatin1String("PCMU"))
        return AudioCodec::G711MuLaw;
    return AudioCodec::Speex;
}

QString AudioCodecInfo::name(AudioCodec codec)
{
    switch (codec) {
    case AudioCodec::Nellymoser: return QStringLiteral("NELLYMOSER");
    case AudioCodec::G711ALaw: return QStringLiteral("PCMA");
    case AudioCodec::G711MuLaw: return QStringLiteral("PCMU");
    case AudioCodec::Speex: break;
    }
    return QStringLiteral("SPEEX");
}

int AudioCodecInfo::sampleRate(AudioCodec codec, int rateKHz)
{
    switch (codec) {
    case AudioCodec::Speex:
        return 16000;
    case AudioCodec::G711ALaw:
    case AudioCodec::G711MuLaw:
        return 8000;
    case AudioCodec::Nellymoser:
        break;
    }
    // Each limit is an upper bound: 11 gives 11025, 12 already gives 16000, and anything above 22
    // gives 44100.
    if (rateKHz <= 8)
        return 8000;
    if (rateKHz <= 11)
        return 11025;
    if (rateKHz <= 16)
        return 16000;
    if (rateKHz <= 22)
        return 22050;
    return 44100;
}

FlvAudioTag::Format AudioCodecInfo::flvFormat(AudioCodec codec, int sampleRate)
{
    switch (codec) {
    case AudioCodec::Speex: return FlvAudioTag::Format::Speex;
    case AudioCodec::G711ALaw: return FlvAudioTag::Format::G711ALaw;
    case AudioCodec::G711MuLaw: return FlvAudioTag::Format::G711MuLaw;
    case AudioCodec::Nellymoser: break;
    }
    // The FLV rate field has no value for 8 or 16 kHz, so these two rates have formats of their
    // own; the others share the general one.
    if (sampleRate == 8000)
        return FlvAudioTag::Format::Nellymoser8kMono;
    if (sampleRate == 16000)
        return FlvAudioTag::Format::Nellymoser16kMono;
    return FlvAudioTag::Format::Nellymoser;
}

const char *AudioCodecInfo::encoderName(AudioCodec codec)
{
    switch (codec) {
    case AudioCodec::Speex: return "libspeex";
    case AudioCodec::Nellymoser: return "nellymoser";
    case AudioCodec::G711ALaw: return "pcm_alaw";
    case AudioCodec::G711MuLaw: return "pcm_mulaw";
    }
    return "libspeex";
}

} // namespace platform::media
