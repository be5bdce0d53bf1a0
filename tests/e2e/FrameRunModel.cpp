/*
 * Keeps the expected state in plain fields, without touching the running program: closing only
 * reads them, while a refusal or a restart overwrites them.
 */
#include "FrameRunModel.h"

FrameRunModel::Alert FrameRunModel::closingQuestion() const
{
    // Tested first, so dontAsk counts only with a tray.
    if (!tray)
        return Alert::ConfirmLeave;
    return dontAsk ? Alert::None : Alert::TrayOrLeave;
}

void FrameRunModel::refuse(const char *key)
{
    alert = Alert::Refusal;
    refusal = QString::fromLatin1(key);
    refusalSeen = false;
}

FrameRunModel::Window FrameRunModel::windowOf(const QJsonObject &window)
{
    // Missing keys read as false and 0, so an empty object gives a normal 0x0 window.
    return {window.value(QStringLiteral("maximized")).toBool(),
            QSize(window.value(QStringLiteral("width")).toInt(), window.value(QStringLiteral("height")).toInt())};
}

// webRequests also keeps counting across the restart; a new per-process field must be reset here.
void FrameRunModel::startedAgain()
{
    view = View::Login;
    alert = Alert::None;
    refusal.clear();
    chinese = false;
    roomField.clear();
    credentials = -1;
    inRoomAs.clear();
    room.clear();
    roomPasswordRefused = false;
    window.reset();
}

const char *frameRunViewName(FrameRunModel::View view)
{
    switch (view) {
    case FrameRunModel::View::Login: return "UILogin";
    case FrameRunModel::View::RoomPassword: return "UIRoomPassword";
    case FrameRunModel::View::Room: return "UIRoom";
    case FrameRunModel::View::ConnectError: return "UIConnectError";
    case FrameRunModel::View::InTray: return "in the tray";
    case FrameRunModel::View::Ended: return "ended";
    }
    // Reached only by a value outside the enum.
    return "";
}
