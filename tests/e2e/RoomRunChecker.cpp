#include "RoomRunChecker.h"

#include "RoomRunBoardModel.h"
#include "RoomRunChatCheck.h"
#include "RoomRunClientCheck.h"
#include "RoomRunMarksCheck.h"
#include "RoomRunModel.h"
#include "RoomRunPlayerCheck.h"
#include "RoomRunPollingCheck.h"
#include "RoomRunRecords.h"
#include "RoomRunSoundCheck.h"
#include "RoomRunWorld.h"

#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

using Kind = RoomRunChecker::Kind;
using roomrun::memberOf;

// The checks of the room's tools and of the user list, each family's in a file of its own,
// with the time each gives a change: the pictures' and the moving tools' two seconds, the
// lists' one.
const QList<std::pair<RoomRunClientCheck, Kind>> &toolChecks()
{
    static const QList<std::pair<RoomRunClientCheck, Kind>> checks{
        {roomrun::playerDifferences, Kind::Picture}, {roomrun::boardDifferences, Kind::Picture},
        {roomrun::chatCheck, Kind::List},           {roomrun::pollingCheck, Kind::List},
        {roomrun::marksCheck, Kind::List},          {roomrun::levelCheck, Kind::Picture}};
    return checks;
}

QList<RoomRunChecker::Finding> findings(const QStringList &texts, Kind kind, const QString &account)
{
    QList<RoomRunChecker::Finding> out;
    for (const QString &text : texts)
        out.append({text, kind, account});
    return out;
}

QStringList textsOf(const QList<RoomRunChecker::Finding> &found)
{
    QStringList out;
    for (const RoomRunChecker::Finding &finding : found)
        out << finding.text;
    return out;
}

// The server's cells as the clients number them: the account of each cell from the first.
QStringList serverCells(const QJsonObject &serverRoom, int count)
{
    QStringList out(count);
    for (const QJsonValue &value : serverRoom.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject cell = value.toObject();
        const int index = cell.value(QStringLiteral("videoIndex")).toInt() - 1;
        if (index >= 0 && index < count)
            out[index] = cell.value(QStringLiteral("account")).toString();
    }
    return out;
}

int layoutCells(const QJsonObject &serverRoom)
{
    const QJsonObject room = serverRoom.value(QStringLiteral("room")).toObject();
    const int mode = room.value(QStringLiteral("roomMode")).toInt();
    if (mode == 0)
        return 0;
    const QString layout = room.value(mode == 2 ? QStringLiteral("videosLayout") : QStringLiteral("roomLayout")).toString();
    return layout.isEmpty() && mode == 1 ? 6 : layout.toInt();
}

// The client's raised hands in the room's order: onMic 1, by their places.
QStringList clientQueue(const QJsonObject &state)
{
    QList<std::pair<double, QString>> hands;
    for (const QJsonValue &value : state.value(QStringLiteral("userRoles")).toArray()) {
        const QJsonObject role = value.toObject();
        if (role.value(QStringLiteral("onMic")).toDouble() == 1)
            hands.append({role.value(QStringLiteral("micNO")).toDouble(), role.value(QStringLiteral("account")).toString()});
    }
    std::sort(hands.begin(), hands.end());
    QStringList out;
    for (const auto &hand : hands)
        out << hand.second;
    return out;
}

