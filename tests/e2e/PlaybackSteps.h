#pragma once

// How another participant's stream plays on a client, through the test hook's "watchPlayback"
// (from now on, follow every shown view of another participant's live stream) and "playback"
// (what each followed view played since: "pictures", "sounds", the longest pauses
// "pictureGapMs" and "soundGapMs", and "restarted": whether the view started its stream again).
#include "ClientProcess.h"

#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace e2e {

inline void watchPlayback(ClientProcess &client)
{
    client.request(QJsonObject{{QStringLiteral("op"), QStringLiteral("watchPlayback")}});
}

// What the client's view of `account` in `host` (the class of the panel or cell that holds it)
// played since the last watchPlayback; none while the client follows no such view.
inline std::optional<QJsonObject> playbackOf(ClientProcess &client, const QString &account, const QString &host)
{
    const QJsonObject answer = client.request(QJsonObject{{QStringLiteral("op"), QStringLiteral("playback")}});
    for (const QJsonValue &view : answer.value(QStringLiteral("views")).toArray()) {
        const QJsonObject entry = view.toObject();
        if (entry.value(QStringLiteral("account")).toString() == account && entry.value(QStringLiteral("host")).toString() == host)
            return entry;
    }
    return std::nullopt;
}

// Follows the client's views from now on, once it shows one of `account` in `host`.
inline bool watchFromNow(ClientProcess &client, const QString &account, const QString &host, int timeoutMs)
{
    return testsupport::waitUntil([&] {
        watchPlayback(client);
        return playbackOf(client, account, host).has_value();
    }, timeoutMs);
}

// Whether her stream comes to play steadily on every one of `clients`: `pictures` new pictures
// in her view in `host` without a restart and, where `maxPauseMs` is given, without a longer
// pause. Every client is followed at once; a client's watch starts again as soon as its window
// is spoilt (a restart, a longer pause, no view of her yet), not when the time-out ends, so a
// stream that settles (it is published again a few seconds after an entry) is seen as soon as
// it has played so long.
inline bool playsSteadily(const QList<ClientProcess *> &clients, const QString &account, const QString &host, int pictures,
                          std::optional<double> maxPauseMs, int timeoutMs)
{
    QList<ClientProcess *> waiting = clients;
    for (ClientProcess *each : waiting)
        watchPlayback(*each);
    return testsupport::waitUntil([&] {
        for (qsizetype i = waiting.size() - 1; i >= 0; --i) {
            ClientProcess &each = *waiting.at(i);
            const std::optional<QJsonObject> played = playbackOf(each, account, host);
            const bool spoilt = !played || played->value(QStringLiteral("restarted")).toBool()
                                || (maxPauseMs && played->value(QStringLiteral("pictureGapMs")).toDouble() > *maxPauseMs);
            if (spoilt)
                watchPlayback(each);
            else if (played->value(QStringLiteral("pictures")).toInt() >= pictures)
                waiting.removeAt(i);
        }
        return waiting.isEmpty();
    }, timeoutMs);
}

} // namespace e2e
