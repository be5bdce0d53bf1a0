#include "RoomRunNoticeCheck.h"

#include "RoomRunModel.h"

#include "app/Lang.h"
#include "support/ShippedLanguage.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A notice's text as the clients of the run show it: in English (RoomRunWorld starts them so),
// from the product's own language tables.
QString englishText(const QString &key)
{
    static const bool loaded = testsupport::useShippedLanguage(QStringLiteral("en_US"));
    return loaded ? Lang::getInstance()->getString(key) : QString();
}

// Whether `text` holds the pieces in their order.
bool holds(const QString &text, const QStringList &pieces)
{
    qsizetype from = 0;
    for (const QString &piece : pieces) {
        from = text.indexOf(piece, from);
        if (from < 0)
            return false;
        from += piece.size();
    }
    return true;
}

} // namespace

RoomRunNoticeCheck::RoomRunNoticeCheck(const RoomRunModel &model) : m_model(model)
{
}

RoomRunNoticeCheck::Facts RoomRunNoticeCheck::facts() const
{
    Facts now;
    now.known = true;
    now.lock = m_model.locked();
    now.roomChatBan = m_model.chat().roomBanned();
    now.speaker = m_model.speaker();
    now.present = m_model.present();
    for (const QString &account : now.present)
        if (m_model.chat().banned(account))
            now.chatBanned.insert(account);
    return now;
}

void RoomRunNoticeCheck::expectOn(const QString &account, const QString &key)
{
    // A key without a text is looked for by its name: the check fails rather than passes on nothing.
    QString text = englishText(key);
    if (text.isEmpty())
        text = key;
    // The floor names its speaker; other names (an operator's title) are left open.
    if (key == QLatin1String("OnMicHandlerCommand_Speaking"))
        text.replace(QStringLiteral("{0}"), RoomRunModel::shownName(m_model.speaker()));
    Notice notice{key, text.split(QRegularExpression(QStringLiteral("\\{\\d+\\}")), Qt::SkipEmptyParts)};
    m_expected[account].append(notice);
}

void RoomRunNoticeCheck::expect(bool ownStep)
{
    m_expected.clear();
    if (!ownStep || !m_before.known)
        return;
    const Facts now = facts();
    for (const QString &account : now.present) {
        if (!m_before.present.contains(account))
            continue;
        if (now.lock != m_before.lock)
            expectOn(account, now.lock ? QStringLiteral("LockHandlerCommand_Lock") : QStringLiteral("LockHandlerCommand_Unlock"));
        // The presenter switches the room's chat, and his own client says "You".
        if (now.roomChatBan != m_before.roomChatBan) {
            const bool own = account == QLatin1String("teacher");
            expectOn(account, QStringLiteral("LimitMessageHandlerCommand_%1%2AllMessage")
                                  .arg(own ? QStringLiteral("You") : QString(), now.roomChatBan ? QStringLiteral("Ban") : QStringLiteral("Allow")));
        } else if (now.chatBanned.contains(account) != m_before.chatBanned.contains(account)) {
            expectOn(account, now.chatBanned.contains(account) ? QStringLiteral("LimitMessageHandlerCommand_YouBanMessage")
                                                               : QStringLiteral("LimitMessageHandlerCommand_YouAllowMessage"));
        }
        if (!now.speaker.isEmpty() && now.speaker != m_before.speaker)
            expectOn(account, QStringLiteral("OnMicHandlerCommand_Speaking"));
    }
}

QStringList RoomRunNoticeCheck::differences(const QString &account, const QJsonObject &state) const
{
    QStringList out;
    const QJsonArray notices = state.value(QStringLiteral("notices")).toArray();
    const QJsonArray numbers = state.value(QStringLiteral("noticeNumbers")).toArray();
    for (const Notice &notice : m_expected.value(account)) {
        bool shown = false;
        for (qsizetype i = 0; i < notices.size() && i < numbers.size(); ++i)
            shown = shown || (numbers.at(i).toInt() > m_lastSeen.value(account) && holds(notices.at(i).toString(), notice.pieces));
        if (!shown)
            out << QStringLiteral("%1: the chat brings no notice \"%2\"").arg(account, notice.pieces.join(QStringLiteral("…")));
    }
    return out;
}

void RoomRunNoticeCheck::agreed(const QHash<QString, QJsonObject> &states)
{
    m_before = facts();
    m_expected.clear();
    // A program numbers its own lines: one started anew begins again.
    m_lastSeen.clear();
    for (auto it = states.begin(); it != states.end(); ++it)
        for (const QJsonValue &number : it.value().value(QStringLiteral("noticeNumbers")).toArray())
            m_lastSeen[it.key()] = std::max(m_lastSeen.value(it.key()), number.toInt());
}