QString listed(const QStringList &list)
{
    QStringList shown = list;
    for (QString &entry : shown)
        if (entry.isEmpty())
            entry = QStringLiteral("-");
    return QLatin1Char('[') + shown.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString sortedList(QStringList list)
{
    list.sort();
    return listed(list);
}

// One line of what the client shows, beside the server's.
QString shownLine(const QString &account, const QJsonObject &state)
{
    if (state.isEmpty())
        return QStringLiteral("%1: no answer").arg(account);
    QStringList live;
    for (const QJsonValue &value : state.value(QStringLiteral("cellVideo")).toArray()) {
        const QJsonObject cell = value.toObject();
        // "live/302/40ms/5/S": the live picture, 302 pictures so far, the last 40 ms ago, its
        // level bar 5 wide, the stream S played.
        live << QStringLiteral("%1/%2/%3ms/%4/%5").arg(cell.value(QStringLiteral("live")).toBool() ? QStringLiteral("live") : QStringLiteral("off"))
                    .arg(cell.value(QStringLiteral("pictures")).toInt())
                    .arg(cell.value(QStringLiteral("sinceLastPictureMs")).toInt(-1))
                    .arg(cell.value(QStringLiteral("level")).toInt())
                    .arg(cell.value(QStringLiteral("stream")).toString());
    }
    // The presenter's area and the speaker's panel in teaching mode, alike.
    QStringList panels;
    for (const QJsonValue &value : state.value(QStringLiteral("panels")).toArray()) {
        const QJsonObject panel = value.toObject();
        panels << QStringLiteral("%1 %2/%3/%4ms/%5").arg(panel.value(QStringLiteral("account")).toString(),
                                                        panel.value(QStringLiteral("live")).toBool() ? QStringLiteral("live") : QStringLiteral("off"))
                      .arg(panel.value(QStringLiteral("pictures")).toInt())
                      .arg(panel.value(QStringLiteral("sinceLastPictureMs")).toInt(-1))
                      .arg(panel.value(QStringLiteral("stream")).toString());
    }
    const QJsonObject room = state.value(QStringLiteral("room")).toObject();
    return QStringLiteral("%1: view %2, inRoom %3, mode %4, publishes %14, cells %5 (%6), panels (%13), users %7, speaker %8, queue %9, "
                          "lock %10, no videos %11, no sound %12")
        .arg(account, state.value(QStringLiteral("view")).toString())
        .arg(int(state.value(QStringLiteral("inRoom")).toBool()))
        .arg(state.value(QStringLiteral("roomMode")).toInt())
        .arg(listed(roomrun::stringsOf(state.value(QStringLiteral("cells")).toArray())), live.join(QLatin1Char(' ')),
             listed(roomrun::stringsOf(state.value(QStringLiteral("users")).toArray())),
             state.value(QStringLiteral("speaker")).toString(), listed(clientQueue(state)))
        .arg(room.value(QStringLiteral("lock")).toInt())
        .arg(room.value(QStringLiteral("limitAllVideoFlag")).toInt())
        .arg(room.value(QStringLiteral("limitAllAudioFlag")).toInt())
        .arg(panels.join(QStringLiteral(", ")), state.value(QStringLiteral("publishing")).toString())
        + QStringLiteral(", whiteboards ") + RoomRunBoardModel::text(state.value(QStringLiteral("boards")).toObject());
}

} // namespace

RoomRunChecker::RoomRunChecker(RoomRunWorld &world, const RoomRunModel &model) : m_world(world), m_model(model), m_notices(model)
{
}

RoomRunChecker::Verdict RoomRunChecker::settle(int timeoutMs, bool whole)
{
    Verdict verdict;
    QElapsedTimer clock;
    clock.start();
    // A step that brings a program into the room anew gives its client till she is back; the
    // server decides its room then, and brings the notices of no step of the users.
    const bool returning = !whole || timeoutMs > kStepMs;
    m_notices.expect(!returning);
    // Quiet first: every client has had an answer to everything it sent.
    QStringList busy;
    if (!testsupport::waitUntil([&] { return (busy = unanswered()).isEmpty(); }, timeoutMs)) {
        verdict.failures = busy + textsOf(look(verdict, whole));
        return verdict;
    }
    // What the others show of it may still be on its way (the room's notices to them, a new
    // cell's player starting), and where the server decides (a return after a lost connection),
    // the room is quiet once its record has stayed the same for a while with every client
    // agreeing: a returning client's requests may still change it after the lists agree.
    const qint64 quiet = clock.elapsed();
    qint64 changed = quiet;
    qint64 agreeing = quiet;
    QHash<QString, qint64> back;
    QJsonObject last;
    bool done = false;
    testsupport::waitUntil([&] {
        const qint64 started = clock.elapsed();
        const QList<Finding> found = look(verdict, whole);
        verdict.failures = textsOf(found);
        if (verdict.serverRoom != last) {
            last = verdict.serverRoom;
            changed = started;
        }
        if (!found.isEmpty() || changed == started)
            agreeing = started;
        for (const QString &account : std::as_const(m_outOfRoom))
            back.insert(account, started);
        // Each difference may last the time a user gives it, from the room's change.
        QStringList overdue;
        qint64 late = 0;
        for (const Finding &finding : found) {
            const qint64 allowed = allowedMs(finding, returning, last);
            const bool servers = finding.kind == Kind::Server || finding.kind == Kind::Turn;
            const qint64 since = servers ? quiet : std::max(changed, back.value(finding.account, quiet));
            if (allowed >= 0 && started - since > allowed) {
                overdue << finding.text;
                late = std::max(late, started - since);
            }
        }
        if (!overdue.isEmpty()) {
            QStringList rest = verdict.failures;
            for (const QString &text : std::as_const(overdue))
                rest.removeOne(text);
            verdict.failures = overdue + rest;
            verdict.failures << QStringLiteral("(still so %1 s after the room's change: a list, a mark or a notice has %2 s, a "
                                               "picture %3 s)")
                                    .arg(late / 1000.0, 0, 'f', 1)
                                    .arg(kListMs / 1000.0)
                                    .arg(kPictureMs / 1000.0);
            return true;
        }
        done = found.isEmpty() && (whole || started - agreeing >= kQuietMs);
        return done;
    }, int(std::max<qint64>(0, timeoutMs - clock.elapsed())));
    // An agreement that never stayed for the quiet time it needs is no agreement.
    if (!done && verdict.failures.isEmpty())
        verdict.failures << QStringLiteral("the room never stayed the same for %1 s with every client agreeing").arg(kQuietMs / 1000.0);
    if (verdict.failures.isEmpty())
        m_notices.agreed(m_states);
    m_started = true;
    return verdict;
}

