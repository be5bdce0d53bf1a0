#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

// What the chat of a run's room should be: the room-wide ban, whose chat is banned one by one,
// and the lines said: the last line that went out (every client of somebody in the room when
// it was said shows it) and every line a ban refused (no client ever shows it). Only the
// presenter chats through a ban; the assistant is stopped like everybody else.
class RoomRunChatModel
{
public:
    bool roomBanned() const { return m_roomBan; }
    bool banned(const QString &account) const { return m_banned.contains(account); }
    bool mayChat(const QString &account) const;

    // A ban of the whole room marks everybody in it banned, its lift everybody free, as every
    // client's user list has it; a ban of one marks her alone.
    void setRoomBan(bool on, const QStringList &present);
    void toggleBan(const QString &account);

    // The text of the next line `account` says (numbered through the run, so that no two lines
    // of a run are alike).
    QString nextLine(const QString &account);
    // The line went out to the room (`present` shows it) or the ban kept it back.
    void said(const QString &text, const QStringList &present);
    void refused(const QString &text) { m_refused << text; }
    const QString &lastLine() const { return m_lastLine; }
    bool showsLastLine(const QString &account) const { return m_lastLineShownBy.contains(account); }
    const QStringList &refusedLines() const { return m_refused; }

    // A new program shows the chat from its entry on; a lost connection or a restart keeps the
    // lines a chat panel showed, and the bans.
    void forget(const QString &account) { m_lastLineShownBy.remove(account); }
    // What the server's room says against the model (empty: they agree): the room-wide ban and
    // each member's own.
    QStringList differences(const QJsonObject &serverRoom) const;

private:
    bool m_roomBan = false;
    QSet<QString> m_banned;
    int m_lines = 0;
    QString m_lastLine;
    QSet<QString> m_lastLineShownBy;
    QStringList m_refused;
};
