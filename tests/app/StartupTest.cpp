#include "AppTestSupport.h"

#include "app/AppWindow.h"
#include "app/DOZoriDidiro.h"
#include "app/DesktopShell.h"
#include "app/Lang.h"
#include "app/LaunchParameters.h"
#include "app/ProgramLocation.h"
#include "app/UIMain.h"
#include "app/WebConfig.h"
#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "model/QvliveConfigIntake.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override { resetApplicationState(); }
    void TearDown() override
    {
        app.reset();
        resetApplicationState();
    }
    DOZoriDidiro &make()
    {
        app = std::make_unique<DOZoriDidiro>(platform);
        return *app;
    }
    QvliveModelLocator *model() { return QvliveModelLocator::getInstance(); }
    // Waits (bounded) until `done` holds, letting loads and timers of the event loop run.
    template <typename F>
    bool waitFor(F done)
    {
        for (int i = 0; i < 100 && !done(); ++i) {
            QSignalSpy idle(app.get(), &DOZoriDidiro::startupFinished);
            idle.wait(50);
        }
        return done();
    }

    FakePlatform platform;
    std::unique_ptr<DOZoriDidiro> app;
};

TEST_F(StartupTest, StartsOnTheDesktopAndShowsTheInitializingView)
{
    SampleSite site("<lang><node key=\"zh_CN\" value=\"Chinese\"/><node key=\"en_US\" value=\"English\"/></lang>"
                    "<tipSize>2</tipSize><http_url>http://127.0.0.1:8080/qvlive/</http_url>",
                    {"zh_CN", "en_US"});
    QWidget nativeWindow;
    platform.window = &nativeWindow;
    DOZoriDidiro &a = make();
    QSignalSpy finished(&a, &DOZoriDidiro::startupFinished);
    a.start();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(a.initCount(), 1);
    EXPECT_EQ(model()->currentPlatform(), "1");
    EXPECT_EQ(model()->roomWidth(), 1912);
    EXPECT_EQ(model()->roomHeight(), 1020);
    EXPECT_EQ(nativeWindow.size(), QSize(1912, 1020));
    EXPECT_EQ(model()->roomMainHeight(), 1020 - 66);
    EXPECT_EQ(model()->app(), &a);
    EXPECT_EQ(model()->red5Method(), "onAs3EventListener");
    EXPECT_EQ(QvliveModelLocator::DEFAULT_AUDIO_GAIN(), 80);
    EXPECT_EQ(model()->currentLang(), "zh_CN");
    EXPECT_EQ(Lang::getInstance()->currentLang(), "zh_CN");
    EXPECT_EQ(model()->langList()->size(), 2);
    EXPECT_EQ(model()->tipsList(), QStringList({"zh_CN one", "zh_CN two"}));
    UIMain *root = a.uiMain();
    ASSERT_TRUE(root);
    EXPECT_EQ(model()->uiMain(), root);
    EXPECT_EQ(root->selectedIndex(), 1);
    EXPECT_NE(root->view(1), nullptr);
    EXPECT_EQ(root->view(0), nullptr);
    EXPECT_EQ(root->view(3), nullptr);
    root->setSelectedIndex(3);
    QWidget *room = root->view(3);
    root->setSelectedIndex(5);
    root->setSelectedIndex(3);
    EXPECT_EQ(root->view(3), room);                    // views are created once
    // Commands switch views through the model's reference to the root view.
    EXPECT_TRUE(RootViewStack::show(model()->uiMain(), 5));
    EXPECT_EQ(root->selectedIndex(), 5);
}

TEST_F(StartupTest, InitRunsOnceWhicheverNotificationComesFirst)
{
    for (bool configFirst : {true, false}) {
        DOZoriDidiro &a = make();
        if (configFirst)
            a.webConfigSuccessHandler();
        else
            a.creationCompleteHandler();
        EXPECT_EQ(a.initCount(), 0);
        if (configFirst)
            a.creationCompleteHandler();
        else
            a.webConfigSuccessHandler();
        EXPECT_EQ(a.initCount(), 1);
        a.webConfigSuccessHandler();
        a.creationCompleteHandler();
        a.init();
        EXPECT_EQ(a.initCount(), 1);
        app.reset();
        resetModels();
    }
}

