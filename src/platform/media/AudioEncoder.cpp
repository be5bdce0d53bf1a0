/*
 * Encodes microphone samples with libavcodec and packs each packet as an FLV audio body. After a
 * successful open(), encode() queues samples in m_pending, sends every whole frame to the codec,
 * and drain() turns the packets into stamped tags. Times come from m_clockMs plus a sample index,
 * so uneven arrival of the calls does not show in them.
 */
#include "platform/media/AudioEncoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>

namespace platform::media {

AudioEncoder::AudioEncoder() = default;
AudioEncoder::~AudioEncoder() = default;

bool AudioEncoder::open(const Settings &settings)
{
    quietCodecLog();
    // The old encoder goes first, so a failed open() leaves isOpen() false even if it was open
    // before.
    m_context.reset();
    m_pending.clear();
    m_nextSampleIndex = 0;
    m_started = false;
    m_error.clear();
    m_settings = settings;
    m_sampleRate = AudioCodecInfo::sampleRate(settings.codec, settings.rateKHz);
    const AVCodec *codec = avcodec_find_encoder_by_name(AudioCodecInfo::encoderName(settings.codec));
    if (!codec) {
        m_error = QStringLiteral("no %1 encoder").arg(AudioCodecInfo::name(settings.codec));
        return false;
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    context->sample_rate = m_sampleRate;
    // One tick is one sample, which lets encode() use the sample index as pts and drain() turn it
    // back into milliseconds.
    context->time_base = AVRational{1, m_sampleRate};
    av_channel_layout_default(&context->ch_layout, 1);
    // libavcodec's Nellymoser encoder takes float samples; the other three take 16-bit integers.
    context->sample_fmt = settings.codec == AudioCodec::Nellymoser ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16;
    // These options are private to the Speex encoder and must be set before it is opened.
    if (settings.codec == AudioCodec::Speex) {
        av_opt_set_int(context->priv_data, "cbr_quality", std::clamp(settings.speexQuality, 0, 10), 0);
        av_opt_set_int(context->priv_data, "frames_per_packet", std::clamp(settings.framesPerPacket, 1, 8), 0);
    }
    const int result = avcodec_open2(context.get(), codec, nullptr);
    if (result < 0) {
        m_error = avErrorText(result);
        return false;
    }
    // G.711 takes any length; 20 ms keeps the packets small.
    m_frameSamples = context->frame_size > 0 ? context->frame_size : m_sampleRate / 50;
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    m_context = std::move(context);
    return true;
}

QList<EncodedTag> AudioEncoder::encode(const QByteArray &pcm, quint32 timestampMs)
{
    QList<EncodedTag> out;
    if (!m_context)
        return out;
    // The clock follows the samples; a gap in the input (silence not sent) moves it on.
    const qint64 pendingSamples = m_pending.size() / 2;
    // The time at which the first sample of `pcm` is due. With the clock at 1000, 16 kHz, 3200
    // samples sent and 160 pending, it is 1000 + 3360 * 1000 / 16000 = 1210.
    const qint64 expected = m_clockMs + (m_nextSampleIndex + pendingSamples) * 1000 / m_sampleRate;
    // Up to 200 ms of lateness is taken as jitter, and an earlier time stamp does not move the
    // clock back.
    if (!m_started || qint64(timestampMs) > expected + 200) {
        // The base is set so that the first new sample falls on `timestampMs`: in the example
        // above, a stamp of 2000 gives 2000 - 210 = 1790.
        m_clockMs = quint32(qint64(timestampMs) - (m_nextSampleIndex + pendingSamples) * 1000 / m_sampleRate);
        m_started = true;
    }
    m_pending.append(pcm);
    const qsizetype frameBytes = qsizetype(m_frameSamples) * 2;
    while (m_pending.size() >= frameBytes) {
        av_frame_unref(m_frame.get());
        m_frame->format = m_context->sample_fmt;
        m_frame->nb_samples = m_frameSamples;
        m_frame->sample_rate = m_sampleRate;
        av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout);
        if (av_frame_get_buffer(m_frame.get(), 0) < 0)
            break;
        const auto *samples = reinterpret_cast<const qint16 *>(m_pending.constData());
        if (m_context->sample_fmt == AV_SAMPLE_FMT_FLT) {
            auto *target = reinterpret_cast<float *>(m_frame->data[0]);
            for (int i = 0; i < m_frameSamples; ++i)
                target[i] = samples[i] / 32768.0f;
        } else {
            std::copy_n(samples, m_frameSamples, reinterpret_cast<qint16 *>(m_frame->data[0]));
        }
        // Samples are counted and taken off the queue before sending, so a failed send neither
        // repeats them nor shifts the times of later ones.
        m_frame->pts = m_nextSampleIndex;
        m_nextSampleIndex += m_frameSamples;
        m_pending.remove(0, frameBytes);
        if (avcodec_send_frame(m_context.get(), m_frame.get()) < 0)
            break;
        drain(out);
    }
    return out;
}

void AudioEncoder::drain(QList<EncodedTag> &out)
{
    while (avcodec_receive_packet(m_context.get(), m_packet.get()) == 0) {
        // An encoder with look-ahead can give a negative pts; held at 0, it stamps no body before
        // the clock's base. A pts of 640 at 16 kHz adds 40 ms.
        const qint64 pts = m_packet->pts == AV_NOPTS_VALUE ? 0 : std::max<qint64>(0, m_packet->pts);
        const quint32 at = m_clockMs + quint32(pts * 1000 / m_sampleRate);
        const FlvAudioTag tag = FlvAudioTag::forCodec(AudioCodecInfo::flvFormat(m_settings.codec, m_sampleRate),
                                                      m_sampleRate,
                                                      QByteArray(reinterpret_cast<const char *>(m_packet->data),
                                                                 m_packet->size));
        out.append({at, tag.pack(), true});
        av_packet_unref(m_packet.get());
    }
}

} // namespace platform::media
