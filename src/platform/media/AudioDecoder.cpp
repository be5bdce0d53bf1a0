/*
 * Decodes FLV audio bodies with libavcodec and resamples the result. For each body decode()
 * unpacks the tag, has ensureDecoder() provide a decoder that fits it, sends the data and collects
 * the frames that come out. The decoder is rebuilt when the format, the rate index or the AAC
 * configuration changes. Once m_failed is set, decode() returns nothing for the rest of the
 * object's life.
 */
#include "platform/media/AudioDecoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace platform::media {

namespace {

constexpr int kMaxErrorsInRow = 50;

struct CodecChoice
{
    // No decoder exists for this default, so a format that choose() does not map ends in
    // ensureDecoder() setting m_failed.
    AVCodecID id = AV_CODEC_ID_NONE;
    int sampleRate = 0;     // 0: from the rate index
    int channels = 0;       // 0: from the flags
};

CodecChoice choose(const FlvAudioTag &tag)
{
    using F = FlvAudioTag::Format;
    switch (tag.format) {
    case F::Speex: return {AV_CODEC_ID_SPEEX, 16000, 1};
    case F::G711ALaw: return {AV_CODEC_ID_PCM_ALAW, 8000, 1};
    case F::G711MuLaw: return {AV_CODEC_ID_PCM_MULAW, 8000, 1};
    case F::Nellymoser8kMono: return {AV_CODEC_ID_NELLYMOSER, 8000, 1};
    case F::Nellymoser16kMono: return {AV_CODEC_ID_NELLYMOSER, 16000, 1};
    case F::Nellymoser: return {AV_CODEC_ID_NELLYMOSER, 0, 0};
    case F::Aac: return {AV_CODEC_ID_AAC, 0, 0};
    case F::Mp3: return {AV_CODEC_ID_MP3, 0, 0};
    case F::Mp38k: return {AV_CODEC_ID_MP3, 8000, 0};
    case F::LinearPcmNative:
    case F::LinearPcmLittleEndian:
        return {tag.sixteenBit ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_PCM_U8, 0, 0};
    case F::Adpcm: return {AV_CODEC_ID_ADPCM_SWF, 0, 0};
    case F::DeviceSpecific: break;
    }
    return {};
}

int rateOfIndex(FlvAudioTag::Rate rate)
{
    switch (rate) {
    case FlvAudioTag::Rate::k5_5: return 5512;
    case FlvAudioTag::Rate::k11: return 11025;
    case FlvAudioTag::Rate::k22: return 22050;
    case FlvAudioTag::Rate::k44: return 44100;
    }
    return 44100;
}

} // namespace

AudioDecoder::AudioDecoder() : m_frame(av_frame_alloc()), m_packet(av_packet_alloc())
{
    quietCodecLog();
}
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::ensureDecoder(const FlvAudioTag &tag)
{
    const bool aacHeader = tag.format == FlvAudioTag::Format::Aac
        && tag.aacPacketType == FlvAudioTag::AacPacketType::SequenceHeader;
    // The first tag counts as a change, since m_format starts empty and m_rateIndex at -1. An AAC
    // header repeated with the same bytes does not, so the running decoder keeps its state.
    const bool changed = m_format != tag.format || m_rateIndex != int(tag.rate) || (aacHeader && tag.data != m_config);
    if (m_context && !changed)
        return true;
    // This is not a failure: m_failed stays unset, so a header that comes later can still start
    // the decoder.
    if (tag.format == FlvAudioTag::Format::Aac && !aacHeader && m_config.isEmpty())
        return false;       // wait for the AAC configuration
    m_context.reset();
    const CodecChoice choice = choose(tag);
    const AVCodec *codec = avcodec_find_decoder(choice.id);
    if (!codec) {
        m_failed = true;
        return false;
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    context->sample_rate = choice.sampleRate ? choice.sampleRate : rateOfIndex(tag.rate);
    av_channel_layout_default(&context->ch_layout, choice.channels ? choice.channels : (tag.stereo ? 2 : 1));
    if (aacHeader)
        m_config = tag.data;
    // The configuration must be in place before avcodec_open2(), because the AAC decoder reads it
    // while opening.
    if (tag.format == FlvAudioTag::Format::Aac)
        setExtradata(context.get(), m_config);
    if (avcodec_open2(context.get(), codec, nullptr) < 0) {
        m_failed = true;
        return false;
    }
    // Format and rate are noted only once the decoder is open, so format() does not report a codec
    // that could not be started.
    m_format = tag.format;
    m_rateIndex = int(tag.rate);
    m_context = std::move(context);
    return true;
}

QByteArray AudioDecoder::decode(QByteArrayView body)
{
    const auto tag = FlvAudioTag::unpack(body);
    if (!tag || m_failed || !ensureDecoder(*tag))
        return {};
    // A sequence header has done its work in ensureDecoder() and holds no sound.
    if (tag->format == FlvAudioTag::Format::Aac && tag->aacPacketType != FlvAudioTag::AacPacketType::Raw)
        return {};
    // The body is copied because av_new_packet() adds the zeroed padding that libavcodec's readers
    // may run into; a view of the body does not promise it.
    if (tag->data.isEmpty() || av_new_packet(m_packet.get(), int(tag->data.size())) < 0)
        return {};
    memcpy(m_packet->data, tag->data.constData(), tag->data.size());
    const int sent = avcodec_send_packet(m_context.get(), m_packet.get());
    av_packet_unref(m_packet.get());
    // EAGAIN only says that frames wait to be read, so it is not counted. Other errors add up
    // until a frame comes out; the 50th in a row gives the stream up.
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
        if (++m_errorsInRow >= kMaxErrorsInRow)
            m_failed = true;
        return {};
    }
    QByteArray out;
    // One packet can yield several frames or none, so the loop runs until the decoder has no more.
    while (avcodec_receive_frame(m_context.get(), m_frame.get()) == 0) {
        m_errorsInRow = 0;
        out.append(resample(m_frame.get()));
        av_frame_unref(m_frame.get());
    }
    return out;
}

QByteArray AudioDecoder::resample(const AVFrame *frame)
{
    return m_resampler.convert(frame);
}

} // namespace platform::media