TEST_F(StartupTest, AFailedLanguageFileDoesNotHoldStartUp)
{
    SampleSite site("<lang><node key=\"zh_CN\" value=\"Chinese\"/><node key=\"en_US\" value=\"English\"/></lang>"
                    "<tipSize>1</tipSize>",
                    {"zh_CN"});
    site.writeLanguage("zh_CN", "<node key=\"Tip1\" value=\"t\"/><node key=\"Public_LangFileFault\" value=\"missing\"/>");
    DOZoriDidiro &a = make();
    QSignalSpy finished(&a, &DOZoriDidiro::startupFinished);
    a.start();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(a.uiMain()->selectedIndex(), 1);
    EXPECT_EQ(model()->tipsList(), QStringList{"t"});
    ASSERT_TRUE(UIAlert::isShowing());
    EXPECT_EQ(UIAlert::win()->message()->text(), "missing");
}

TEST_F(StartupTest, AFailedConfigurationSaysSoAndStaysOnTheEmptyRoot)
{
    SampleSite site("", {});
    QFile::remove(site.path() + "/webConfig.xml");
    site.writeLanguage("zh_CN", "<node key=\"Public_WebConfigFault\" value=\"no configuration\"/>");
    platform.version = "AND 4.4";
    DOZoriDidiro &a = make();
    a.start();
    ASSERT_TRUE(waitFor([] { return UIAlert::isShowing(); }));
    EXPECT_EQ(UIAlert::win()->message()->text(), "no configuration");
    EXPECT_EQ(a.initCount(), 0);
    EXPECT_FALSE(a.uiMain()->hasSlots());
    EXPECT_EQ(model()->currentPlatform(), "2");
    EXPECT_TRUE(a.backQuit());                          // the first Back press leaves at once
    EXPECT_FALSE(a.handleKeys(Qt::Key_Back));
    EXPECT_EQ(platform.exits, 1);
}

TEST_F(StartupTest, PlatformDetection)
{
    struct Case { const char *version; QRect visible; QRect full; bool window; const char *code; double w; double h; int awake; };
    const Case cases[] = {
        {"Linux", {0, 0, 1920, 1040}, {0, 0, 1920, 1080}, true, "1", 1912, 1020, 0},
        {"IOS 7", {0, 0, 768, 1004}, {0, 0, 768, 1024}, false, "3", 1024, 768, 1},
        {"IOS 7", {0, 0, 1024, 748}, {0, 0, 1024, 768}, false, "3", 1024, 768, 1},
        {"AND 4", {0, 0, 1280, 736}, {0, 0, 1280, 800}, false, "2", 1280, 736, 1},
        {"AND 4", {0, 0, 736, 1280}, {0, 0, 800, 1280}, false, "2", 736, 1280, 1},
        {"Other AND", {0, 0, 1000, 700}, {0, 0, 1000, 720}, false, "1", 992, 680, 0},
    };
    QWidget nativeWindow;
    for (const Case &c : cases) {
        platform.version = c.version;
        platform.visible = c.visible;
        platform.screen = c.full;
        platform.window = c.window ? &nativeWindow : nullptr;
        platform.keptAwake = 0;
        DOZoriDidiro &a = make();
        a.initializeOtherHandler();
        EXPECT_EQ(model()->currentPlatform(), c.code) << c.version;
        EXPECT_EQ(model()->roomWidth(), c.w) << c.version;
        EXPECT_EQ(model()->roomHeight(), c.h) << c.version;
        EXPECT_EQ(platform.keptAwake, c.awake) << c.version;
        app.reset();
        resetModels();
    }
}

TEST_F(StartupTest, InAPageThePlatformStaysBrowserAndTheProxyRuleKeepsTheScheme)
{
    platform.bridge.pageAddress = "http://www.school.example/room.html";
    DOZoriDidiro &a = make();
    a.initializeHandler();
    EXPECT_EQ(model()->currentPlatform(), "0");
    const struct { const char *page; const char *configured; const char *result; } cases[] = {
        {"http://school.example/", "http://www.school.example/app", "http://school.example/app"},
        {"http://www.school.example/", "http://school.example/app", "http://www.school.example/app"},
        {"http://www.school.example/", "school.example/app", "http://www.school.example/app"},
        {"http://school.example/", "https://h/x", "https://h/x"},
        {"http://www.school.example/", "https://h/x", "https://www.h/x"},
        {"http://school.example/", "https://www.h/x", "https://h/x"},
    };
    for (const auto &c : cases) {
        platform.bridge.pageAddress = QString(c.page);
        model()->setHttpUrl(c.configured);
        a.getProxyUrl();
        EXPECT_EQ(model()->httpUrl(), QString(c.result)) << c.configured;
    }
    platform.bridge.pageAddress.reset();
    model()->setHttpUrl("http://www.h/");
    a.getProxyUrl();                                      // no page address: unchanged
    EXPECT_EQ(model()->httpUrl(), "http://www.h/");
}

