#include "RoomRunAction.h"

#include "RoomRunActing.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

#include "support/WaitUntil.h"

#include <QJsonObject>

#include <cmath>

using namespace roomrun;

namespace {

// How a seek is done: a click on the middle of the bar, or one of the two step buttons.
enum PlayerSeek { kSeekBarMiddle = 0, kSeekBack = 1, kSeekForward = 2 };

// Keeps a step away from the end of the file, where its player stops by itself.
constexpr double kEndMarginS = 3;

QJsonObject playerShown(ClientProcess &client)
{
    return client.state().value(QStringLiteral("player")).toObject();
}

// Who may open and close the room's shared file: the presenter, an assistant with the right, the
// speaker; on the stage's or the teaching mode's panel, where the shared-file button is.
QStringList fileOpeners(const RoomRunModel &m)
{
    QStringList out;
    if (m.mode() == 2)
        return out;
    for (const QString &account : m.present())
        if (RoomRunModel::manages(account) || account == m.speaker())
            out << account;
    return out;
}

// The presenter's synchronised operations lead the room's players: his alone, where his player
// is in the room (not on the video wall).
QStringList playerLeaderIf(const RoomRunModel &m, bool allowed)
{
    return teacherIf(allowed && m.mode() != 2 && m.isPresent(kTeacher));
}

// The player's page of the room, brought forward from the navigation bar where another is shown.
QString showPlayerPanel(ClientProcess &client)
{
    if (client.shows(QStringLiteral("UIPlayer"), QStringLiteral("pp")))
        return {};
    return refusal(client.clickOnceReachable(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry3"), kActMs),
                   QStringLiteral("the navigation bar's player entry"));
}

// Clicks one of the player's controls and waits until the presenter's own player shows what
// `done` wants; `shown` is then what it shows.
QString playerControl(ClientProcess &client, const QString &control, const std::function<bool(const QJsonObject &)> &done,
                      QJsonObject &shown)
{
    if (const QString refused = showPlayerPanel(client); !refused.isEmpty())
        return refused;
    if (const QString refused = refusal(client.clickOnceReachable(QStringLiteral("UIPlayer"), 0, control, kActMs),
                                        QStringLiteral("the player's %1").arg(control));
        !refused.isEmpty())
        return refused;
    if (!testsupport::waitUntil([&] { return done(shown = playerShown(client)); }, kActMs))
        return QStringLiteral("the player did not follow its %1 (state %2, at %3 s)")
            .arg(control, shown.value(QStringLiteral("state")).toString())
            .arg(shown.value(QStringLiteral("time")).toDouble());
    return {};
}

bool inState(const QJsonObject &player, const char *state)
{
    return player.value(QStringLiteral("open")).toBool() && player.value(QStringLiteral("state")).toString() == QLatin1String(state);
}

double timeOf(const QJsonObject &player)
{
    return player.value(QStringLiteral("time")).toDouble();
}

// The opener picks the room's sound file in the shared-file window; every player starts it.
QString openSoundFile(RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step)
{
    ClientProcess &opener = clientOf(w, step.who);
    const QString window = QStringLiteral("UIShareFileWin");
    if (const QString refused = refusal(opener.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")), QStringLiteral("boxShareFile"));
        !refused.isEmpty())
        return refused;
    if (const QString refused = refusal(opener.clickOnceReachable(window, 0, QStringLiteral("publicHeader"), kActMs),
                                        QStringLiteral("the public files' section"));
        !refused.isEmpty())
        return refused;
    if (!testsupport::waitUntil([&] { return opener.text(window, QStringLiteral("fileName")).contains(QStringLiteral("listening-exercise")); },
                                kActMs))
        return QStringLiteral("the sound file is not listed");
    // The presenter's player starts it anew: it plays from near its start where it did not play;
    // where it played, it goes back from the place it showed just before the click (a place
    // within a second of the start is as good as the start for the room's check).
    ClientProcess &teacher = clientOf(w, kTeacher);
    QJsonObject shown = playerShown(teacher);
    const bool wasPlaying = inState(shown, "playing");
    const double before = timeOf(shown);
    if (const QString refused = refusal(opener.clickOnceReachable(window, 0, QStringLiteral("fileName"), kActMs), QStringLiteral("the sound file"));
        !refused.isEmpty())
        return refused;
    const bool started = testsupport::waitUntil([&] {
        shown = playerShown(teacher);
        return shown.value(QStringLiteral("fileId")).toString() == RoomRunPlayerModel::fileId() && inState(shown, "playing")
               && timeOf(shown) < (wasPlaying && before >= 0.5 ? before - 0.1 : 3.0);
    }, kActMs);
    m.player().open(timeOf(shown), shown.value(QStringLiteral("duration")).toDouble());
    if (!started)
        return QStringLiteral("the presenter's player did not start the file (state %1, at %2 s)")
            .arg(shown.value(QStringLiteral("state")).toString())
            .arg(timeOf(shown));
    return refusal(opener.click(window, 0, QStringLiteral("closeBox")), QStringLiteral("the shared-file window's close box"));
}

// The presenter's play button: it pauses a playing file and plays a paused one.
QString pressPlayButton(RoomRunWorld &w, RoomRunModel &m, bool toPlaying)
{
    QJsonObject shown;
    const QString done = playerControl(clientOf(w, kTeacher), QStringLiteral("pp"), [&](const QJsonObject &player) {
        return inState(player, toPlaying ? "playing" : "paused");
    }, shown);
    if (toPlaying)
        m.player().play(timeOf(shown));
    else
        m.player().pause(timeOf(shown));
    return done;
}

// Where a seek goes: the middle of the bar is half the file; a step is 20 s of it from the whole
// second shown.
double seekTarget(const RoomRunPlayerModel &player, int way)
{
    const double from = player.position();
    if (way == kSeekBack)
        return std::max(0.0, std::floor(from) - 20);
    if (way == kSeekForward)
        return std::min(player.duration(), std::floor(from) + 20);
    return player.duration() / 2;
}

// The seeks whose place lies clearly apart from where the player is: the presenter's player is
// known to be within a second of the model's place, and a place closer than that to the target
// would pass for the seek's before the click has taken effect.
QList<int> distinctSeeks(const RoomRunModel &m, const QString &)
{
    constexpr double kApartS = 2.5;
    QList<int> out;
    for (const int way : {kSeekBarMiddle, kSeekBack, kSeekForward})
        if (std::abs(seekTarget(m.player(), way) - m.player().position()) >= kApartS)
            out << way;
    return out;
}

QString seekPlayer(RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step)
{
    ClientProcess &teacher = clientOf(w, kTeacher);
    const bool playing = m.player().playing();
    const double target = seekTarget(m.player(), step.arg);
    const QString control = step.arg == kSeekBack      ? QStringLiteral("sl")
                            : step.arg == kSeekForward ? QStringLiteral("sr")
                                                       : QStringLiteral("seekBar");
    QJsonObject shown;
    const QString done = playerControl(teacher, control, [&](const QJsonObject &player) {
        return player.value(QStringLiteral("open")).toBool() && std::abs(timeOf(player) - target) < 1.5;
    }, shown);
    m.player().seek(timeOf(shown), playing);
    return done;
}

} // namespace

namespace roomrun {

const QList<RoomRunAction> &playerActions()
{
    static const QList<RoomRunAction> table{
        {"openPlayer", 4, fileOpeners, {}, openSoundFile},
        {"pausePlayer", 3, [](const RoomRunModel &m) { return playerLeaderIf(m, m.player().playing() && m.player().before(kEndMarginS)); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) { return pressPlayButton(w, m, false); }},
        {"playPlayer", 3, [](const RoomRunModel &m) { return playerLeaderIf(m, m.player().isOpen() && !m.player().playing() && m.player().before(kEndMarginS)); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) { return pressPlayButton(w, m, true); }},
        {"seekPlayer", 3,
         [](const RoomRunModel &m) { return playerLeaderIf(m, m.player().before(kEndMarginS) && !distinctSeeks(m, {}).isEmpty()); },
         distinctSeeks,
         seekPlayer},
        {"closePlayer", 2,
         [](const RoomRunModel &m) { return m.player().isOpen() ? fileOpeners(m) : QStringList{}; }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             ClientProcess &closer = clientOf(w, step.who);
             m.player().close();
             if (const QString refused = showPlayerPanel(closer); !refused.isEmpty())
                 return refused;
             return refusal(closer.clickOnceReachable(QStringLiteral("UIPlayer"), 0, QStringLiteral("cl"), kActMs),
                            QStringLiteral("the player's close button"));
         }},
    };
    return table;
}

} // namespace roomrun
