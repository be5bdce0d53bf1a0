/*
 * Compares one client's reported user list with the server's room record and returns a line of
 * text for each disagreement, so an empty list means the two agree. The walk follows the client's
 * `userRoles`: each account is looked up among the room's members, then its switches, its mark and
 * its cell are compared in turn. What the mark should be is worked out afresh from the room's
 * mode, queue, speaker and cells.
 */
#include "RoomRunMarksCheck.h"

#include "RoomRunRecords.h"

namespace roomrun {

QStringList marksCheck(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom, const RoomRunModel &)
{
    QStringList out;
    // The client's value comes first and the room's second, the reverse of `differ` in
    // RoomRunModel::differences; swapped arguments would still find the mismatch but blame the
    // wrong side.
    const auto differ = [&](const QString &what, const QString &shown, const QString &expected) {
        if (shown != expected)
            out << QStringLiteral("%1: %2 %3, the room's %4").arg(account, what, shown.isEmpty() ? QStringLiteral("none") : shown,
                                                                 expected.isEmpty() ? QStringLiteral("none") : expected);
    };
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    const int mode = serverRoom.value(QStringLiteral("room")).toObject().value(QStringLiteral("roomMode")).toInt();
    const QJsonArray cells = serverRoom.value(QStringLiteral("cells")).toArray();
    const QStringList queue = stringsOf(serverRoom.value(QStringLiteral("queue")).toArray());
    const QString speaker = serverRoom.value(QStringLiteral("speaker")).toString();
    for (const QJsonValue &value : state.value(QStringLiteral("userRoles")).toArray()) {
        const QJsonObject role = value.toObject();
        const QString who = role.value(QStringLiteral("account")).toString();
        const QJsonObject member = memberOf(serverRoom, who);
        // A role whose account the room does not list as a member has nothing to be compared with.
        if (member.isEmpty())
            continue;
        for (const char *flag : {"publishVideoFlag", "publishAudioFlag"})
            differ(QStringLiteral("%1 mark of %2").arg(QLatin1String(flag) == QLatin1String("publishVideoFlag") ? QStringLiteral("camera")
                                                                                                           : QStringLiteral("microphone"), who),
                   onOff(switchedOn(role, flag)), onOff(switchedOn(member, flag)));
        const QJsonObject cell = recordOf(cells, who);
        QString mark;
        // In mode 0 a raised hand outranks the floor: a speaker who is also in the queue is
        // expected to show "hand". Cells count only in the other modes.
        if (mode == 0)
            mark = queue.contains(who) ? QStringLiteral("hand")
                   : member.value(QStringLiteral("userType")).toString() == QLatin1String("isServer") || speaker == who ? QStringLiteral("speaker")
                                                                                                                    : QString();
        else if (!cell.isEmpty())
            mark = mode == 1 ? QStringLiteral("stage") : QStringLiteral("wall");
        // A missing key means no row, while an empty mark is a row showing nothing, which agrees
        // with an empty expectation.
        if (!role.contains(QStringLiteral("mark")))
            out << QStringLiteral("%1: the user list has no row of %2").arg(account, who);
        else
            differ(QStringLiteral("user list mark of %1").arg(who), role.value(QStringLiteral("mark")).toString(), mark);
        // A cell put there by hand is held ("0"); one a polling turn gave is not.
        if (mode != 0 && !cell.isEmpty()) {
            // `toString()` yields an empty string for a missing or numeric `pollingTime`, so only
            // the text "0" reads as held.
            const auto held = [](const QJsonObject &record) {
                return record.value(QStringLiteral("pollingTime")).toString() == QLatin1String("0") ? QStringLiteral("held")
                                                                                                   : QStringLiteral("polled");
            };
            differ(QStringLiteral("cell of %1").arg(who), held(role), held(cell));
        }
    }
    return out;
}

} // namespace roomrun
