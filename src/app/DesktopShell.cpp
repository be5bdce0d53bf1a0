#include "app/DesktopShell.h"

#include "app/AppPlatform.h"
#include "app/AppWindow.h"
#include "app/DOZoriDidiro.h"
#include "assets/EmbedUtil.h"
#include "common/ShareObjUtil.h"
#include "common/UIAlert.h"
#include "common/UIText.h"
#include "framework/RootViewStack.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Timer.h"
#include "platform/device/TrayHost.h"
#include "platform/net/NetConnection.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWindow>

namespace {
QvliveModelLocator *model()
{
    return QvliveModelLocator::getInstance();
}

// The window's own state decides (the model's flag follows it one step later, after the change
// has been delivered).
bool minimised(const QWidget *window)
{
    return window ? window->isMinimized() : model()->minimizedFlag();
}

// On screen: visible and not minimised.
bool shown(const QWidget *window)
{
    return window && window->isVisible() && !window->isMinimized();
}
} // namespace

DesktopShell::DesktopShell(DOZoriDidiro &app) : m_app(app)
{
    connect(&platform::device::TrayHost::instance(), &platform::device::TrayHost::changed, this, &DesktopShell::trayChanged);
}

DesktopShell::~DesktopShell()
{
    // The tray icon does not own its menu.
    if (m_sti)
        delete m_sti->contextMenu();
    delete m_sti;
}

void DesktopShell::dockHandler()
{
    addSysTrayIcon();
}

void DesktopShell::undockHandler()
{
    m_docked = false;
    if (QWidget *window = m_app.window()) {
        // Back as it was left: a maximised window comes back maximised.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
        // Hiding the active window ends its activity for the widgets, while the window system
        // may still give it the keyboard: Qt then hears of no new activation when it comes
        // back, and a window it takes for inactive shows no tips and gets no keys.
        if (window->windowHandle() && window->windowHandle() == QGuiApplication::focusWindow() && !window->isActiveWindow())
            QApplication::setActiveWindow(window);
    }
}

void DesktopShell::addSysTrayIcon()
{
    QWidget *window = m_app.window();
    // No tray to bring a hidden window back from (it may have gone since the question was
    // asked): the window stays where the user sees it.
    if (!platform::device::TrayHost::instance().available())
        return;
    if (window)
        window->hide();
    m_docked = true;
    model()->setTrayFlag(true);
    if (!m_sti) {
        m_sti = new QSystemTrayIcon;
        connect(m_sti, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                restoreFromSysTrayHandler();
        });
    }
    setDefaultSysTrayIcon();
    m_sti->setToolTip(window ? window->windowTitle() : QString());
    QMenu *old = m_sti->contextMenu();
    m_sti->setContextMenu(createSysTrayMenu());
    delete old;
    m_sti->show();
}

void DesktopShell::trayChanged()
{
    const bool present = platform::device::TrayHost::instance().available();
    // The icon waits for a tray to sit in: without one the window system would leave it on the
    // desktop itself.
    if (m_sti)
        m_sti->setVisible(present);
    // A window kept in a tray that went comes back: nothing else could bring it back.
    QWidget *window = m_app.window();
    if (!present && m_docked && window && window->isHidden())
        undockHandler();
}

void DesktopShell::setDefaultSysTrayIcon()
{
    model()->setDefaultTrayIconFlag(true);
    const QIcon icon(EmbedUtil::ICO_16.pixmap());
    if (m_sti)
        m_sti->setIcon(icon);
    if (QWidget *window = m_app.window())
        window->setWindowIcon(icon);
}

void DesktopShell::chageSysTrayIcon(bool flag)
{
    QWidget *window = m_app.window();
    // A minimised window is still out of sight: the blink goes on until it is shown.
    if (shown(window)) {
        setDefaultSysTrayIcon();
        if (model()->trayInt() != 0) {
            stopBlink();
            model()->setTrayInt(0);
        }
    } else if (!model()->defaultTrayIconFlag() || !flag) {
        setDefaultSysTrayIcon();
    } else {
        model()->setDefaultTrayIconFlag(false);
        const QIcon icon(EmbedUtil::ICO_ALPHA.pixmap());
        if (m_sti)
            m_sti->setIcon(icon);
        if (window)
            window->setWindowIcon(icon);
    }
}

void DesktopShell::setIntervalSysTrayIcon()
{
    QWidget *window = m_app.window();
    const bool docked = window && window->isHidden();
    // The taskbar entry of a window the user is not looking at flashes; a docked window has no
    // entry, the tray tells instead.
    if (window && !docked && (minimised(window) || !window->isActiveWindow()))
        m_app.appPlatform().notifyUser(window);
    if (!model()->trayFlag())
        return;
    if (docked || minimised(window)) {
        if (model()->trayInt() == 0) {
            m_blink = std::make_unique<platform::device::Timer>(1000, false);
            connect(m_blink.get(), &platform::device::Timer::timeout, this, [this] { chageSysTrayIcon(true); });
            m_blink->start();
            model()->setTrayInt(1);
            // Showing the window ends the blink at once, not at the next tick.
            if (window)
                window->installEventFilter(this);
        }
    } else if (model()->trayInt() != 0) {
        stopBlink();
        model()->setTrayInt(0);
        chageSysTrayIcon(false);
    }
}

bool DesktopShell::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (model()->trayInt() != 0 && watched == m_app.window()
        && (type == QEvent::Show || type == QEvent::WindowStateChange || type == QEvent::WindowActivate)
        && shown(m_app.window())) {
        stopBlink();
        model()->setTrayInt(0);
        setDefaultSysTrayIcon();
    }
    return QObject::eventFilter(watched, event);
}