qint64 RoomRunChecker::allowedMs(const Finding &finding, bool returning, const QJsonObject &serverRoom) const
{
    // Before the first step the programs start; after a return the server decides when its
    // room is back, and a client that is not back yet has till then.
    if (!m_started || finding.kind == Kind::Again
        || (returning && (finding.kind == Kind::Server || finding.kind == Kind::Turn || m_outOfRoom.contains(finding.account))))
        return -1;
    switch (finding.kind) {
    case Kind::List:
        return kListMs;
    case Kind::Turn:
        return qint64(serverRoom.value(QStringLiteral("room")).toObject().value(QStringLiteral("pollingLength")).toDouble() * 1000) + kPictureMs;
    default:
        return kPictureMs;
    }
}

QStringList RoomRunChecker::unanswered()
{
    QStringList out;
    for (const QString &account : m_model.present()) {
        ClientProcess *client = m_world.client(account);
        if (!client || !client->running())
            continue;
        const QJsonObject state = client->state();
        if (state.isEmpty())
            out << QStringLiteral("%1: no answer from the client").arg(account);
        else if (const int pending = state.value(QStringLiteral("pending")).toInt(); pending > 0)
            out << QStringLiteral("%1: %2 records sent and not answered").arg(account).arg(pending);
    }
    return out;
}

