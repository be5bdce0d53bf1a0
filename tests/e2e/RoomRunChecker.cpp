#include "RoomRunChecker.h"

#include "RoomRunBoardModel.h"
#include "RoomRunChatCheck.h"
#include "RoomRunClientCheck.h"
#include "RoomRunModel.h"
#include "RoomRunPlayerCheck.h"
#include "RoomRunPollingCheck.h"
#include "RoomRunRecords.h"
#include "RoomRunWorld.h"

#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// The checks of the room's tools, each family's in a file of its own.
const QList<RoomRunClientCheck> &toolChecks()
{
    static const QList<RoomRunClientCheck> checks{roomrun::playerDifferences, roomrun::boardDifferences, roomrun::chatCheck,
                                                  roomrun::pollingCheck};
    return checks;
}

QJsonObject memberOf(const QJsonObject &serverRoom, const QString &account)
{
    for (const QJsonValue &member : serverRoom.value(QStringLiteral("members")).toArray())
        if (member.toObject().value(QStringLiteral("account")).toString() == account)
            return member.toObject();
    return {};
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
        // "live/302/40ms": the live picture, 302 pictures so far, the last 40 ms ago.
        live << QStringLiteral("%1/%2/%3ms").arg(cell.value(QStringLiteral("live")).toBool() ? QStringLiteral("live") : QStringLiteral("off"))
                    .arg(cell.value(QStringLiteral("pictures")).toInt())
                    .arg(cell.value(QStringLiteral("sinceLastPictureMs")).toInt(-1));
    }
    // The presenter's area and the speaker's panel in teaching mode, alike.
    QStringList panels;
    for (const QJsonValue &value : state.value(QStringLiteral("panels")).toArray()) {
        const QJsonObject panel = value.toObject();
        panels << QStringLiteral("%1 %2/%3/%4ms").arg(panel.value(QStringLiteral("account")).toString(),
                                                     panel.value(QStringLiteral("live")).toBool() ? QStringLiteral("live") : QStringLiteral("off"))
                      .arg(panel.value(QStringLiteral("pictures")).toInt())
                      .arg(panel.value(QStringLiteral("sinceLastPictureMs")).toInt(-1));
    }
    const QJsonObject room = state.value(QStringLiteral("room")).toObject();
    return QStringLiteral("%1: view %2, inRoom %3, mode %4, cells %5 (%6), panels (%13), users %7, speaker %8, queue %9, "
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
        .arg(panels.join(QStringLiteral(", ")))
        + QStringLiteral(", whiteboards ") + RoomRunBoardModel::text(state.value(QStringLiteral("boards")).toObject());
}

} // namespace

RoomRunChecker::RoomRunChecker(RoomRunWorld &world, const RoomRunModel &model) : m_world(world), m_model(model)
{
}

