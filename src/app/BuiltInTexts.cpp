/*
 * Keeps a fixed table of English and Chinese texts and finds them by key. text() walks the table
 * and lets the language code pick the column, while keys() lists the key column in table order, so
 * both work from the same rows. The table is constant data that needs no set-up call, which is why
 * a text can be had before a language file has loaded. Placeholders such as {0} come back as they
 * stand, for the caller to fill in.
 */
#include "app/BuiltInTexts.h"

namespace {

// One row of the table. A row needs all three strings: a text left out of the braces would be a
// null pointer, which fromUtf8 turns into a null QString, the same answer as for an unknown key.
struct Entry {
    // Keep keys in plain ASCII: text() and keys() both read them as Latin-1, so other characters
    // would not match or come back as written.
    const char *key;
    // Read as UTF-8, because it is not always ASCII: the text of ConnectCommand_ConnectionLost
    // ends in an ellipsis character.
    const char *english;
    // Carries the same placeholders as the English text, so that a caller can pass the same values
    // for either language. The compiler must store these literals as UTF-8, or they decode to
    // wrong characters.
    const char *chinese;
};

// Each text is the shipped language files' text of the same key.
const Entry kTexts[] = {
    // What the start-up road and the message box say before, or without, any language file.
    {"Public_AppTitle", "Online Classroom", "在线课堂"},
    {"Public_SystemInfo", "System message", "系统提示"},
    {"Public_Confirm", "OK", "确定"},
    {"Public_Cancel", "Cancel", "取消"},
    {"Public_Yes", "Yes", "是"},
    {"Public_No", "No", "否"},
    {"Public_Retry", "Retry", "重试"},
    {"Public_TrayQuit", "Quit", "退出"},
    {"Public_WebConfigFault",
     "The classroom configuration could not be loaded. Please try again later.",
     "配置文件加载失败，请稍后再试。"},
    {"Public_LangFileFault", "Some language files could not be loaded.", "部分语言文件加载失败。"},
    {"Public_RequestFault", "The request could not be completed. Please try again.", "请求未能完成，请稍后再试。"},
    // Texts of the room, its windows and its notices.
    {"UIPollingWin_PollingLengthTooLong", "The period can be at most {0} seconds.", "轮询间隔最长为{0}秒。"},
    {"DOZoriDidiro_CloseQuestion",
     "Leave the classroom? Choose No to keep it running in the system tray.",
     "要退出教室吗？选择“否”将最小化到系统托盘。"},
    {"DOZoriDidiro_QuitQuestion", "Leave the classroom?", "要退出教室吗？"},
    {"DOZoriDidiro_DontAskAgain", "Don't ask again (change it in the room settings)", "不再询问（可在教室设置中更改）"},
    {"ScreenShot_Unavailable", "This desktop does not let programs take a picture of the screen.", "此桌面不允许程序截取屏幕画面。"},
    {"UIManageRoomWin_NotApplied", "The room did not take the change.", "教室没有接受这项更改。"},
    {"UIManageRoomWin_ListenTimeRange", "The listening time is too long.", "旁听时间太长。"},
    {"UIManageRoomWin_RemoveRoomPassword",
     "Remove the room password? Anyone may then enter the room.",
     "删除教室密码？之后任何人都可以进入教室。"},
    {"UIUsersListWin_NotWallMode", "The room is not showing the video wall now.", "房间现在不是视频墙模式。"},
    {"UIUserListWin_NotDiscussMode", "The room is not in discussion mode now.", "房间现在不是讨论模式。"},
    {"UIUserListItem_UserLeft", "{0} is no longer in the room.", "{0} 已不在房间里。"},
    {"WBShapesToolBar_NoDrawingRight", "Only the presenter and the speaker may draw on the whiteboard",
     "只有主讲人和发言人可以在白板上绘画"},
    {"WBShapesToolBar_PointerTool", "Pointer", "教鞭"},
    {"UIUserListItem_CameraBannedForAll", "The room's manager turned cameras off for everyone", "教室管理员已关闭所有人的摄像头"},
    {"UIUserListItem_MicrophoneBannedForAll", "The room's manager turned microphones off for everyone",
     "教室管理员已关闭所有人的麦克风"},
    {"LimitDeviceHandlerCommand_YouBanAllVideo", "You turned cameras off for everyone.", "您禁止了全体视频。"},
    {"LimitDeviceHandlerCommand_YouAllowAllVideo", "You turned cameras on for everyone.", "您允许了全体视频。"},
    {"LimitDeviceHandlerCommand_BanAllVideo", "{0} turned cameras off for everyone.", "{0}禁止了全体视频。"},
    {"LimitDeviceHandlerCommand_AllowAllVideo", "{0} turned cameras on for everyone.", "{0}允许了全体视频。"},
    {"LimitDeviceHandlerCommand_YouBanAllAudio", "You turned microphones off for everyone.", "您禁止了全体音频。"},
    {"LimitDeviceHandlerCommand_YouAllowAllAudio", "You turned microphones on for everyone.", "您允许了全体音频。"},
    {"LimitDeviceHandlerCommand_BanAllAudio", "{0} turned microphones off for everyone.", "{0}禁止了全体音频。"},
    {"LimitDeviceHandlerCommand_AllowAllAudio", "{0} turned microphones on for everyone.", "{0}允许了全体音频。"},
    {"RemoteSettingHandlerCommand_AskOpenCamera",
     "{0} asks to switch your camera on. Switch it on?",
     "{0} 请求打开您的摄像头，是否打开？"},
    {"RemoteSettingHandlerCommand_AskOpenMicrophone",
     "{0} asks to switch your microphone on. Switch it on?",
     "{0} 请求打开您的麦克风，是否打开？"},
    {"UILogin_PasswordNotRemembered",
     "The password cannot be remembered on this computer (no keyring service answers): type it to log in.",
     "本机无法记住密码（没有可用的密钥环服务），请输入密码登录。"},
    {"UIConnectError_Disconnected", "The connection to the classroom has ended.", "与课堂的连接已断开。"},
    {"UIMessage_NotSent", "Not connected to the classroom: the message was not sent.", "未连接到课堂，消息未发送。"},
    {"ConnectCommand_ConnectionLost", "The connection to the classroom was lost. Reconnecting…",
     "与课堂的连接已中断，正在重新连接…"},
    {"ConnectCommand_ConnectionBack", "Reconnected to the classroom.", "已重新连接到课堂。"},
    {"VideoView_PictureFrozen", "Frozen: connection lost", "连接中断，画面已定格"},
    {"UIPlayer_PlayForMe", "Play it for me alone", "仅为我播放"},
    {"UIDibblingWin_Title", "Playing for you alone", "个人播放"},
    {"UISettingWin_PublishUndone",
     "The classroom did not confirm the change to your video or audio, so it was undone. Please try again.",
     "课堂未确认您对视频或音频的更改，已撤销，请重试。"},
    {"UIShareFileListItem_RenameFile", "Rename", "重命名"},
    {"UIShareFileListItem_NoRight",
     "Only the presenter or the speaker can open a file for the room.",
     "只有主讲人或发言人可以为全体打开文件。"},
    {"UIShareFileListItem_CannotShow",
     "The file cannot be shown in the classroom: only pictures, documents and MP3 sound can be opened for everybody.",
     "该文件无法在课堂中显示：只有图片、文档和 MP3 声音可以为全体打开。"},
    {"UIFileUploadWin_Upload", "Upload a file", "上传文件"},
};

} // namespace

// For "Public_Yes", the code "zh_CN" gives the Chinese text, while "en_US", an empty code and even
// "zh_TW" give "Yes", because the code is compared whole.
QString BuiltInTexts::text(const QString &key, const QString &code)
{
    // The first matching row wins: a second row with the same key would never be reached here,
    // though keys() would list it twice.
    for (const Entry &entry : kTexts) {
        // The comparison is case-sensitive, so "public_yes" finds nothing.
        if (key == QLatin1String(entry.key))
            return QString::fromUtf8(code == QLatin1String("zh_CN") ? entry.chinese : entry.english);
    }
    // A null QString, not an empty one, lets a caller tell a missing key from a text that is
    // merely empty.
    return QString();
}

QStringList BuiltInTexts::keys()
{
    QStringList keys;
    for (const Entry &entry : kTexts)
        keys << QString::fromLatin1(entry.key);
    return keys;
}
