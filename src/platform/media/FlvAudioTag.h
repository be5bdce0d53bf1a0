#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace platform::media {

// The body of an FLV audio tag (and of an RTMP audio message): one flags byte naming the sound
// format, then for AAC a packet-type byte, then the codec's data.
struct FlvAudioTag
{
    // Sound format ids as the FLV format numbers them.
    enum class Format : quint8 {
        LinearPcmNative = 0,
        Adpcm = 1,
        Mp3 = 2,
        LinearPcmLittleEndian = 3,
        Nellymoser16kMono = 4,
        Nellymoser8kMono = 5,
        Nellymoser = 6,
        G711ALaw = 7,
        G711MuLaw = 8,
        Aac = 10,
        Speex = 11,
        Mp38k = 14,
        DeviceSpecific = 15,
    };
    // Two-bit rate index: 5.5, 11, 22 or 44 kHz. Codecs with a fixed rate (Speex at 16 kHz,
    // AAC, the 8 and 16 kHz Nellymoser variants) carry a conventional value that players ignore.
    enum class Rate : quint8 { k5_5 = 0, k11 = 1, k22 = 2, k44 = 3 };
    enum class AacPacketType : quint8 { SequenceHeader = 0, Raw = 1 };

    Format format = Format::Speex;
    Rate rate = Rate::k5_5;
    bool sixteenBit = true;
    bool stereo = false;
    AacPacketType aacPacketType = AacPacketType::Raw;   // AAC only
    QByteArray data;

    // The flags byte the usual encoders write for a mono stream of `format` at `sampleRate` Hz;
    // Speex and G.711 are always mono 16-bit with rate index 0, AAC always 44 kHz stereo.
    static FlvAudioTag forCodec(Format format, int sampleRate, QByteArray data = {});
    static int rateIndexFor(int sampleRate);

    QByteArray pack() const;
    // Empty input, or AAC without its packet-type byte, gives nothing.
    static std::optional<FlvAudioTag> unpack(QByteArrayView body);

    bool operator==(const FlvAudioTag &) const = default;
};

} // namespace platform::media
