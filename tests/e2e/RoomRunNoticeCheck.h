#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class RoomRunModel;

// The chat's notices (its system lines) that a step must bring, on the clients that must see
// them: the lock and its lift, the chat of the whole room banned and allowed, on everybody's;
// one participant's chat banned and allowed, on hers; the floor given, on everybody's. They
// follow from what the step changed in the model, and each must come after the room last
// agreed (the test hook numbers the lines as they come). A departure brings none: the list
// alone shows it.
class RoomRunNoticeCheck
{
public:
    explicit RoomRunNoticeCheck(const RoomRunModel &model);

    // A step was done: the notices it must bring, from what it changed in the model since the
    // room last agreed; none for a step whose outcome the server decides.
    void expect(bool ownStep);
    // What the client of `account` (its test hook's state) lacks of them.
    QStringList differences(const QString &account, const QJsonObject &state) const;
    // The room agrees: where the next step starts (the model's room, each client's last notice).
    void agreed(const QHash<QString, QJsonObject> &states);

private:
    struct Facts
    {
        bool known = false;
        bool lock = false;
        bool roomChatBan = false;
        QSet<QString> chatBanned;
        QString speaker;
        QStringList present;
    };
    struct Notice
    {
        QString key;            // its text in the language tables
        QStringList pieces;     // the text around the names it takes, in order
    };
    Facts facts() const;
    void expectOn(const QString &account, const QString &key);

    const RoomRunModel &m_model;
    Facts m_before;
    QHash<QString, int> m_lastSeen;
    QHash<QString, QList<Notice>> m_expected;
};
