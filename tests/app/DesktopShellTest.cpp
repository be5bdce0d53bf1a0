#include "AppTestSupport.h"
#include "support/EnvironmentScope.h"
#include "support/Pictures.h"
#include "LoopbackHttpServer.h"

#include "app/AppWindow.h"
#include "app/DOZoriDidiro.h"
#include "app/DesktopShell.h"
#include "app/LoaderSwf.h"
#include "app/ProgramLocation.h"
#include "app/Resources.h"
#include "assets/EmbedUtil.h"
#include "common/ShareObjUtil.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "common/UIText.h"
#include "framework/RootViewStack.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/FakeClock.h"
#include "view/login/UIConnectError.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using platform::device::ClockScope;
using platform::device::FakeClock;

class DesktopShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetApplicationState();
        ProgramLocation::setBase(QUrl::fromLocalFile(site.path() + "/"));
        platform.tray.setAvailable(true);
        app = std::make_unique<DOZoriDidiro>(platform);
        QSignalSpy finished(app.get(), &DOZoriDidiro::startupFinished);
        app->start();
        ASSERT_TRUE(finished.wait(5000));
        // The fake clock only now: the start-up's loads have ended and keep no timer on it.
        scope.emplace(&clock);
        UIText::setLookup([](const QString &key, const QStringList &) {
            return key == QLatin1String("Public_TrayOpen") ? QString() : "[" + key + "]";
        });
    }
    void TearDown() override
    {
        app.reset();
        scope.reset();
        UIText::setLookup({});
        resetApplicationState();
    }
    QvliveModelLocator *model() { return QvliveModelLocator::getInstance(); }
    // A user in a room, on the view `view` (the room's own by default).
    void stayOn(double view)
    {
        model()->setCurrentUser(std::make_shared<User>());
        model()->setCurrentRoom(std::make_shared<Room>());
        ASSERT_TRUE(RootViewStack::show(model()->uiMain(), int(view)));
    }

    SampleSite site{"<tipSize>0</tipSize>"};
    FakeClock clock;
    std::optional<ClockScope> scope;
    FakePlatform platform;
    std::unique_ptr<DOZoriDidiro> app;
};

TEST_F(DesktopShellTest, DockingHidesTheWindowBehindATrayIconWithItsMenu)
{
    DesktopShell *shell = app->desktopShell();
    shell->dockHandler();
    EXPECT_TRUE(app->window()->isHidden());
    EXPECT_TRUE(model()->trayFlag());
    EXPECT_TRUE(model()->defaultTrayIconFlag());
    ASSERT_TRUE(shell->sti());
    QStringList entries;
    for (QAction *action : shell->sti()->contextMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(entries, QStringList({"-", "menuQuit"}));     // a text without a key is a separator line
    shell->sysTrayMenuHandler("menuOpen");
    EXPECT_TRUE(app->window()->isVisible());
    model()->setReconnectFlag(true);
    shell->sysTrayMenuHandler("menuQuit");
    EXPECT_EQ(platform.exits, 1);
    EXPECT_FALSE(model()->reconnectFlag());             // the room is left: no reconnection starts
    // The tray's menu goes with the application object.
    QPointer<QMenu> menu = shell->sti()->contextMenu();
    app.reset();
    EXPECT_TRUE(menu.isNull());
}

// The window comes back from the tray (or from the taskbar) as it was left: maximised when it
// was maximised, at its own size when it was not.
TEST_F(DesktopShellTest, TheWindowComesBackFromTheTrayAsItWasLeft)
{
    DesktopShell *shell = app->desktopShell();
    QWidget *window = app->window();
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        maximised ? window->showMaximized() : window->showNormal();
        shell->dockHandler();
        ASSERT_TRUE(window->isHidden());
        shell->restoreFromSysTrayHandler();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->isMaximized(), maximised);
        // Minimised to the taskbar where there is no tray.
        window->showMinimized();
        shell->sysTrayMenuHandler(QStringLiteral("menuOpen"));
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(window->isMaximized(), maximised);
    }
}

