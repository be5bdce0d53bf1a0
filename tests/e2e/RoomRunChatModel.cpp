/*
 * Tracks which chat bans should hold and which line was said last, and checks the bans against the
 * server's room. A chat step takes its text from nextLine(), asks mayChat(), then records the line
 * as said or refused; differences() looks at the bans only.
 */
#include "RoomRunChatModel.h"

#include <QJsonArray>

namespace {

bool memberChatBanned(const QJsonObject &member)
{
    return member.value(QStringLiteral("limitMessageFlag")).toDouble() == 1;
}

} // namespace

bool RoomRunChatModel::mayChat(const QString &account) const
{
    return account == QLatin1String("teacher") || (!m_roomBan && !m_banned.contains(account));
}

void RoomRunChatModel::setRoomBan(bool on, const QStringList &present)
{
    m_roomBan = on;
    // A room ban also marks each person present, and lifting it wipes every single ban, even one
    // toggleBan() set before.
    m_banned = on ? QSet<QString>(present.begin(), present.end()) : QSet<QString>();
}

// While the room ban is on, taking a participant's own ban away here still leaves mayChat() false
// for her.
void RoomRunChatModel::toggleBan(const QString &account)
{
    if (!m_banned.remove(account))
        m_banned.insert(account);
}

QString RoomRunChatModel::nextLine(const QString &account)
{
    // The counter moves on for refused lines too, so a refused text can't equal one that was sent.
    return QStringLiteral("line %1 from %2").arg(++m_lines).arg(account);
}

void RoomRunChatModel::said(const QString &text, const QStringList &present)
{
    m_lastLine = text;
    m_lastLineShownBy = QSet<QString>(present.begin(), present.end());
}

QStringList RoomRunChatModel::differences(const QJsonObject &serverRoom) const
{
    QStringList out;
    const double roomFlag = serverRoom.value(QStringLiteral("room")).toObject().value(QStringLiteral("limitAllMessageFlag")).toDouble();
    if ((roomFlag == 1) != m_roomBan)
        out << QStringLiteral("server chat ban of the room: %1, expected %2").arg(roomFlag).arg(int(m_roomBan));
    for (const QJsonValue &value : serverRoom.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        const QString account = member.value(QStringLiteral("account")).toString();
        // Only members the server lists are compared; a banned account that is not among them is
        // passed over.
        if (memberChatBanned(member) != m_banned.contains(account))
            out << QStringLiteral("server chat ban of %1: %2, expected %3")
                       .arg(account)
                       .arg(member.value(QStringLiteral("limitMessageFlag")).toDouble())
                       .arg(int(m_banned.contains(account)));
    }
    return out;
}
