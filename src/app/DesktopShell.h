#pragma once

#include "app/WindowClosingRule.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DOZoriDidiro;
class QMenu;
class QSystemTrayIcon;
namespace platform::device {
class Timer;
}

// The desktop window's closing, docking to the tray, tray menu and attention blink. Without a
// system tray the tray features are off: the window is never hidden, since nothing could bring
// it back.
//
// Closing the window follows WindowClosingRule; quitting leaves the room (its media connections
// closed) before the program ends.
class DesktopShell : public QObject
{
    Q_OBJECT
public:
    explicit DesktopShell(DOZoriDidiro &app);
    ~DesktopShell() override;

    void dockHandler();
    void undockHandler();
    void addSysTrayIcon();
    void setDefaultSysTrayIcon();
    void chageSysTrayIcon(bool flag = true);
    // Asks for the user's attention: the taskbar entry of a minimised or inactive window
    // flashes, and once the tray is in use its icon blinks while the window is docked or
    // minimised, until the window is shown again.
    void setIntervalSysTrayIcon();
    QMenu *createSysTrayMenu();
    void sysTrayMenuHandler(const QString &itemName);
    void restoreFromSysTrayHandler();
    void quitHandler();
    void closingHandler();
    void stateChangeHandler(Qt::WindowStates state);

    // Reads the stored closing choice into the room model (start-up). The choice itself and the
    // automatic-login switch are the room model's (setExitMinTray, setAutomaticLogin).
    void loadClosingChoice();
    // Closes the room's media connections and ends the program.
    void leaveRoomAndExit();

    QSystemTrayIcon *sti() const { return m_sti; }
    bool blinking() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopBlink();
    void takeClosingStep(WindowClosingRule::Step step);
    // The desktop's tray came or went: the icon follows it, and a window kept in a tray that
    // went comes back.
    void trayChanged();

    DOZoriDidiro &m_app;
    QSystemTrayIcon *m_sti = nullptr;
    std::unique_ptr<platform::device::Timer> m_blink;
    bool m_docked = false;      // hidden in the tray since the last docking
};
