#pragma once

#include "ProcessHarness.h"
#include "TrayStandIn.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

// A real X server of scripts/two-screens (Xorg's dummy driver: 1600x1000 beside 800x600, two
// RandR outputs that Qt takes as two screens) on a display number nobody uses, stopped with the
// test. It can also play a desktop's system tray.
class QLockFile;

class DummyXServer
{
public:
    DummyXServer();
    ~DummyXServer();
    DummyXServer(const DummyXServer &) = delete;
    DummyXServer &operator=(const DummyXServer &) = delete;

    // Empty when it runs; else why it could not start.
    QString start();
    QString display() const { return m_display; }
    // What a client needs in its environment to show on this server.
    QProcessEnvironment clientEnvironment() const;
    // Whether a start that failed for `why` means the test cannot run here (Xorg runs only as
    // root) rather than that it fails.
    static bool notForThisMachine(const QString &why);

    // Runs xdotool (or xrandr, xprop) against the display; its output.
    QString xdotool(const QStringList &arguments) const;
    QString xrandr(const QStringList &arguments) const;
    QString xprop(const QStringList &arguments) const;
    // As a window manager restores a maximised window: its _NET_WM_STATE says maximised, then
    // not (no window manager runs on this server).
    void restoreFromMaximised(const QString &window) const;
    // The first visible window of process `pid` (empty when none).
    QString windowOf(qint64 pid) const;

    // A tray manager on the display (TrayStandIn); stopping it takes the tray away.
    bool startTray();
    void stopTray();

private:
    QString run(const QString &program, const QStringList &arguments) const;

    QString m_display;
    std::unique_ptr<QLockFile> m_claim;
    qint64 m_pid = 0;
    std::unique_ptr<TrayStandIn> m_tray;
};

// End-to-end tests on such a server: it and the development server run before the test starts
// (where Xorg cannot run as this user, the test is skipped, saying why).
class XServerHarness : public ProcessHarness
{
protected:
    void SetUp() override
    {
        ProcessHarness::SetUp();
        const QString why = x.start();
        if (DummyXServer::notForThisMachine(why))
            GTEST_SKIP() << "Xorg runs only as root here: " << qPrintable(why);
        ASSERT_TRUE(why.isEmpty()) << qPrintable(why);
        ASSERT_TRUE(startServer());
    }
    // `account`'s client on the X server, entering room 1001 by its link.
    ClientProcess &startClientOnX(const QString &account)
    {
        return startClientWithLink(account, linkOf(account), {}, x.clientEnvironment());
    }
    static QString linkOf(const QString &account)
    {
        return QStringLiteral("classroom://enter?roomID=1001&account=%1&password=%1-pass").arg(account);
    }

    DummyXServer x;
};
