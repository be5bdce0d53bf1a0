#pragma once

#include <QStringList>

#include <optional>

class Room;
class ShareFile;

// Which shared files a client lists, and what the room accepts of a record that another
// participant sent. Whom a file is shown to is one rule for the list the web application loads
// and for the room's live records. A record from the room must also have a web address on one of
// the room's own file hosts (the file server, the picture store); its page counts are bounded
// and its name is one line of plain text. Records the web application lists are the server's
// own and need none of this. The type of a file decides only its icon: a type without one is
// listed all the same.
class ShareFileAdmission
{
public:
    static constexpr double kMaxPages = 10'000;

    // Whether the user `selfId` (none: nobody signed in) lists a file of `owner`: a public file,
    // the room's own ("0"), her own, or any file for an administrator.
    static bool visibleTo(const QString &owner, double publicFile, const std::optional<QString> &selfId, bool admin);
    // False when the record may not be listed; otherwise tidies it in place.
    static bool admit(ShareFile &file, const Room &room);
    // The name as one line: control characters become spaces.
    static QString plainName(const QString &name);
    // The hosts of the room's file addresses, in lower case.
    static QStringList fileHosts(const Room &room);
};
