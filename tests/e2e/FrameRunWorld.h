#pragma once

#include "ClientProcess.h"
#include "DevServerProcess.h"
#include "DummyXServer.h"

#include <QProcess>
#include <QRect>
#include <QString>

#include <memory>

// The processes of one frame run: a real X server with two monitors (scripts/two-screens),
// openbox managing its windows, the development server, and the user's client process (her
// profile "user"), started without a link so that the login view decides; a second program of
// the same account ("elsewhere") where a step logs in a second time. The desktop's parts the
// user meets besides the program: the tray (played by the X server's helper), the second
// monitor (unplugged and plugged back through RandR), the window manager's moves, sizes and
// maximising of the window.
class FrameRunWorld
{
public:
    explicit FrameRunWorld(const QString &folder);
    ~FrameRunWorld();

    // Empty when the X server, the window manager and the server run; else why not.
    QString start();
    // Whether `why` (start's answer) means the run cannot run on this machine.
    static bool notForThisMachine(const QString &why) { return DummyXServer::notForThisMachine(why); }

    DevServerProcess &server() { return *m_server; }
    DummyXServer &x() { return m_x; }
    // The user's client at the login view (started again after it ended); waits for its socket.
    ClientProcess &startUser();
    ClientProcess &user() { return *m_user; }
    // The second program of `account`, entering the room by its link, waited for in the room.
    bool logInElsewhere(const QString &account, const QString &password);
    void endElsewhere();
    // What the user's program printed, and the server's log.
    QString folder() const { return m_folder; }

    // The window manager's hand on the user's window: maximised, or restored and then put at
    // `place` (the frame's client area's corner and size). Empty when done, else why not.
    QString maximise();
    QString place(const QRect &place);
    // The window made the active one with the keyboard, as a click on its frame makes it.
    QString activate();
    // The second monitor out and back in (RandR).
    void plugSecondMonitor(bool plugged);
    // A desktop tray there or not.
    bool setTray(bool present);
    // How many web requests the user's entries have sent so far, as the server logged them:
    // logins and room passwords, accepted or refused.
    int webRequests() const;

private:
    QString windowId() const;
    QString wmctrl(const QStringList &arguments) const;

    QString m_folder;
    DummyXServer m_x;
    QProcess m_windowManager;
    std::unique_ptr<DevServerProcess> m_server;
    std::unique_ptr<ClientProcess> m_user;
    std::unique_ptr<ClientProcess> m_elsewhere;
    bool m_tray = false;
};