QList<RoomRunChecker::Finding> RoomRunChecker::look(Verdict &verdict, bool whole)
{
    m_outOfRoom.clear();
    m_states.clear();
    verdict.serverRoom = m_world.server().roomState(RoomRunWorld::room());
    if (verdict.serverRoom.isEmpty())
        return {{QStringLiteral("the server did not tell its room"), Kind::Server, QString()}};
    QList<Finding> found;
    found += findings(m_model.differences(verdict.serverRoom, whole), Kind::Server, QString());
    if (whole) {
        // Polling fills a free cell at its next turn, once the server polls.
        const QJsonObject room = verdict.serverRoom.value(QStringLiteral("room")).toObject();
        const Kind turn = room.value(QStringLiteral("pollingFlag")).toDouble() == 1 ? Kind::Turn : Kind::Server;
        found += findings(m_model.turnDifferences(verdict.serverRoom), turn, QString());
        found += findings(roomrun::microphoneDifferences(verdict.serverRoom, m_model), Kind::Server, QString());
    }
    const QStringList members = roomrun::accountsOf(verdict.serverRoom.value(QStringLiteral("members")).toArray());
    QStringList shown{QStringLiteral("server: ") + QString::fromUtf8(QJsonDocument(verdict.serverRoom).toJson(QJsonDocument::Compact))};
    // Every client is asked first, then compared: a cell's stream is the one its occupant's
    // own client publishes.
    for (const QString &account : m_model.present()) {
        ClientProcess *client = m_world.client(account);
        if (!client || !client->running()) {
            found.append({client ? QStringLiteral("%1: the program is not running (%2)").arg(account, client->ending())
                                 : QStringLiteral("%1: the run has no program of hers").arg(account),
                          Kind::List, account});
            m_outOfRoom.insert(account);
            continue;
        }
        const QJsonObject state = client->state();
        m_states.insert(account, state);
        shown << shownLine(account, state);
        if (!state.value(QStringLiteral("inRoom")).toBool() || state.value(QStringLiteral("view")).toString() != QLatin1String("UIRoom")
            || !members.contains(account))
            m_outOfRoom.insert(account);
    }
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
        const QString &account = it.key();
        const QJsonObject &state = it.value();
        found += clientDifferences(account, state, verdict.serverRoom, m_states);
        if (!state.value(QStringLiteral("inRoom")).toBool())
            continue;
        for (const auto &[check, kind] : toolChecks())
            found += findings(check(account, state, verdict.serverRoom, m_model), kind, account);
        found += findings(m_notices.differences(account, state), Kind::List, account);
    }
    // A change of the server's room while the clients were asked (a polling turn, a return)
    // leaves some showing the room before it and some after: such a look tells nothing and is
    // taken again.
    if (m_world.server().roomState(RoomRunWorld::room()) != verdict.serverRoom) {
        verdict.shown = shown.join(QLatin1Char('\n'));
        return {{QStringLiteral("the server's room changed while the clients were asked"), Kind::Again, QString()}};
    }
    // Those who left have no program running.
    for (const QString &profile : m_world.running())
        if (!m_model.isPresent(profile))
            found.append({QStringLiteral("%1: a program runs for somebody who is not in the room").arg(profile), Kind::List, profile});
    verdict.shown = shown.join(QLatin1Char('\n'));
    return found;
}

