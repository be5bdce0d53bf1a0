#pragma once

#include <QString>
#include <QStringList>

namespace devserver {

// What the web application tells a user, in the language the request names (its `lang`
// parameter: "zh_CN" gets Chinese, any other English), from one table so that both languages
// say the same. "%1" takes the first argument.
class DevMessages
{
public:
    enum Key {
        NoSuchRoom,             // %1: the room number
        WrongLogin,
        NotSignedIn,
        SignInToRoomFirst,
        WrongRoomPassword,
        SignInFirst,
        NoSuchFile,
        RenameNotAllowed,
        FileNeedsName,
        ManagersOnly,
        UnknownAction,          // %1: the action
        NoSuchUpload,
    };

    static QString text(Key key, const QString &lang, const QStringList &arguments = {});
};

} // namespace devserver