TEST_F(StartupTest, PageParametersAndTheResizeCallback)
{
    platform.bridge.pageAddress = "http://school.example/";
    platform.bridge.parameters = {{"roomID", "12"}, {"browser", "Mozilla CHROME 30"}, {"userParameter", "debug"},
                                  {"roomWidth", "800"}, {"visitorFlag", ""}};
    DOZoriDidiro &a = make();
    a.initializeHandler();
    a.getParameters();
    EXPECT_EQ(model()->roomID(), "12");
    EXPECT_EQ(model()->roomWidth(), 800);
    EXPECT_TRUE(std::isnan(model()->roomHeight()));
    EXPECT_EQ(model()->visitorFlag(), 0);
    EXPECT_TRUE(std::isnan(model()->encryptPwdFlag()));
    EXPECT_EQ(model()->debugFlag(), "true");
    EXPECT_TRUE(model()->webkit());
    EXPECT_EQ(model()->textLeading(), 8);
    EXPECT_EQ(model()->currentLang(), "zh_CN");
    EXPECT_EQ(QvliveModelLocator::DEFAULT_AUDIO_GAIN(), 50);
    ASSERT_TRUE(platform.bridge.callbacks.contains("onresize"));
    platform.bridge.callbacks["onresize"](0, 600);        // a zero side is ignored
    EXPECT_EQ(model()->roomWidth(), 800);
    platform.bridge.callbacks["onresize"](1024, 500);
    EXPECT_EQ(model()->roomHeight(), 500);
    EXPECT_EQ(model()->roomMainHeight(), 434);
    EXPECT_EQ(model()->roomMessageHeight(), 98);
    EXPECT_EQ(model()->videosMessageHeight(), 300);
}

TEST(ConfigIntake, KeysTakeTheirDefaultsAndConversions)
{
    resetModels();
    const auto applyAll = [](QvliveModelLocator &m, const QHash<QString, QString> &config) {
        QvliveConfigIntake::applyWebConfig(m, [&config](const QString &key) { return config.value(key); });
    };
    QvliveModelLocator *m = QvliveModelLocator::getInstance();
    applyAll(*m, {});
    EXPECT_EQ(m->langDir(), "lang/");
    EXPECT_EQ(m->actionName(), "action");
    EXPECT_EQ(m->videoModeFPS(), 15);
    EXPECT_EQ(m->camHWMinWidth(), 160);
    EXPECT_EQ(m->camHWMinHeight(), 120);
    EXPECT_EQ(m->bufferTime(), 0);
    EXPECT_EQ(m->converType(), ".png");
    EXPECT_EQ(m->messageMaxChars(), 100);
    EXPECT_EQ(m->hugMicLimitAudio(), 0);
    EXPECT_EQ(m->rtmptVideoType(), "");
    EXPECT_EQ(m->settingLocalSOName(), "settingLocalSO_150410");
    EXPECT_EQ(m->fontLocalSOName(), "fontLocalSO");
    EXPECT_EQ(m->camSSName(), "VQVScrCap");

    struct Case { const char *key; const char *value; std::function<bool(QvliveModelLocator &)> check; };
    const Case cases[] = {
        {"defaultVideoModeFPS", "0", [](auto &x) { return x.videoModeFPS() == 15; }},
        {"defaultVideoModeFPS", "fast", [](auto &x) { return x.videoModeFPS() == 15; }},
        {"defaultVideoModeFPS", "24.9", [](auto &x) { return x.videoModeFPS() == 24; }},
        {"camHWMinWidth", "wide", [](auto &x) { return std::isnan(x.camHWMinWidth()); }},
        {"camHWMinHeight", "high", [](auto &x) { return x.camHWMinHeight() == 0; }},
        {"defaultMicCodec", "speex", [](auto &x) { return x.micCodec() == "SPEEX"; }},
        {"debugFlag", "TRUE", [](auto &x) { return x.debugFlag() == "true"; }},
        {"langDir", "null", [](auto &x) { return x.langDir() == "lang/"; }},
        {"actionName", "undefined", [](auto &x) { return x.actionName() == "action"; }},
        {"http_servlet", "http://h/app/servlet/Room?x=1", [](auto &x) { return x.httpServlet() == "http://h/app/servlet/"; }},
        {"http_servlet", "http://h/app/other", [](auto &x) { return x.httpServlet() == "http://h/app/other"; }},
        {"messageMaxChars", "250", [](auto &x) { return x.messageMaxChars() == 250; }},
        {"domain", "school", [](auto &x) { return x.settingLocalSOName() == "settingLocalSO_150410school"; }},
        {"bufferTime", "0.5", [](auto &x) { return x.bufferTime() == 0.5; }},
        {"rtmptVideoType", "1", [](auto &x) { return x.rtmptVideoType() == "1"; }},
    };
    for (const Case &c : cases) {
        resetModels();
        QvliveModelLocator *fresh = QvliveModelLocator::getInstance();
        applyAll(*fresh, {{c.key, c.value}});
        EXPECT_TRUE(c.check(*fresh)) << c.key << "=" << c.value;
    }
    resetModels();
}

