#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace platform::media {
class MediaPlayback;
}

// The room's ring tones (a participant's arrival, a raised hand, a call), played through the
// media file player that plays the shared players' sound files. A tone already sounding is not
// cut off by the next one: each plays on a player of its own, its given number of times, and
// the player goes once it has finished or failed. A few play at once; more arriving together
// would be noise, and are left out.
class RingTones : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxAtOnce = 3;
    static constexpr int kKeptRecords = 16;

    // What became of one tone asked for.
    struct Ring {
        QUrl url;
        bool sounded = false;       // its sound reached the loudspeaker side
        int plays = 0;              // times played to its end
        bool finished = false;      // played to its end (every time) or failed
        bool failed = false;
        QString error;              // why it failed
    };

    explicit RingTones(QObject *parent = nullptr);
    ~RingTones() override;

    // Plays the sound at `url` (http or https) `times` times (once for anything below 1).
    void play(const QUrl &url, int times);
    // Tones asked for, oldest first; only the latest few are kept.
    const QList<Ring> &rings() const { return m_rings; }
    int playing() const { return int(m_players.size()); }

Q_SIGNALS:
    void sounded(const QUrl &url);

private:
    struct Playing {
        platform::media::MediaPlayback *player;
        quint64 serial;
        int timesLeft;
    };
    Ring *record(quint64 serial);
    void onState(platform::media::MediaPlayback *player, const QString &state);
    void onTime(platform::media::MediaPlayback *player, double seconds);
    void finish(platform::media::MediaPlayback *player, const QString &error = QString());
    Playing *playingOf(platform::media::MediaPlayback *player);

    QList<Playing> m_players;
    QList<Ring> m_rings;
    QList<quint64> m_serials;       // beside m_rings
    quint64 m_nextSerial = 0;
};