// A tray that goes while the window is docked in it (its panel ended) cannot bring it back: the
// window comes back as soon as the desktop tells, and stays shown; the icon waits for a tray.
TEST_F(DesktopShellTest, AWindowDockedInATrayThatGoesComesBack)
{
    DesktopShell *shell = app->desktopShell();
    QWidget *window = app->window();
    window->show();
    shell->dockHandler();
    ASSERT_TRUE(window->isHidden());
    ASSERT_TRUE(shell->sti()->isVisible());
    platform.tray.setAvailable(false);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(shell->sti()->isVisible());
    platform.tray.setAvailable(true);
    EXPECT_TRUE(shell->sti()->isVisible());
    EXPECT_TRUE(window->isVisible());
    // Hidden some other way, the window is not the tray's to give back.
    window->hide();
    platform.tray.setAvailable(false);
    EXPECT_TRUE(window->isHidden());
}

TEST_F(DesktopShellTest, BlinkAlternatesWhileHiddenAndStopsWhenShown)
{
    DesktopShell *shell = app->desktopShell();
    shell->dockHandler();
    shell->setIntervalSysTrayIcon();
    EXPECT_TRUE(shell->blinking());
    EXPECT_NE(model()->trayInt(), 0u);
    clock.advance(1000);
    EXPECT_FALSE(model()->defaultTrayIconFlag());
    clock.advance(1000);
    EXPECT_TRUE(model()->defaultTrayIconFlag());
    shell->setIntervalSysTrayIcon();                        // already blinking: nothing new
    app->window()->show();
    clock.advance(1000);
    EXPECT_FALSE(shell->blinking());
    EXPECT_EQ(model()->trayInt(), 0u);
    EXPECT_TRUE(model()->defaultTrayIconFlag());
}