TEST(LaunchParameters, InvokeLinkTable)
{
    resetModels();
    struct Case { QStringList args; std::function<bool(QvliveModelLocator &)> check; };
    const Case cases[] = {
        {{"qvlive://open?roomID=42&lang=en_US&colour=red"},
         [](auto &m) { return m.roomID() == "42" && m.currentLang() == "en_US"; }},
        {{"roomID=7"}, [](auto &m) { return m.roomID() == "7"; }},                       // no "?"
        {{"x?account=a%20b"}, [](auto &m) { return m.account() == "a%20b"; }},           // not decoded
        {{"x?visitorFlag"}, [](auto &m) { return std::isnan(m.visitorFlag()); }},
        {{"x?visitorFlag="}, [](auto &m) { return m.visitorFlag() == 0; }},
        {{"x?roomID=1&roomID=2"}, [](auto &m) { return m.roomID() == "2"; }},
        {{"x?RoomID=9"}, [](auto &m) { return m.roomID().isEmpty(); }},                 // case-sensitive
        {{"x?roomID=5=6"}, [](auto &m) { return m.roomID() == "5"; }},
        {{"x?roomID=1", "account=z"}, [](auto &m) { return m.roomID() == "1,account"; }},
        {{"x?userParameter=null"}, [](auto &m) { return m.userParameter().isEmpty(); }},
    };
    for (const Case &c : cases) {
        QvliveModelLocator *m = QvliveModelLocator::getInstance();
        LaunchParameters::readInvokeLink(*m, c.args);
        EXPECT_TRUE(c.check(*m)) << c.args.join(",").toStdString();
        resetModels();
    }
}

TEST(LaunchParameters, ParametersFromASource)
{
    resetModels();
    QvliveModelLocator *m = QvliveModelLocator::getInstance();
    LaunchParameters::readParameters(*m, [](const QString &) { return std::nullopt; }, true);
    EXPECT_EQ(m->roomID(), "");
    EXPECT_TRUE(std::isnan(m->visitorFlag()));
    EXPECT_TRUE(std::isnan(m->roomWidth()));
    EXPECT_FALSE(m->webkit());
    resetModels();
    m = QvliveModelLocator::getInstance();
    const QHash<QString, QString> given = {{"userParameter", "Debug"}, {"browser", "Firefox"}, {"lang", "en_US"}};
    LaunchParameters::readParameters(*m, [&](const QString &n) -> std::optional<QString> {
        return given.contains(n) ? std::optional<QString>(given.value(n)) : std::nullopt;
    }, true);
    EXPECT_NE(m->debugFlag(), "true");
    EXPECT_FALSE(m->webkit());
    EXPECT_EQ(m->textLeading(), 4);
    EXPECT_EQ(m->currentLang(), "en_US");
    resetModels();
}

