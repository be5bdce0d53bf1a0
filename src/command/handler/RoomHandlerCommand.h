#pragma once

#include "model/QvliveModelTypes.h"
#include "platform/events/Command.h"
#include "platform/value/Value.h"

#include <QString>

class QvliveModelLocator;

// The base of the handler commands that apply a server notification to the room: it takes the
// room model when it is made and reads the notification's record by field name with the
// records' rules (absent text is null, absent numbers NaN). Results and faults of a handler
// have nothing to do. The views a handler drives are reached through HandlerViews.
class RoomHandlerCommand : public platform::events::Command
{
public:
    RoomHandlerCommand();

    void onResult(const platform::Value &) {}
    void onFault(const platform::Value &) {}

protected:
    // The notification's record; undefined for an event that is no notification.
    static platform::Value record(const platform::events::EventPtr &event);
    static QString text(const platform::Value &record, const QString &name);
    static double number(const platform::Value &record, const QString &name);
    // A user or file record counts as present when it is an object whose `id` is not empty.
    static bool isPresent(const platform::Value &entry);
    static QString idOf(const platform::Value &entry);

    // The sender `senderID` of a notification: its entry in the user list (the signed-in user
    // for the own identifier), else, for an administrator (who is in no user list), the role and
    // name the server stamped beside it ("operatorID", "operatorType", "operatorName"). Null when
    // none of these vouches for it.
    qvlive::UserPtr sender(const platform::Value &record, const QString &senderID) const;
    // Whether `user` holds the room's management right: the presenter, an administrator, or an
    // assistant whose right has not been taken away.
    static bool manages(const qvlive::UserPtr &user);
    // The user a management notification names as its operator: the "operatorID" a server
    // stamps from the sending connection, else the record's own field for its operator
    // (`operatorField`: a room-wide ban's "userID"). Empty when it names nobody: its
    // "operatorType" names a role, not a user.
    static QString operatorOf(const platform::Value &record, const QString &operatorField = QString());
    // Whether a management notification (a lock, a limit, a room edit, a layout or mode change,
    // a removal) may be applied. One that names no operator is the server's word and is
    // applied. One that names an operator is applied only when this client's user list gives
    // that user the management right; an administrator, who is in no list, is vouched for by
    // the role "isAdmin" beside the name. Before the room data of the connection there is no
    // list to judge by: a notification whose operator is not known to manage then waits for it,
    // every management notification after it waits behind it, and they run again in their order
    // once the room data is in (RecordsAwaitingRoomData); after it, one from anybody else
    // changes nothing.
    bool fromManager(const platform::events::EventPtr &event, const QString &operatorField = QString()) const;
    // The title of the notification's operator, for notices.
    QString operatorTitle(const platform::Value &record) const;
    // A red system line in the chat.
    void notice(const QString &text) const;
    // The language keys of a room-wide ban's notices: to its operator, and to everyone else
    // (with the operator's title for {0}), when it is set and when it is lifted.
    struct RoomWideNotices
    {
        const char *youBan;
        const char *youAllow;
        const char *ban;
        const char *allow;
    };
    // Posts the notice of a room-wide ban set (`banned`) or lifted. Its operator is the one
    // the right was checked for (operatorOf with "userID"), never a `userID` beside a stamped
    // operator: that would let one client word another's notice as its own ("You ...").
    void roomWideNotice(const platform::Value &record, bool banned, const RoomWideNotices &keys) const;
    // The current user's identifier; empty without a signed-in user.
    QString selfId() const;
    // Ends this client's stay: the connection-error view with `reason`.
    void showConnectError(const QString &reason) const;

    // A new observable list over the elements of a server array (empty for anything else).
    static qvlive::ListPtr listOf(const platform::Value &array, const qvlive::ValueList::Sort &sort = {});

    // The room view's local publisher starts or stops the own camera; nothing without a room
    // view.
    void publishOwnCamera() const;
    void stopOwnCamera() const;
    // The room's videos play again after a share ended: the right-hand panel's two videos in
    // teaching mode, the stage's in discussion mode.
    void replayRoomVideos() const;

    QvliveModelLocator *m_model;

private:
    // The user `id` as this client knows it (see sender); the role stamped in the record stands
    // for an administrator only when `roleIsTheirs`.
    qvlive::UserPtr knownUser(const platform::Value &record, const QString &id, bool roleIsTheirs) const;
};
