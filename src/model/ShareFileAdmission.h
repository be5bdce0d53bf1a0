#pragma once

#include <QStringList>

class Room;
class ShareFile;

// What the room accepts of a shared-file record that another participant sent: its address
// must be a web address on one of the room's own file hosts (the file server, the picture
// store), its type one the room lists; its page counts are bounded and its name is one line of
// plain text. Records the web application lists are the server's own and need none of this.
class ShareFileAdmission
{
public:
    static constexpr double kMaxPages = 10'000;

    // False when the record may not be listed; otherwise tidies it in place.
    static bool admit(ShareFile &file, const Room &room);
    // The name as one line: control characters become spaces.
    static QString plainName(const QString &name);
    // The hosts of the room's file addresses, in lower case.
    static QStringList fileHosts(const Room &room);
};
