/*
 * Keeps the expected player as the last place read and a timer started at that moment, so the
 * current place is worked out on demand. Every operation that sets a place goes through placeAt().
 */
#include "RoomRunPlayerModel.h"

#include <algorithm>

double RoomRunPlayerModel::position() const
{
    if (!m_open)
        return 0;
    if (!m_playing)
        return m_place;
    // Placed at 20 s of a 24 s file, it gives 24 after six seconds, not 26.
    return std::min(m_duration, m_place + m_since.elapsed() / 1000.0);
}

void RoomRunPlayerModel::placeAt(double position, bool playing)
{
    // The timer restarts with each new place; otherwise time already contained in the place would
    // be added again.
    m_place = position;
    m_playing = playing;
    m_since.start();
}

void RoomRunPlayerModel::open(double position, double duration)
{
    m_open = true;
    // A reading without a duration keeps the one known before.
    if (duration > 0)
        m_duration = duration;
    placeAt(position, true);
}

void RoomRunPlayerModel::pause(double position)
{
    placeAt(position, false);
}

void RoomRunPlayerModel::play(double position)
{
    placeAt(position, true);
}

void RoomRunPlayerModel::seek(double position, bool playing)
{
    placeAt(position, playing);
}

void RoomRunPlayerModel::changeMode(int mode)
{
    if (mode == 2)
        m_open = false;
}

QStringList RoomRunPlayerModel::differences(const QJsonObject &serverRoom) const
{
    const QString shown = serverRoom.value(QStringLiteral("shareFile")).toObject().value(QStringLiteral("id")).toString();
    const QString expected = m_open ? fileId() : QString();
    if (shown == expected)
        return {};
    return {QStringLiteral("server shared file: %1, expected %2")
                .arg(shown.isEmpty() ? QStringLiteral("(none)") : shown, expected.isEmpty() ? QStringLiteral("(none)") : expected)};
}
