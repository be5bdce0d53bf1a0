/*
 * Looks up a message by key in a fixed table, picks the Chinese or English text by the start of
 * the language name, and fills in the arguments in order. The table is searched by key, so its
 * rows need not follow the enum's order.
 */
#include "DevMessages.h"

#include <iterator>

namespace devserver {

namespace {

struct Message
{
    DevMessages::Key key;
    const char *english;
    const char *chinese;
};

// A key without a row here still compiles, and text() then returns an empty string.
constexpr Message kMessages[] = {
    {DevMessages::NoSuchRoom, "Room %1 does not exist.", "房间 %1 不存在。"},
    {DevMessages::WrongLogin, "Wrong account or password.", "帐号或密码错误。"},
    {DevMessages::NotSignedIn, "Not signed in.", "尚未登录。"},
    {DevMessages::SignInToRoomFirst, "Please sign in to this room first.", "请先登录这个房间。"},
    {DevMessages::WrongRoomPassword, "Wrong room password.", "房间密码错误。"},
    {DevMessages::SignInFirst, "Please sign in first.", "请先登录。"},
    {DevMessages::NoSuchFile, "No such file in this room.", "这个房间里没有这个文件。"},
    {DevMessages::RenameNotAllowed, "Only the file's owner and the room's managers may rename it.",
     "只有文件的上传者和房间的管理员可以重命名它。"},
    {DevMessages::FileNeedsName, "A file needs a name.", "文件名不能为空。"},
    {DevMessages::ManagersOnly, "Only the presenter and the room's managers may do this.",
     "只有主讲人和房间的管理员可以这样做。"},
    {DevMessages::UnknownAction, "Unknown action %1.", "未知的操作 %1。"},
    {DevMessages::NoSuchUpload, "No such upload.", "没有这个上传。"},
};

} // namespace

QString DevMessages::text(Key key, const QString &lang, const QStringList &arguments)
{
    const bool chinese = lang.startsWith(QLatin1String("zh"));
    for (const Message &message : kMessages) {
        if (message.key != key)
            continue;
        QString text = QString::fromUtf8(chinese ? message.chinese : message.english);
        // Each pass fills the lowest-numbered marker left, so "Room %1 does not exist." with "12"
        // becomes "Room 12 does not exist."
        for (const QString &argument : arguments)
            text = text.arg(argument);
        return text;
    }
    return QString();
}

} // namespace devserver
