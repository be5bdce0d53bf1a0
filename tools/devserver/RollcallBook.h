#pragma once

#include "platform/value/Value.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace devserver {

// The roll calls of the rooms, kept in memory: who called the running one, who signed in and
// when, the totals at its end and the sign-in sheets made from ended roll calls. The room
// application feeds it from the room's events; the web application hands out the sheets.
class RollcallBook
{
public:
    struct Person
    {
        QString id;
        QString account;
        QString name;
    };
    struct Totals
    {
        int total = 0;
        int signedIn = 0;
    };
    struct SheetTexts
    {
        QString result;
        QString signTimeTitle;
        QString accountTitle;
        QString nameTitle;
    };

    // A roll call of `caller` starts in the room, replacing one that ran; returns the start's
    // time of day as the participants are told it.
    QString start(const QString &roomId, const QString &caller, const QDateTime &at);
    // The caller of the room's running roll call; empty when none runs.
    QString caller(const QString &roomId) const;
    // Counts a sign-in of the running roll call; false when none runs or the person signed.
    bool sign(const QString &roomId, const Person &person, const QDateTime &at);
    // Ends the running roll call; the called are `participants` (ids) and whoever signed in
    // and left since. Nothing when none runs.
    std::optional<Totals> end(const QString &roomId, const QStringList &participants);
    // The sheet of the room's last ended roll call, made for its caller only; returns its file
    // name, empty when `caller` did not call it or nothing ended.
    QString save(const QString &roomId, const QString &caller, const SheetTexts &texts, const QDateTime &at);
    // A saved sheet's content (tab-separated lines, UTF-8) for its caller in its room; empty for
    // an unknown name and for anybody else.
    QByteArray sheet(const QString &fileName, const QString &roomId, const QString &caller) const;

    // The roll calls, their sign-ins and the saved sheets as the room state keeps them, and back.
    platform::Value saveState() const;
    void restoreState(const platform::Value &state);

private:
    struct Signature
    {
        Person person;
        QDateTime at;
    };
    struct Rollcall
    {
        QString caller;
        QList<Signature> signatures;
        bool running = false;
    };

    struct Sheet
    {
        QString roomId;
        QString caller;
        QByteArray content;
    };

    QHash<QString, Rollcall> m_rooms;
    QHash<QString, Sheet> m_sheets;
};

} // namespace devserver