RoomRunChecker::Verdict RoomRunChecker::settle(int timeoutMs, bool whole)
{
    Verdict verdict;
    QElapsedTimer clock;
    clock.start();
    // Quiet first: every client has had an answer to everything it sent.
    QStringList busy;
    if (!testsupport::waitUntil([&] { return (busy = unanswered()).isEmpty(); }, timeoutMs)) {
        verdict.failures = busy + look(verdict, whole);
        return verdict;
    }
    // What the others show of it may still be on its way (the room's notices to them, a new
    // cell's player starting), and where the server decides (a return after a lost connection),
    // the room is quiet once its record has stayed the same for a while with every client
    // agreeing: a returning client's requests may still change it after the lists agree.
    QElapsedTimer unchanged;
    QJsonObject last;
    testsupport::waitUntil([&] {
        verdict.failures = look(verdict, whole);
        if (verdict.serverRoom != last || !verdict.failures.isEmpty()) {
            last = verdict.serverRoom;
            unchanged.start();
        }
        return verdict.failures.isEmpty() && (whole || unchanged.elapsed() >= kQuietMs);
    }, int(std::max<qint64>(0, timeoutMs - clock.elapsed())));
    return verdict;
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

QStringList RoomRunChecker::look(Verdict &verdict, bool whole)
{
    verdict.serverRoom = m_world.server().roomState(RoomRunWorld::room());
    if (verdict.serverRoom.isEmpty())
        return {QStringLiteral("the server did not tell its room")};
    QStringList failures = m_model.differences(verdict.serverRoom, whole);
    QStringList shown{QStringLiteral("server: ") + QString::fromUtf8(QJsonDocument(verdict.serverRoom).toJson(QJsonDocument::Compact))};
    for (const QString &account : m_model.present()) {
        ClientProcess *client = m_world.client(account);
        if (!client || !client->running()) {
            failures << (client ? QStringLiteral("%1: the program is not running (%2)").arg(account, client->ending())
                                : QStringLiteral("%1: the run has no program of hers").arg(account));
            continue;
        }
        const QJsonObject state = client->state();
        shown << shownLine(account, state);
        failures += clientDifferences(account, state, verdict.serverRoom);
        if (state.value(QStringLiteral("inRoom")).toBool())
            for (const RoomRunClientCheck &check : toolChecks())
                failures += check(account, state, verdict.serverRoom, m_model);
    }
    // A polling turn while the clients were asked leaves some showing the cells before it and
    // some after: such a look tells nothing and is taken again.
    if (verdict.serverRoom.value(QStringLiteral("room")).toObject().value(QStringLiteral("pollingFlag")).toDouble() == 1) {
        const QJsonObject after = m_world.server().roomState(RoomRunWorld::room());
        if (after.value(QStringLiteral("cells")) != verdict.serverRoom.value(QStringLiteral("cells"))) {
            verdict.shown = shown.join(QLatin1Char('\n'));
            return {QStringLiteral("a polling turn came between the looks at the clients")};
        }
    }
    // Those who left have no program running.
    for (const QString &profile : m_world.running())
        if (!m_model.isPresent(profile))
            failures << QStringLiteral("%1: a program runs for somebody who is not in the room").arg(profile);
    verdict.shown = shown.join(QLatin1Char('\n'));
    return failures;
}

QStringList RoomRunChecker::clientDifferences(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom)
{
    QStringList out;
    const auto differ = [&](const QString &what, const QString &shown, const QString &expected) {
        if (shown != expected)
            out << QStringLiteral("%1: %2 %3, the room's %4").arg(account, what, shown, expected);
    };
    if (state.isEmpty())
        return {QStringLiteral("%1: no answer from the client").arg(account)};
    differ(QStringLiteral("view"), state.value(QStringLiteral("view")).toString(), QStringLiteral("UIRoom"));
    if (!state.value(QStringLiteral("inRoom")).toBool())
        return out << QStringLiteral("%1: not in the room").arg(account);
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
                out << QStringLiteral("%1: %2 does not show %3").arg(account, where, shown);
            else
                out += pictureDifferences(account, where, shown, panel, serverRoom);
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
        out += pictureDifferences(account, QStringLiteral("cell %1").arg(i + 1), occupant, video.at(i).toObject(), serverRoom);
    }
    return out;
}

QStringList RoomRunChecker::pictureDifferences(const QString &account, const QString &where, const QString &shown,
                                               const QJsonObject &picture, const QJsonObject &serverRoom)
{
    const bool cameraOn = memberOf(serverRoom, shown).value(QStringLiteral("publishVideoFlag")).toDouble() != 1;
    const bool live = picture.value(QStringLiteral("live")).toBool();
    // The client tells how long ago the view's last picture came (-1: none since first asked).
    const double since = picture.value(QStringLiteral("sinceLastPictureMs")).toDouble(-1);
    if (cameraOn && !live)
        return {QStringLiteral("%1: %2 shows %3 without her picture while her camera is on").arg(account, where, shown)};
    if (cameraOn && (since < 0 || since > kPictureWindowMs))
        return {QStringLiteral("%1: %2 shows no new picture of %3 within a second").arg(account, where, shown)};
    if (!cameraOn && live)
        return {QStringLiteral("%1: %2 shows a picture of %3 while her camera is off").arg(account, where, shown)};
    return {};
}