void DesktopShell::stopBlink()
{
    // The blink may be stopped from its own tick: the timer goes once that tick is over.
    if (m_blink) {
        m_blink->stop();
        m_blink.release()->deleteLater();
    }
    if (QWidget *window = m_app.window())
        window->removeEventFilter(this);
}

bool DesktopShell::blinking() const
{
    return m_blink && m_blink->isActive();
}

QMenu *DesktopShell::createSysTrayMenu()
{
    auto *menu = new QMenu;
    const auto item = [this, menu](const char *name, const char *key) {
        const QString text = UIText::get(QString::fromLatin1(key));
        if (text.isEmpty()) {
            menu->addSeparator();
            return;
        }
        QAction *action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        const QString itemName = QString::fromLatin1(name);
        connect(action, &QAction::triggered, this, [this, itemName] { sysTrayMenuHandler(itemName); });
    };
    if (model()->automaticLoginFlag())
        model()->getAutomaticLogin() ? item("menuCAL", "Public_CancelAutomaticLogin") : item("menuAAL", "Public_AllowAutomaticLogin");
    item("menuOpen", "Public_TrayOpen");
    item("menuQuit", "Public_TrayQuit");
    return menu;
}

void DesktopShell::sysTrayMenuHandler(const QString &itemName)
{
    if (itemName == QLatin1String("menuCAL") || itemName == QLatin1String("menuAAL")) {
        model()->setAutomaticLogin(itemName == QLatin1String("menuAAL"));
        if (m_sti) {
            QMenu *old = m_sti->contextMenu();
            m_sti->setContextMenu(createSysTrayMenu());
            if (old)
                old->deleteLater();
        }
    } else if (itemName == QLatin1String("menuOpen")) {
        undockHandler();
    } else if (itemName == QLatin1String("menuQuit")) {
        quitHandler();
    }
}

void DesktopShell::restoreFromSysTrayHandler()
{
    undockHandler();
}

void DesktopShell::quitHandler()
{
    // Quitting from the tray leaves the room as cleanly as closing the window does.
    leaveRoomAndExit();
}

void DesktopShell::closingHandler()
{
    using Step = WindowClosingRule::Step;
    const WindowClosingRule rule(platform::device::TrayHost::instance());
    // The leave question belongs to the room view alone: the room-password and connection-error
    // views keep the user and room of an entry that is not (or no longer) a stay in the room.
    QvliveModelLocator *m = model();
    const bool inRoom = m->currentUser() && m->currentRoom()
                        && RootViewStack::shown(m->uiMain()) == int(QvliveModelLocator::STATE_VIEW_ROOM());
    const Step step = rule.onClose(inRoom, WindowClosingRule::kept(model()->notAlert(), model()->exitType()));
    if (step != Step::AskTrayOrLeave && step != Step::ConfirmLeave) {
        takeClosingStep(step);
        return;
    }
    // The question: closing it without an answer (its close area, its own closing) leaves the
    // window as it is.
    const auto answer = [this, step](bool leave) {
        const bool answered = leave || UIAlert::answered();
        const WindowClosingRule::Outcome outcome =
            WindowClosingRule::onAnswer(step, answered ? std::optional<bool>(leave) : std::nullopt, UIAlert::remembered());
        if (outcome.keepTray)
            model()->setExitMinTray(*outcome.keepTray);
        takeClosingStep(outcome.step);
    };
    if (step == Step::AskTrayOrLeave) {
        UIAlert::showYesAndNo(UIText::get(QStringLiteral("DOZoriDidiro_CloseQuestion")), QString(),
                              [answer] { answer(true); }, [answer] { answer(false); });
        UIAlert::offerToRemember(UIText::get(QStringLiteral("DOZoriDidiro_DontAskAgain")));
    } else {
        UIAlert::showYesAndNo(UIText::get(QStringLiteral("DOZoriDidiro_QuitQuestion")), QString(),
                              [answer] { answer(true); }, [answer] { answer(false); });
    }
    // Answerable from the keyboard, as the window's own closing was asked for.
    UIAlert::takeKeyboard();
}

void DesktopShell::takeClosingStep(WindowClosingRule::Step step)
{
    switch (step) {
    case WindowClosingRule::Step::Exit:
        m_app.exitClient();
        break;
    case WindowClosingRule::Step::Leave:
        leaveRoomAndExit();
        break;
    case WindowClosingRule::Step::Dock:
        dockHandler();
        break;
    default:
        break;
    }
}

void DesktopShell::stateChangeHandler(Qt::WindowStates state)
{
    model()->setMinimizedFlag(state.testFlag(Qt::WindowMinimized));
}

void DesktopShell::loadClosingChoice()
{
    const QString store = model()->settingLocalSOName();
    if (store.isEmpty())
        return;
    const platform::Value settings = ShareObjUtil::getLocalShareObj(store);
    if (!settings.isObject())
        return;
    model()->setExitType(settings[QStringLiteral("exitType")].toInt());
    model()->setNotAlert(settings[QStringLiteral("notAlert")].toInt());
}

void DesktopShell::leaveRoomAndExit()
{
    QvliveModelLocator *m = model();
    // Leaving is final: no reconnection may start while the connections close.
    m->setReconnectFlag(false);
    for (const qvlive::NetConnectionPtr &connection :
         {m->red5NetConnection(), m->videoNetConnection(), m->publishVideoNetConnection()}) {
        if (connection)
            connection->close();
    }
    m_app.exitClient();
}
