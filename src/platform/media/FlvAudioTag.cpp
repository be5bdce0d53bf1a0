/*
 * Converts between the audio tag structure and its bytes. The flags byte holds the format in its
 * top four bits, the rate index in the next two, then the sample-size and channel bits. Only AAC
 * has a second header byte, so both directions branch on the format.
 */
#include "platform/media/FlvAudioTag.h"

namespace platform::media {

int FlvAudioTag::rateIndexFor(int sampleRate)
{
    // The limits sit just below 44100, 22050 and 11025: 48000 gives k44, 16000 gives k11 and 8000
    // gives k5_5.
    if (sampleRate >= 44000)
        return int(Rate::k44);
    if (sampleRate >= 22000)
        return int(Rate::k22);
    if (sampleRate >= 11000)
        return int(Rate::k11);
    return int(Rate::k5_5);
}

FlvAudioTag FlvAudioTag::forCodec(Format format, int sampleRate, QByteArray data)
{
    FlvAudioTag tag;
    tag.format = format;
    tag.data = std::move(data);
    switch (format) {
    case Format::Aac:
        tag.rate = Rate::k44;
        tag.stereo = true;
        break;
    case Format::Speex:
    case Format::G711ALaw:
    case Format::G711MuLaw:
    case Format::Nellymoser8kMono:
    case Format::Nellymoser16kMono:
        // For these formats sampleRate is ignored, and stereo keeps its default of false.
        tag.rate = Rate::k5_5;
        break;
    default:
        tag.rate = Rate(rateIndexFor(sampleRate));
        break;
    }
    return tag;
}

QByteArray FlvAudioTag::pack() const
{
    QByteArray out;
    const bool aac = format == Format::Aac;
    out.reserve(data.size() + (aac ? 2 : 1));
    // AAC from forCodec() gives 0xAF (10, 3, 1, 1), and Speex gives 0xB2 (11, 0, 1, 0).
    out.append(char((quint8(format) << 4) | (quint8(rate) << 2) | (sixteenBit ? 2 : 0) | (stereo ? 1 : 0)));
    if (aac)
        out.append(char(aacPacketType));
    out.append(data);
    return out;
}

std::optional<FlvAudioTag> FlvAudioTag::unpack(QByteArrayView body)
{
    if (body.isEmpty())
        return std::nullopt;
    const quint8 flags = quint8(body[0]);
    FlvAudioTag tag;
    tag.format = Format(flags >> 4);
    tag.rate = Rate((flags >> 2) & 3);
    tag.sixteenBit = flags & 2;
    tag.stereo = flags & 1;
    qsizetype offset = 1;
    if (tag.format == Format::Aac) {
        // Exactly two bytes are accepted and leave the data empty.
        if (body.size() < 2)
            return std::nullopt;
        tag.aacPacketType = AacPacketType(quint8(body[1]));
        offset = 2;
    }
    tag.data = body.sliced(offset).toByteArray();
    return tag;
}

} // namespace platform::media
