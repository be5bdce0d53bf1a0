/*
 * Keeps the first body left out and blends it into the start of the next one played, then forgets
 * it, so each gap is faded once.
 */
#include "platform/media/SoundSplice.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace platform::media {

void SoundSplice::leaveOut(const QByteArray &pcm)
{
    if (m_leftOut.isEmpty())
        m_leftOut = pcm;
}

QByteArray SoundSplice::join(QByteArray pcm)
{
    if (m_leftOut.isEmpty())
        return pcm;
    const qsizetype frameBytes = qsizetype(m_channels) * 2;
    const qsizetype frames = std::min(m_leftOut.size(), pcm.size()) / frameBytes;
    const auto *from = reinterpret_cast<const qint16 *>(m_leftOut.constData());
    auto *to = reinterpret_cast<qint16 *>(pcm.data());
    for (qsizetype f = 0; f < frames; ++f) {
        // Stays strictly between 0 and 1: over three frames the new body weighs 0.25, 0.5 and
        // 0.75.
        const double weight = double(f + 1) / double(frames + 1);
        for (qsizetype i = f * m_channels; i < (f + 1) * m_channels; ++i)
            to[i] = qint16(std::lround(from[i] * (1 - weight) + to[i] * weight));
    }
    m_leftOut.clear();
    return pcm;
}

} // namespace platform::media
