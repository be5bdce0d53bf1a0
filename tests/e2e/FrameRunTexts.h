#pragma once

#include <QString>

// What the frame run's user types and reads: the rooms she may type, the accounts and
// passwords, and the program's texts she expects (the language tables' English and Chinese).
namespace framerun {

struct Room
{
    const char *id;
    const char *name;       // null: no such room (or none typed)
};
// 1001 is a plain room, 1002 asks for its room password, 9999 does not exist.
inline constexpr Room kRooms[] = {{"1001", "Demo classroom"}, {"1002", "Demo classroom with a room password"}, {"9999", nullptr}};
inline constexpr int kRoomCount = 3;
inline constexpr const char *kRoomPassword = "open-sesame";

struct Credentials
{
    const char *account;
    const char *password;
    bool right;
};
inline constexpr Credentials kAccounts[] = {{"teacher", "teacher-pass", true}, {"alice", "alice-pass", true},
                                            {"teacher", "wrong", false}, {"nobody", "nobody-pass", false}};
inline constexpr int kAccountCount = 4;

struct Text
{
    const char *key;
    const char *english;
    const char *chinese;
};
inline constexpr Text kTexts[] = {
    {"title", "Online Classroom", "在线课堂"},
    {"noRoomNumber", "Please enter the room number.", "请输入房间号。"},
    {"noAccount", "Please enter your account.", "请输入帐号。"},
    {"wrongLogin", "Wrong account or password.", "帐号或密码错误。"},
    {"noRoom", "Room 9999 does not exist.", "房间 9999 不存在。"},
    {"wrongRoomPassword", "Wrong room password.", "房间密码错误。"},
    {"trayOrLeave", "Leave the classroom? Choose No to keep it running in the system tray.", "要退出教室吗？选择“否”将最小化到系统托盘。"},
    {"confirmLeave", "Leave the classroom?", "要退出教室吗？"},
    {"screenShotShared", "The screenshot has been shared.", "截图已共享。"},
};

inline QString text(const QString &key, bool chinese)
{
    for (const Text &each : kTexts)
        if (key == QLatin1String(each.key))
            return QString::fromUtf8(chinese ? each.chinese : each.english);
    return {};
}

// What the login view's heading names for the room field: the room's name, or the title where
// no room of that number exists.
inline QString heading(const QString &roomField, bool chinese)
{
    for (const Room &room : kRooms)
        if (room.name && roomField == QLatin1String(room.id))
            return QString::fromUtf8(room.name);
    return text(QStringLiteral("title"), chinese);
}

} // namespace framerun