TEST_F(StartupTest, ClosingTheWindowFollowsTheStoredChoiceOrAsks)
{
    DOZoriDidiro &a = make();
    a.start();
    DesktopShell *shell = a.desktopShell();
    shell->closingHandler();                             // not in a room: the program ends
    EXPECT_EQ(platform.exits, 1);

    model()->setCurrentUser(std::make_shared<User>());
    model()->setCurrentRoom(std::make_shared<Room>());
    model()->setNotAlert(0);
    shell->closingHandler();                             // no stored choice: a question
    ASSERT_TRUE(UIAlert::isShowing());
    EXPECT_EQ(platform.exits, 1);
    emit UIAlert::win()->btnOk()->clicked();             // "leave the classroom"
    EXPECT_EQ(platform.exits, 2);
    EXPECT_EQ(model()->notAlert(), 1);
    EXPECT_EQ(model()->exitType(), 1);
    EXPECT_FALSE(model()->reconnectFlag());

    shell->closingHandler();                             // remembered: no second question
    EXPECT_FALSE(UIAlert::isShowing());
    EXPECT_EQ(platform.exits, 3);
    model()->setExitType(0);
    a.window()->show();
    shell->closingHandler();                             // tray chosen, no tray here: minimised
    EXPECT_EQ(platform.exits, 3);
    EXPECT_TRUE(a.window()->isMinimized() || a.window()->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(StartupTest, TheRoomFollowsTheWindowSize)
{
    QWidget nativeWindow;
    platform.window = &nativeWindow;
    platform.visible = QRect(0, 0, 1920, 1040);
    DOZoriDidiro &a = make();
    a.initializeOtherHandler();
    const struct { QSize window; double w; double h; } cases[] = {
        {{1000, 700}, 992, 666}, {{1920, 1040}, 1920, 1020}, {{2000, 1100}, 1920, 1020},
    };
    for (const auto &c : cases) {
        nativeWindow.resize(c.window);
        a.onWinResizeHandler();
        EXPECT_EQ(model()->roomWidth(), c.w) << c.window.width();
        EXPECT_EQ(model()->roomHeight(), c.h) << c.window.width();
        EXPECT_EQ(model()->roomMainHeight(), c.h - 66);
    }
    nativeWindow.resize(1000, 1);                         // degenerate: ignored
    a.onWinResizeHandler();
    EXPECT_EQ(model()->roomWidth(), 1920);
}

TEST_F(StartupTest, ShowingTheWindowKeepsTheRoomSizeTheStartUpGaveIt)
{
    AppWindow nativeWindow;
    platform.window = &nativeWindow;
    platform.visible = QRect(0, 0, 1920, 1040);
    DOZoriDidiro &a = make();
    a.initializeOtherHandler();
    EXPECT_EQ(nativeWindow.size(), QSize(1912, 1020));
    nativeWindow.show();
    EXPECT_EQ(model()->roomWidth(), 1912);
    EXPECT_EQ(model()->roomHeight(), 1020);
    nativeWindow.resize(1000, 700);                       // the user's resize is followed
    EXPECT_EQ(model()->roomWidth(), 992);
    EXPECT_EQ(model()->roomHeight(), 666);
}

TEST_F(StartupTest, ServicesDependOnThePlatform)
{
    DOZoriDidiro &a = make();
    a.start();
    model()->setCurrentPlatform("0");
    a.exitClient();
    a.maximizeWindow();
    EXPECT_EQ(platform.exits, 0);
    EXPECT_FALSE(a.window()->isMaximized());
    model()->setCurrentPlatform("1");
    a.maximizeWindow();
    EXPECT_TRUE(a.window()->windowState().testFlag(Qt::WindowMaximized));
    a.exitClient();
    EXPECT_EQ(platform.exits, 1);
}

TEST_F(StartupTest, BackKeyAsksOnceThenLeaves)
{
    DOZoriDidiro &a = make();
    EXPECT_FALSE(a.handleKeys(Qt::Key_A));
    EXPECT_FALSE(a.backQuit());
    EXPECT_TRUE(a.handleKeys(Qt::Key_Back));
    EXPECT_TRUE(a.backQuit());
    EXPECT_TRUE(UIAlert::isShowing());
    EXPECT_EQ(platform.exits, 0);
    model()->setCurrentPlatform("2");
    EXPECT_FALSE(a.handleKeys(Qt::Key_Back));
    EXPECT_EQ(platform.exits, 1);
}

} // namespace
