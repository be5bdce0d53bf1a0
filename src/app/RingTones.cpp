/*
 * Plays each tone on a media player of its own. play() starts the player and adds a record, tied
 * together by a serial number; the player's signals then lead to onTime, onState or finish, which
 * look the player up in m_players and update its record. A normal end, an error and the time limit
 * all leave through finish().
 */
#include "app/RingTones.h"

#include "platform/device/Timer.h"
#include "platform/http/WebUrl.h"
#include "platform/media/MediaFilePlayer.h"

#include <QDebug>

#include <algorithm>

using platform::media::MediaElement;
using platform::media::MediaFilePlayer;
using platform::media::MediaPlayback;

namespace {

// A ring that has not ended by then (a long file named as a tone, a download that never
// finishes) gives its place up.
constexpr int kLongestRingMs = 30'000;

} // namespace

RingTones::RingTones(QObject *parent) : QObject(parent) {}

RingTones::~RingTones()
{
    // The players are also children of this object; deleting one takes it off the child list, so
    // QObject does not delete it twice.
    for (const Playing &playing : std::as_const(m_players))
        delete playing.player;
}

void RingTones::play(const QUrl &url, int times)
{
    if (!platform::http::isWebUrl(url) || m_players.size() >= kMaxAtOnce)
        return;
    const quint64 serial = m_nextSerial++;
    Ring ring;
    ring.url = url;
    m_rings.append(ring);
    m_serials.append(serial);
    // Both lists lose their head together, so equal indexes keep matching. A 17th tone pushes out
    // the oldest record, even if that tone is still playing.
    while (m_rings.size() > kKeptRecords) {
        m_rings.removeFirst();
        m_serials.removeFirst();
    }

    auto *player = new MediaFilePlayer(this);
    // Listed and connected before the element is set, so a state or error reported during that
    // call still finds its entry.
    m_players.append(Playing{player, serial, std::max(1, times)});
    connect(player, &MediaPlayback::stateChanged, this, [this, player](const QString &state) { onState(player, state); });
    connect(player, &MediaPlayback::mediaError, this, [this, player](const QString &detail) { finish(player, detail); });
    connect(player, &MediaPlayback::currentTimeChanged, this, [this, player](double seconds) { onTime(player, seconds); });
    MediaElement element;
    element.kind = MediaElement::Kind::Audio;
    element.url = url.toString();
    player->setAutoPlay(true);
    player->setMediaElement(element);
    // The limit runs from here and covers all repeats together, not each one.
    platform::device::Timer::singleShot(kLongestRingMs, player, [this, player] { finish(player, QStringLiteral("not ended in time")); });
}

RingTones::Playing *RingTones::playingOf(MediaPlayback *player)
{
    for (Playing &playing : m_players)
        if (playing.player == player)
            return &playing;
    return nullptr;
}

// Null once the record has been trimmed, which can happen before its tone ends, so callers must
// check.
RingTones::Ring *RingTones::record(quint64 serial)
{
    const qsizetype at = m_serials.indexOf(serial);
    return at < 0 ? nullptr : &m_rings[at];
}

void RingTones::onTime(MediaPlayback *player, double seconds)
{
    Playing *playing = playingOf(player);
    Ring *ring = playing ? record(playing->serial) : nullptr;
    // Position zero does not count as sound, and the flag limits the signal to one per tone,
    // however often it repeats.
    if (!ring || ring->sounded || seconds <= 0)
        return;
    ring->sounded = true;
    Q_EMIT sounded(ring->url);
}

void RingTones::onState(MediaPlayback *player, const QString &state)
{
    Playing *playing = playingOf(player);
    if (!playing)
        return;
    // A failure ends it through the player's error, which tells why.
    if (state == QLatin1String("ready") && player->currentTime() > 0) {
        // The end of the sound: once more, or done.
        if (Ring *ring = record(playing->serial))
            ++ring->plays;
        // With times = 2, the first end leaves 1 and plays again; the second leaves 0 and
        // finishes.
        if (--playing->timesLeft > 0)
            player->play();
        else
            finish(player);
    }
}

void RingTones::finish(MediaPlayback *player, const QString &error)
{
    // The first ending wins: a later timeout or error finds the player unlisted and changes
    // nothing.
    if (!playingOf(player))
        return;
    if (!error.isEmpty())
        qWarning().noquote() << "ring tone not played:" << player->mediaElement().value_or(MediaElement{}).url << error;
    for (qsizetype i = 0; i < m_players.size(); ++i) {
        if (m_players.at(i).player != player)
            continue;
        if (Ring *ring = record(m_players.at(i).serial)) {
            ring->finished = true;
            ring->failed = !error.isEmpty();
            ring->error = error;
        }
        m_players.removeAt(i);
        break;
    }
    // This can run inside one of the player's own signals, so deletion waits for the event loop;
    // disconnecting first keeps further signals away meanwhile.
    player->disconnect(this);
    player->deleteLater();
}