// A call for the user's attention by the window's state: a shown, active window is left alone;
// an inactive one flashes its taskbar entry; a minimised one flashes too and, once the tray is
// in use, blinks the tray icon like a docked one, as long as it stays minimised or docked.
// Showing the window stops the blink at once and leaves the normal image.
TEST_F(DesktopShellTest, AttentionFlashesTheTaskbarAndBlinksTheTrayUntilTheWindowIsShown)
{
    DesktopShell *shell = app->desktopShell();
    QWidget *window = app->window();
    QWidget other;
    const auto activate = [](QWidget *widget) {
        widget->show();
        widget->activateWindow();
        return waitUntil([widget] { return widget->isActiveWindow(); });
    };
    struct Case {
        const char *name;
        bool trayUsed;
        std::function<void()> put;
        int notified;
        bool blinks;
    };
    const Case cases[] = {
        {"shown and active", true, [&] { ASSERT_TRUE(activate(window)); }, 0, false},
        {"shown behind another window", true, [&] { ASSERT_TRUE(activate(&other)); }, 1, false},
        {"minimised", true, [&] { window->showMinimized(); }, 1, true},
        {"minimised before any docking", false, [&] { window->showMinimized(); }, 1, false},
        {"docked", true, [&] { shell->dockHandler(); }, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->showNormal();
        other.hide();
        model()->setTrayFlag(c.trayUsed);
        c.put();
        platform.notified = 0;
        // What a notification asks of the room model reaches the desktop shell.
        ModelNeighbours::drawAttention();
        EXPECT_EQ(platform.notified, c.notified);
        EXPECT_EQ(shell->blinking(), c.blinks);
        if (!c.blinks)
            continue;
        // The blink goes on while the window stays out of sight: the image changes every tick.
        clock.advance(1000);
        const bool first = model()->defaultTrayIconFlag();
        clock.advance(1000);
        EXPECT_NE(model()->defaultTrayIconFlag(), first);
        clock.advance(1000);
        EXPECT_EQ(model()->defaultTrayIconFlag(), first);
        EXPECT_TRUE(shell->blinking());
        window->showNormal();
        EXPECT_FALSE(shell->blinking());
        EXPECT_EQ(model()->trayInt(), 0u);
        EXPECT_TRUE(model()->defaultTrayIconFlag());
    }
}

// The closing question's answer, kept by "don't ask again", is the room model's closing choice:
// it goes into the media settings record beside the other settings, and never makes a record of
// its own without them.
TEST_F(DesktopShellTest, TheClosingAnswerIsStoredOnlyInAnExistingSettingsRecord)
{
    stayOn(QvliveModelLocator::STATE_VIEW_ROOM());
    const QString store = model()->settingLocalSOName();
    ASSERT_FALSE(store.isEmpty());
    DesktopShell *shell = app->desktopShell();

    shell->closingHandler();
    ASSERT_TRUE(UIAlert::isShowing());
    UIAlert::win()->rememberBox()->setChecked(true);
    UIAlert::no();
    EXPECT_TRUE(app->window()->isHidden());
    EXPECT_FALSE(ShareObjUtil::getLocalShareObj(store).isObject());

    platform::Value settings = platform::Value::object();
    settings.set(QStringLiteral("audioGain"), 40);
    ShareObjUtil::setLocalShareObj(store, settings);
    shell->closingHandler();
    ASSERT_TRUE(UIAlert::isShowing());
    UIAlert::win()->rememberBox()->setChecked(true);
    UIAlert::no();
    const platform::Value stored = ShareObjUtil::getLocalShareObj(store);
    EXPECT_EQ(stored.get(QStringLiteral("audioGain")).toInt(), 40);
    EXPECT_EQ(stored.get(QStringLiteral("exitType")).toInt(), 0);
    EXPECT_EQ(stored.get(QStringLiteral("notAlert")).toInt(), 1);
    EXPECT_EQ(model()->notAlert(), 1);

    // The tray's automatic-login entry switches the remembered login's flag and keeps the rest.
    model()->setAutomaticLoginFlag(true);
    platform::Value remembered = platform::Value::object();
    remembered.set(QStringLiteral("account"), QStringLiteral("ann"));
    remembered.set(QStringLiteral("automaticLogin"), QStringLiteral("false"));
    ShareObjUtil::setLocalShareObj(model()->rememberLocalSOName(), remembered);
    shell->sysTrayMenuHandler(QStringLiteral("menuAAL"));
    EXPECT_TRUE(model()->getAutomaticLogin());
    EXPECT_EQ(ShareObjUtil::getLocalShareObj(model()->rememberLocalSOName()).get(QStringLiteral("account")).toString(),
              QStringLiteral("ann"));
}

// The closing question is answered from the keyboard: it opens with the keyboard on its first
// answer, which shows a ring; Return and Space press the answer that has it, and Tab
// goes to the next one.
TEST_F(DesktopShellTest, TheClosingQuestionIsAnsweredFromTheKeyboard)
{
    DOZoriDidiro &a = *app;
    stayOn(QvliveModelLocator::STATE_VIEW_ROOM());
    struct Case {
        const char *name;
        QList<Qt::Key> keys;
        bool leaves;
    } const cases[] = {
        {"Space", {Qt::Key_Space}, true},
        {"Return", {Qt::Key_Return}, true},
        {"Tab, then Return", {Qt::Key_Tab, Qt::Key_Return}, false},
        {"Tab round the box, then Enter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Enter}, true},
    };
    a.window()->show();
    a.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(a.window()));
    a.desktopShell()->closingHandler();
    UIButton *yes = UIAlert::win()->btnOk();
    EXPECT_TRUE(yes->focusRing()->isVisibleTo(yes));
    QTest::keyClick(yes, Qt::Key_Tab);
    EXPECT_FALSE(yes->focusRing()->isVisibleTo(yes));
    EXPECT_TRUE(UIAlert::win()->btnClose()->focusRing()->isVisibleTo(UIAlert::win()->btnClose()));
    UIAlert::close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        a.window()->show();
        a.desktopShell()->closingHandler();
        ASSERT_TRUE(UIAlert::isShowing());
        ASSERT_EQ(a.window()->focusWidget(), UIAlert::win()->btnOk());
        const int exits = platform.exits;
        for (const Qt::Key key : c.keys)
            QTest::keyClick(a.window()->focusWidget(), key);
        EXPECT_EQ(platform.exits, exits + (c.leaves ? 1 : 0));
        EXPECT_EQ(a.window()->isVisible(), false);   // left, or kept in the tray
        EXPECT_FALSE(UIAlert::isShowing());
    }
}