QList<RoomRunChecker::Finding> RoomRunChecker::clientDifferences(const QString &account, const QJsonObject &state,
                                                                 const QJsonObject &serverRoom,
                                                                 const QHash<QString, QJsonObject> &states)
{
    QList<Finding> out;
    const auto differ = [&](const QString &what, const QString &shown, const QString &expected) {
        if (shown != expected)
            out.append({QStringLiteral("%1: %2 %3, the room's %4").arg(account, what, shown, expected), Kind::List, account});
    };
    const auto pictures = [&](const QStringList &texts) { out += findings(texts, Kind::Picture, account); };
    if (state.isEmpty())
        return {{QStringLiteral("%1: no answer from the client").arg(account), Kind::List, account}};
    differ(QStringLiteral("view"), state.value(QStringLiteral("view")).toString(), QStringLiteral("UIRoom"));
    if (!state.value(QStringLiteral("inRoom")).toBool())
        return out << Finding{QStringLiteral("%1: not in the room").arg(account), Kind::List, account};
    const QJsonObject room = serverRoom.value(QStringLiteral("room")).toObject();
    const QJsonObject shownRoom = state.value(QStringLiteral("room")).toObject();
    const int mode = room.value(QStringLiteral("roomMode")).toInt();
    differ(QStringLiteral("mode"), QString::number(state.value(QStringLiteral("roomMode")).toInt()), QString::number(mode));
    for (const char *flag : {"lock", "limitAllVideoFlag", "limitAllAudioFlag"})
        differ(QString::fromLatin1(flag), QString::number(shownRoom.value(QString::fromLatin1(flag)).toInt()),
               QString::number(room.value(QString::fromLatin1(flag)).toInt()));

    // The user list: each account of the room once, with its role.
    const QStringList users = roomrun::stringsOf(state.value(QStringLiteral("users")).toArray());
    const QStringList members = roomrun::accountsOf(serverRoom.value(QStringLiteral("members")).toArray());
    differ(QStringLiteral("user list"), sortedList(users), sortedList(members));
    for (const QJsonValue &value : state.value(QStringLiteral("userRoles")).toArray()) {
        const QJsonObject role = value.toObject();
        const QJsonObject member = memberOf(serverRoom, role.value(QStringLiteral("account")).toString());
        if (member.isEmpty())
            continue;
        const QString who = role.value(QStringLiteral("account")).toString();
        differ(QStringLiteral("role of %1").arg(who),
               QStringLiteral("%1/%2").arg(role.value(QStringLiteral("userType")).toString()).arg(role.value(QStringLiteral("roomAdmin")).toInt()),
               QStringLiteral("%1/%2").arg(member.value(QStringLiteral("userType")).toString()).arg(member.value(QStringLiteral("roomAdmin")).toInt()));
    }
    differ(QStringLiteral("speaker"), state.value(QStringLiteral("speaker")).toString(), serverRoom.value(QStringLiteral("speaker")).toString());
    const QStringList queue = roomrun::stringsOf(serverRoom.value(QStringLiteral("queue")).toArray());
    differ(QStringLiteral("raised hands"), listed(clientQueue(state)), listed(queue));

    // In teaching mode the presenter's area and the speaker's panel, on everybody else's.
    if (mode == 0) {
        const QString speaker = serverRoom.value(QStringLiteral("speaker")).toString();
        for (const QString &shown : {QStringLiteral("teacher"), speaker}) {
            if (shown.isEmpty() || shown == account || !members.contains(shown))
                continue;
            QJsonObject panel;
            for (const QJsonValue &value : state.value(QStringLiteral("panels")).toArray())
                if (value.toObject().value(QStringLiteral("account")).toString() == shown)
                    panel = value.toObject();
            const QString where = shown == speaker ? QStringLiteral("the speaker panel") : QStringLiteral("the presenter area");
            if (panel.isEmpty())
                pictures({QStringLiteral("%1: %2 does not show %3").arg(account, where, shown)});
            else
                pictures(pictureDifferences(account, where, shown, panel, serverRoom, states));
        }
        return out;
    }
    const int count = layoutCells(serverRoom);
    const QStringList cells = roomrun::stringsOf(state.value(QStringLiteral("cells")).toArray());
    const QStringList expected = serverCells(serverRoom, count);
    differ(QStringLiteral("cells"), listed(cells), listed(expected));
    if (cells != expected)
        return out;
    const QJsonArray video = state.value(QStringLiteral("cellVideo")).toArray();
    for (int i = 0; i < count; ++i) {
        const QString occupant = expected.at(i);
        if (occupant.isEmpty() || occupant == account)
            continue;
        pictures(pictureDifferences(account, QStringLiteral("cell %1").arg(i + 1), occupant, video.at(i).toObject(), serverRoom, states));
    }
    return out;
}

QStringList RoomRunChecker::pictureDifferences(const QString &account, const QString &where, const QString &shown,
                                               const QJsonObject &picture, const QJsonObject &serverRoom,
                                               const QHash<QString, QJsonObject> &states)
{
    const bool cameraOn = roomrun::switchedOn(memberOf(serverRoom, shown), "publishVideoFlag");
    const bool live = picture.value(QStringLiteral("live")).toBool();
    // The client tells how long ago the view's last picture came (-1: none since first asked).
    const double since = picture.value(QStringLiteral("sinceLastPictureMs")).toDouble(-1);
    // The stream the view plays is the one her own client publishes (while both have one).
    const QString stream = picture.value(QStringLiteral("stream")).toString();
    const QString published = states.value(shown).value(QStringLiteral("publishing")).toString();
    if (!stream.isEmpty() && !published.isEmpty() && stream != published) {
        QString whose = QStringLiteral("nobody in the room");
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            if (it.value().value(QStringLiteral("publishing")).toString() == stream)
                whose = it.key();
        return {QStringLiteral("%1: %2 of %3 plays the stream of %4").arg(account, where, shown, whose)};
    }
    if (cameraOn && !live)
        return {QStringLiteral("%1: %2 shows %3 without her picture while her camera is on").arg(account, where, shown)};
    if (cameraOn && (since < 0 || since > kPictureWindowMs))
        return {QStringLiteral("%1: %2 shows no new picture of %3 within a second").arg(account, where, shown)};
    if (!cameraOn && live)
        return {QStringLiteral("%1: %2 shows a picture of %3 while her camera is off").arg(account, where, shown)};
    return {};
}
