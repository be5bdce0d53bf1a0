/*
 * Holds one client's reported chat state against two references: the server's room for the bans,
 * the run's model for the lines. Each disagreement becomes one sentence in the returned list,
 * which stays empty when they agree. Nothing is changed here, so the check can be repeated with
 * fresh states.
 */
#include "RoomRunChatCheck.h"

#include "RoomRunModel.h"

#include <QJsonArray>

namespace {

QStringList chatTextsOf(const QJsonObject &state)
{
    QStringList out;
    for (const QJsonValue &line : state.value(QStringLiteral("chat")).toArray())
        out << line.toObject().value(QStringLiteral("text")).toString();
    return out;
}

bool showsLine(const QStringList &texts, const QString &line)
{
    for (const QString &text : texts)
        if (text.contains(line))
            return true;
    return false;
}

} // namespace

namespace roomrun {

QStringList chatCheck(const QString &account, const QJsonObject &state, const QJsonObject &serverRoom, const RoomRunModel &model)
{
    QStringList out;
    // A key missing from either JSON reads as 0, so an absent flag and a 0 count as equal.
    const auto differ = [&](const QString &what, double shown, double expected) {
        if (shown != expected)
            out << QStringLiteral("%1: %2 %3, the room's %4").arg(account, what).arg(shown).arg(expected);
    };
    // The bans as the room has them: the room's, her own (which her chat input obeys) and each
    // one's in her user list.
    const QJsonObject rules = state.value(QStringLiteral("chatRules")).toObject();
    differ(QStringLiteral("chat ban of the room"), rules.value(QStringLiteral("roomLimitMessageFlag")).toDouble(),
           serverRoom.value(QStringLiteral("room")).toObject().value(QStringLiteral("limitAllMessageFlag")).toDouble());
    QHash<QString, double> banned;
    for (const QJsonValue &value : serverRoom.value(QStringLiteral("members")).toArray())
        banned.insert(value.toObject().value(QStringLiteral("account")).toString(),
                      value.toObject().value(QStringLiteral("limitMessageFlag")).toDouble());
    // An account the server does not list gets 0 from value(), so its client is expected to show
    // no ban of its own.
    differ(QStringLiteral("own chat ban"), rules.value(QStringLiteral("ownLimitMessageFlag")).toDouble(), banned.value(account));
    for (const QJsonValue &value : state.value(QStringLiteral("userRoles")).toArray()) {
        const QJsonObject role = value.toObject();
        const QString who = role.value(QStringLiteral("account")).toString();
        // Without this test a user-list entry the server has no member for would be compared with
        // that default 0.
        if (banned.contains(who))
            differ(QStringLiteral("chat ban of %1").arg(who), role.value(QStringLiteral("limitMessageFlag")).toDouble(), banned.value(who));
    }
    // The last line said reached everybody who was in the room; a line a ban kept back reached
    // nobody, ever.
    const QStringList texts = chatTextsOf(state);
    const RoomRunChatModel &chat = model.chat();
    // Only the newest line is looked for; the next said() replaces it in the model.
    if (chat.showsLastLine(account) && !showsLine(texts, chat.lastLine()))
        out << QStringLiteral("%1: the chat does not show \"%2\"").arg(account, chat.lastLine());
    for (const QString &refused : chat.refusedLines())
        if (showsLine(texts, refused))
            out << QStringLiteral("%1: the chat shows \"%2\", which a ban kept back").arg(account, refused);
    return out;
}

} // namespace roomrun