// The leave question belongs to the room: from the room-password view, the connection-error
// view and the login view gone back to, which keep the entry's user and room, closing the window
// ends the program at once.
TEST_F(DesktopShellTest, OnlyTheRoomViewAsksTheLeaveQuestion)
{
    for (const double view : {QvliveModelLocator::STATE_VIEW_ROOMPASSWORD(), QvliveModelLocator::STATE_VIEW_CONNECTERROR(),
                              QvliveModelLocator::STATE_VIEW_LOGIN(), QvliveModelLocator::STATE_VIEW_ROOM()}) {
        SCOPED_TRACE(view);
        stayOn(view);
        const int exits = platform.exits;
        app->desktopShell()->closingHandler();
        const bool room = view == QvliveModelLocator::STATE_VIEW_ROOM();
        EXPECT_EQ(UIAlert::isShowing(), room);
        EXPECT_EQ(platform.exits, exits + (room ? 0 : 1));
        UIAlert::close();
    }
}

// Outside a web page the connection-error view's button ends the program the way the window's
// own closing does: the window closes for good and the program exits.
TEST_F(DesktopShellTest, TheConnectionErrorViewsCloseButtonEndsTheProgram)
{
    app->window()->show();
    UIConnectError view;
    emit view.closeButton()->clicked();
    EXPECT_EQ(platform.exits, 1);
    EXPECT_TRUE(app->window()->isHidden());
}

TEST_F(DesktopShellTest, DownloadsAreSavedWholeAndOnlyFromTheWeb)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.respond("/files/notes.pdf", 200, "%PDF body");
    QTemporaryDir dir;
    const QString target = dir.filePath("notes.pdf");
    app->saveDownload(QUrl(QString::fromLatin1(server.url("/files/notes.pdf"))), target);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "%PDF body");

    const QString local = dir.filePath("copy");
    app->saveDownload(QUrl::fromLocalFile(target), local);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(local));
}

// The save question starts in the user's downloads folder (the home folder where there is
// none), never in the folder the program was started from; the answer is saved there.
TEST_F(DesktopShellTest, TheSaveQuestionStartsInTheDownloadsFolder)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.respond("/files/sheet.xls", 200, "sheet");
    QTemporaryDir user;
    const testsupport::EnvironmentScope home("HOME", user.path());
    const testsupport::EnvironmentScope config("XDG_CONFIG_HOME", user.filePath("config"));   // no folder names of its own
    for (const bool downloadsExist : {false, true}) {
        SCOPED_TRACE(downloadsExist);
        if (downloadsExist) {
            ASSERT_TRUE(QDir(user.path()).mkpath("Downloads"));
        }
        const QString folder = downloadsExist ? user.filePath("Downloads") : user.path();
        app->downloadFile(QString::fromLatin1(server.url("/files/sheet.xls")), "sheet.xls");
        auto *dialog = app->window()->findChild<QFileDialog *>("downloadDialog");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
        ASSERT_EQ(dialog->selectedFiles().size(), 1);
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().first()).fileName(), "sheet.xls");
        testsupport::savePicture(dialog, QStringLiteral("download_dialog_%1").arg(downloadsExist ? "downloads" : "home"));
        const QString target = QDir(folder).filePath("sheet.xls");
        emit dialog->fileSelected(target);
        dialog->close();
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); }));
        QFile::remove(target);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(LoaderSwf, HandsOutBundledImagesByName)
{
    LoaderSwf loader;
    EXPECT_EQ(loader.getClass("maxVideoBgImage"), &EmbedUtil::maxVideoBgImage);
    EXPECT_EQ(loader.getClass("btn_player_hover"), &EmbedUtil::btn_player_hover);
    EXPECT_EQ(loader.getClass("NoSuchThing"), nullptr);
    EXPECT_EQ(Resources::getInstance(), Resources::getInstance());
    EXPECT_TRUE(Resources::getInstance()->SWF_LOADING_INIT().isMovie());
}

} // namespace
