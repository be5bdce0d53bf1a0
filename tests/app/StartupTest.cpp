#include "AppTestSupport.h"
#include "support/TwoScreens.h"
#include "support/WaitUntil.h"

#include "app/AppWindow.h"
#include "app/BuiltInTexts.h"
#include "app/DOZoriDidiro.h"
#include "app/DesktopShell.h"
#include "app/Lang.h"
#include "app/InvokeLinkChannel.h"
#include "app/LaunchParameters.h"
#include "app/ProgramLocation.h"
#include "app/UIMain.h"
#include "app/WebConfig.h"
#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveConfigIntake.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QLocale>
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

// The launch language speaks the failure; the user may retry, and a retry that finds the file
// completes the start-up.
TEST_F(StartupTest, AFailedConfigurationSpeaksTheLaunchLanguageAndOffersRetry)
{
    SampleSite site("<tipSize>1</tipSize>", {"en_US"});
    const QByteArray config = [&] {
        QFile file(site.path() + "/webConfig.xml");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(config.isEmpty());
    QFile::remove(site.path() + "/webConfig.xml");
    site.writeLanguage("en_US", "<node key=\"Public_WebConfigFault\" value=\"no configuration\"/>"
                                "<node key=\"Public_Retry\" value=\"Again\"/>");
    DOZoriDidiro &a = make();
    a.setLaunchSource([](const QString &name) -> std::optional<QString> {
        return name == "lang" ? std::optional<QString>("en_US") : std::nullopt;
    });
    a.start();
    ASSERT_TRUE(waitFor([] { return UIAlert::isShowing(); }));
    EXPECT_EQ(UIAlert::win()->message()->text(), "no configuration");
    EXPECT_EQ(UIAlert::yesLabel(), "Again");
    EXPECT_EQ(UIAlert::noLabel(), "Quit");                  // built in where the file has no text

    QFile file(site.path() + "/webConfig.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(config);
    file.close();
    QSignalSpy finished(&a, &DOZoriDidiro::startupFinished);
    UIAlert::ok();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(a.configRetries(), 1);
    EXPECT_EQ(a.initCount(), 1);
    EXPECT_EQ(model()->currentLang(), "en_US");
    EXPECT_EQ(platform.exits, 0);
}

// Without any language file the failure still speaks, in the built-in texts of the start-up
// language; quitting ends the program.
TEST_F(StartupTest, AFailedConfigurationWithoutLanguageFilesSpeaksFromTheBuiltInTextsAndQuits)
{
    SampleSite site("", {});
    QFile::remove(site.path() + "/webConfig.xml");
    DOZoriDidiro &a = make();
    a.start();
    ASSERT_TRUE(waitFor([] { return UIAlert::isShowing(); }));
    const QString language = Lang::getInstance()->currentLang();
    EXPECT_EQ(UIAlert::win()->message()->text(), BuiltInTexts::text("Public_WebConfigFault", language));
    EXPECT_FALSE(UIAlert::win()->message()->text().isEmpty());
    EXPECT_EQ(UIAlert::yesLabel(), BuiltInTexts::text("Public_Retry", language));
    UIAlert::close();
    EXPECT_EQ(platform.exits, 1);
    EXPECT_EQ(a.configRetries(), 0);
}

// A language nobody offers a file for, or a file that is no language file, is said in words.
TEST_F(StartupTest, AnUnknownLanguageOrABrokenFileIsReported)
{
    for (const char *broken : {"", "garbage"}) {
        SCOPED_TRACE(broken);
        app.reset();
        resetApplicationState();
        SampleSite site("<tipSize>0</tipSize>", {});
        if (*broken) {
            QDir().mkpath(site.path() + "/lang/zh_CN");
            QFile file(site.path() + "/lang/zh_CN/zh_CN.xml");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<html><body>Not found");
        }
        DOZoriDidiro &a = make();
        a.setLaunchSource([broken](const QString &name) -> std::optional<QString> {
            return name == "lang" && !*broken ? std::optional<QString>("xx") : std::nullopt;
        });
        QSignalSpy finished(&a, &DOZoriDidiro::startupFinished);
        a.start();
        ASSERT_TRUE(finished.wait(5000));
        ASSERT_TRUE(UIAlert::isShowing());
        // The texts of the language that failed are built in.
        EXPECT_EQ(UIAlert::win()->message()->text(),
                  *broken ? QString::fromUtf8("部分语言文件加载失败。") : QStringLiteral("Some language files could not be loaded."));
    }
}

// A desktop start names no launch values: the model keeps its own.
TEST_F(StartupTest, ADesktopStartWithoutOptionsKeepsTheModelsValues)
{
    SampleSite site("<tipSize>0</tipSize>");
    DOZoriDidiro &a = make();
    a.setLaunchSource([](const QString &name) -> std::optional<QString> {
        return name == "roomID" ? std::optional<QString>("42") : std::nullopt;
    });
    QSignalSpy finished(&a, &DOZoriDidiro::startupFinished);
    a.start();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(model()->roomID(), "42");
    EXPECT_EQ(model()->visitorFlag(), 0);
    EXPECT_EQ(model()->encryptPwdFlag(), 0);
    EXPECT_EQ(model()->account(), "");
    EXPECT_FALSE(model()->account().isNull());
}

// Without a language named at launch the desktop start speaks the desktop's: LC_ALL, else
// LC_MESSAGES, else LANG, where the configuration offers that language (or another of its
// territories); else Chinese. A --lang option and a link's lang still decide.
TEST_F(StartupTest, TheDesktopsLanguageUnlessTheLaunchNamesOne)
{
    struct Case {
        const char *name;
        QHash<QString, QString> environment;
        const char *option;        // --lang; null: not given
        const char *link;          // an opening link; null: none
        const char *offered;       // the configuration's language list
        const char *expected;
    };
    const char *both = "<node key=\"zh_CN\" value=\"Chinese\"/><node key=\"en_US\" value=\"English\"/>";
    const Case cases[] = {
        {"nothing set", {}, nullptr, nullptr, both, "zh_CN"},
        {"LANG", {{"LANG", "en_US.UTF-8"}}, nullptr, nullptr, both, "en_US"},
        {"LANG with a modifier", {{"LANG", "en_US@euro"}}, nullptr, nullptr, both, "en_US"},
        {"another territory", {{"LANG", "en_GB.UTF-8"}}, nullptr, nullptr, both, "en_US"},
        {"language alone", {{"LANG", "en"}}, nullptr, nullptr, both, "en_US"},
        {"C locale", {{"LANG", "C.UTF-8"}}, nullptr, nullptr, both, "zh_CN"},
        {"not offered", {{"LANG", "de_DE.UTF-8"}}, nullptr, nullptr, both, "zh_CN"},
        {"not in the configuration", {{"LANG", "en_US.UTF-8"}}, nullptr, nullptr,
         "<node key=\"zh_CN\" value=\"Chinese\"/>", "zh_CN"},
        {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, nullptr, nullptr, both, "en_US"},
        {"LC_ALL over both", {{"LC_ALL", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}},
         nullptr, nullptr, both, "zh_CN"},
        {"an empty LC_ALL counts as unset", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, nullptr, nullptr, both, "en_US"},
        {"--lang wins", {{"LANG", "en_US.UTF-8"}}, "zh_CN", nullptr, both, "zh_CN"},
        {"--lang wins over LC_ALL", {{"LC_ALL", "zh_CN.UTF-8"}}, "en_US", nullptr, both, "en_US"},
        {"the link's lang wins", {{"LANG", "en_US.UTF-8"}}, nullptr, "classroom://enter?roomID=5&lang=zh_CN", both, "zh_CN"},
        {"a link without lang", {{"LANG", "en_US.UTF-8"}}, nullptr, "classroom://enter?roomID=5", both, "en_US"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        resetApplicationState();
        SampleSite site(QStringLiteral("<lang>%1</lang><tipSize>0</tipSize>").arg(QString::fromUtf8(c.offered)), {"zh_CN", "en_US"});
        platform.environment = c.environment;
        DOZoriDidiro &a = make();
        const std::optional<QString> option = c.option ? std::optional<QString>(QString::fromLatin1(c.option)) : std::nullopt;
        a.setLaunchSource([option](const QString &name) { return name == "lang" ? option : std::nullopt; });
        if (c.link)
            a.setInvokeLink(QString::fromLatin1(c.link));
        QSignalSpy finished(&a, &DOZoriDidiro::startupFinished);
        a.start();
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_EQ(model()->currentLang(), c.expected);
        EXPECT_EQ(Lang::getInstance()->currentLang(), c.expected);
    }
    platform.environment.clear();
}

// A language picked after the start (the login view's language list) renames the window and
// makes Qt's default locale its own, as the start does: the file dialogs write sizes, types and
// dates in it.
TEST_F(StartupTest, TheWindowTitleAndQtsLocaleFollowALanguageSwitch)
{
    SampleSite site(QStringLiteral("<lang><node key=\"zh_CN\" value=\"Chinese\"/><node key=\"en_US\" value=\"English\"/></lang>"
                                   "<tipSize>0</tipSize>"),
                    {"zh_CN", "en_US"});
    platform.environment = {{"LANG", "zh_CN.UTF-8"}};
    DOZoriDidiro &a = make();
    QSignalSpy finished(&a, &DOZoriDidiro::startupFinished);
    a.start();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(a.window()->windowTitle(), QString::fromUtf8("在线课堂"));
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    model()->changeLang(QStringLiteral("en_US"));
    EXPECT_EQ(a.window()->windowTitle(), QStringLiteral("Online Classroom"));
    EXPECT_EQ(QLocale().language(), QLocale::English);
    model()->changeLang(QStringLiteral("zh_CN"));
    EXPECT_EQ(a.window()->windowTitle(), QString::fromUtf8("在线课堂"));
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    platform.environment.clear();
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
        {{"x?account=a%20b%26c"}, [](auto &m) { return m.account() == "a b&c"; }},     // decoded
        {{"x?password=p%3Dq=r"}, [](auto &m) { return m.password() == "p=q=r"; }},     // first "=" only
        {{"x?visitorFlag"}, [](auto &m) { return std::isnan(m.visitorFlag()); }},
        {{"x?visitorFlag="}, [](auto &m) { return m.visitorFlag() == 0; }},
        {{"x?roomID=1&roomID=2"}, [](auto &m) { return m.roomID() == "2"; }},
        {{"x?RoomID=9"}, [](auto &m) { return m.roomID().isEmpty(); }},                 // case-sensitive
        {{"x?roomID=5=6"}, [](auto &m) { return m.roomID() == "5=6"; }},
        {{"x?roomID=1", "account=z"}, [](auto &m) { return m.roomID() == "1,account=z"; }},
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

// The desktop's command line names only some values: the others keep what the model holds, and
// only a userParameter of exactly "debug" turns debug mode on.
TEST(LaunchParameters, ACommandLineLeavesWhatItDoesNotNameAlone)
{
    resetModels();
    QvliveModelLocator *m = QvliveModelLocator::getInstance();
    m->setVisitorFlag(0);
    m->setEncryptPwdFlag(1);
    m->setAccount(QStringLiteral("kept"));
    const auto source = [](const QHash<QString, QString> &given) {
        return [given](const QString &n) -> std::optional<QString> {
            return given.contains(n) ? std::optional<QString>(given.value(n)) : std::nullopt;
        };
    };
    LaunchParameters::readParameters(*m, source({{"roomID", "42"}, {"userParameter", "debug"}}), false);
    EXPECT_EQ(m->roomID(), "42");
    EXPECT_EQ(m->visitorFlag(), 0);
    EXPECT_EQ(m->encryptPwdFlag(), 1);
    EXPECT_EQ(m->account(), "kept");
    EXPECT_EQ(m->debugFlag(), "true");
    resetModels();
    m = QvliveModelLocator::getInstance();
    m->setDebugFlag(QStringLiteral("false"));
    LaunchParameters::readParameters(*m, source({{"userParameter", "DEBUG"}}), false);
    EXPECT_EQ(m->debugFlag(), "false");
    resetModels();
}

// A link with a password is taken only where other users cannot read it.
TEST(LaunchParameters, APasswordLinkComesOnlyFromStandardInput)
{
    QString error;
    EXPECT_EQ(LaunchParameters::linkFromCommandLine("qv://open?roomID=4", nullptr, &error), QString("qv://open?roomID=4"));
    EXPECT_FALSE(LaunchParameters::linkFromCommandLine("qv://open?roomID=4&password=s%3D1", nullptr, &error));
    EXPECT_TRUE(error.contains("--link -"));
    EXPECT_EQ(LaunchParameters::linkFromCommandLine("qv://open?password=", nullptr, &error), QString("qv://open?password="));
    QBuffer input;
    input.setData("qv://open?roomID=4&password=secret\nignored\n");
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    EXPECT_EQ(LaunchParameters::linkFromCommandLine("-", &input, &error), QString("qv://open?roomID=4&password=secret"));
}

// Without a tray the question is a confirmation: asked at every closing, in this run and in the
// next one, whatever was answered or kept while a tray was there, and nothing hides the window.
TEST_F(StartupTest, ClosingTheWindowFollowsTheStoredChoiceOrAsks)
{
    DOZoriDidiro &a = make();
    a.start();
    DesktopShell *shell = a.desktopShell();
    shell->closingHandler();                             // not in a room: the program ends
    EXPECT_EQ(platform.exits, 1);

    model()->setCurrentUser(std::make_shared<User>());
    model()->setCurrentRoom(std::make_shared<Room>());
    RootViewStack::show(model()->uiMain(), int(QvliveModelLocator::STATE_VIEW_ROOM()));
    // The media settings, as entering the room reads them (the start-up is still loading the
    // configuration that names their store).
    model()->setSettingLocalSOName(QStringLiteral("settingLocalSO-test"));
    model()->getSettingLSO();
    for (const char *run : {"first closing", "a later closing", "the next start"}) {
        SCOPED_TRACE(run);
        if (QByteArray(run) == "the next start")
            shell->loadClosingChoice();                  // what a new start reads from the store
        shell->closingHandler();                         // no stored choice: a question
        ASSERT_TRUE(UIAlert::isShowing());
        EXPECT_FALSE(UIAlert::win()->rememberBox()->isVisible());   // nothing to choose, nothing kept
        const int exits = platform.exits;
        emit UIAlert::win()->btnOk()->clicked();         // "leave the classroom"
        EXPECT_EQ(platform.exits, exits + 1);
        EXPECT_EQ(model()->notAlert(), 0);
        EXPECT_FALSE(model()->reconnectFlag());
    }

    model()->setExitMinTray(false);                      // kept while a tray was there: leaving
    shell->closingHandler();                             // without a tray still a confirmation
    ASSERT_TRUE(UIAlert::isShowing());
    emit UIAlert::win()->btnOk()->clicked();
    EXPECT_EQ(platform.exits, 5);
    model()->setExitMinTray(true);
    a.window()->show();
    shell->closingHandler();                             // tray kept, no tray here: a confirmation
    ASSERT_TRUE(UIAlert::isShowing());
    EXPECT_FALSE(UIAlert::win()->rememberBox()->isVisible());
    emit UIAlert::win()->btnClose()->clicked();          // No: the window stays where it was
    EXPECT_EQ(platform.exits, 5);
    EXPECT_TRUE(a.window()->isVisible());
    EXPECT_FALSE(a.window()->isMinimized());
    // Docking asked for anyway (the tray went while the question was open) hides nothing.
    shell->dockHandler();
    EXPECT_TRUE(a.window()->isVisible());
    EXPECT_FALSE(a.window()->isMinimized());
}

// With a tray the question is a choice (leave, or keep the room in the tray), kept only when the
// user ticks "don't ask again" (unticked at first); closing the question by its close area keeps
// the window and stores nothing. The room settings' closing choice changes what was kept.
TEST_F(StartupTest, TheClosingQuestionRemembersOnlyAChoiceTheUserAsksToKeep)
{
    platform.tray.setAvailable(true);
    DOZoriDidiro &a = make();
    a.start();
    DesktopShell *shell = a.desktopShell();
    model()->setCurrentUser(std::make_shared<User>());
    model()->setCurrentRoom(std::make_shared<Room>());
    RootViewStack::show(model()->uiMain(), int(QvliveModelLocator::STATE_VIEW_ROOM()));
    model()->setSettingLocalSOName(QStringLiteral("settingLocalSO-test"));
    model()->getSettingLSO();
    const auto ask = [&] {
        a.window()->show();
        shell->loadClosingChoice();                      // as the next start finds it
        shell->closingHandler();
        return UIAlert::isShowing();
    };
    ASSERT_TRUE(ask());
    EXPECT_TRUE(UIAlert::win()->rememberBox()->isVisible());
    EXPECT_FALSE(UIAlert::win()->rememberBox()->isChecked());
    UIAlert::close();                                    // the close area
    EXPECT_EQ(model()->notAlert(), 0);
    EXPECT_TRUE(a.window()->isVisible());

    struct Case {
        const char *name;
        bool leave;
        bool tick;
        int notAlert;
        int exitType;
    } const cases[] = {
        {"leave", true, false, 0, 0},
        {"tray", false, false, 0, 0},
        {"leave, don't ask again", true, true, 1, 1},
        {"tray, don't ask again", false, true, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model()->setNotAlert(0);
        model()->setExitType(0);
        model()->writeMediaSettings({{QStringLiteral("exitType"), 0}, {QStringLiteral("notAlert"), 0}});
        ASSERT_TRUE(ask());
        const int exits = platform.exits;
        UIAlert::win()->rememberBox()->setChecked(c.tick);
        emit (c.leave ? UIAlert::win()->btnOk() : UIAlert::win()->btnClose())->clicked();
        EXPECT_EQ(platform.exits, exits + (c.leave ? 1 : 0));
        EXPECT_EQ(a.window()->isVisible(), false);
        shell->loadClosingChoice();
        EXPECT_EQ(model()->notAlert(), c.notAlert);
        EXPECT_EQ(model()->exitType(), c.exitType);
        // The next closing asks again unless the choice was kept, and then follows it.
        a.window()->show();
        shell->closingHandler();
        EXPECT_EQ(UIAlert::isShowing(), !c.tick);
        EXPECT_EQ(platform.exits, exits + (c.leave ? 1 : 0) + (c.tick && c.leave ? 1 : 0));
        UIAlert::close();
    }
    // The room settings' closing choice replaces the kept one: "Close to tray" ticked docks.
    model()->setExitMinTray(true);
    a.window()->show();
    const int exits = platform.exits;
    shell->closingHandler();
    EXPECT_FALSE(UIAlert::isShowing());
    EXPECT_FALSE(a.window()->isVisible());
    EXPECT_EQ(platform.exits, exits);
}

TEST_F(StartupTest, TheRoomFollowsTheWindowSize)
{
    QWidget nativeWindow;
    platform.window = &nativeWindow;
    platform.visible = QRect(0, 0, 1920, 1040);
    DOZoriDidiro &a = make();
    a.initializeOtherHandler();
    // Qt's window size is the client area: the room fills it whatever its size, a maximised
    // window's included.
    for (const QSize window : {QSize(1000, 700), QSize(1920, 1040), QSize(1920, 1017), QSize(2000, 1100)}) {
        nativeWindow.resize(window);
        a.onWinResizeHandler();
        EXPECT_EQ(model()->roomWidth(), window.width()) << window.width();
        EXPECT_EQ(model()->roomHeight(), window.height()) << window.width();
        EXPECT_EQ(model()->roomMainHeight(), window.height() - 66);
    }
    nativeWindow.resize(1000, 1);                         // degenerate: ignored
    a.onWinResizeHandler();
    EXPECT_EQ(model()->roomWidth(), 2000);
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
    EXPECT_EQ(model()->roomWidth(), 1000);
    EXPECT_EQ(model()->roomHeight(), 700);
    nativeWindow.showMaximized();                         // and so is a maximise
    EXPECT_EQ(model()->roomWidth(), nativeWindow.width());
    EXPECT_EQ(model()->roomHeight(), nativeWindow.height());
    nativeWindow.showNormal();

    // The room's views take fixed sizes from the room: they do not keep the window from
    // becoming smaller again, and the room follows it down.
    auto *room = new QWidget;
    nativeWindow.setRootView(room);
    nativeWindow.resize(1000, 700);
    room->setFixedSize(int(model()->roomWidth()), int(model()->roomHeight()));
    QCoreApplication::processEvents();                    // the layouts settle
    nativeWindow.resize(900, 600);
    EXPECT_EQ(nativeWindow.size(), QSize(900, 600));
    EXPECT_EQ(model()->roomWidth(), 900);
    EXPECT_EQ(model()->roomHeight(), 600);
}

TEST_F(StartupTest, TheWindowIsNeverSmallerThanTheRoomNeedsNorThanItsScreenAllows)
{
    struct Case {
        QRect visible;
        QSize smallest;
    } const cases[] = {
        {QRect(0, 0, 1920, 1040), AppWindow::kSmallestSize},
        {QRect(0, 0, 800, 600), QSize(792, 575)},       // a small screen: the start-up width
        {QRect(0, 0, 1024, 560), QSize(883, 540)},      // a low one: the start-up height
    };
    for (const Case &c : cases) {
        AppWindow nativeWindow;
        platform.window = &nativeWindow;
        platform.visible = c.visible;
        DOZoriDidiro &a = make();
        a.initializeOtherHandler();
        nativeWindow.show();
        nativeWindow.resize(400, 300);
        EXPECT_EQ(nativeWindow.size(), c.smallest) << c.visible.width();
        EXPECT_EQ(model()->roomWidth(), c.smallest.width());
        EXPECT_EQ(model()->roomHeight(), c.smallest.height());
        platform.window = nullptr;
    }
}

// Moved onto a screen narrower than its least size, the window's least size follows that
// screen by the start-up's rule, so that a maximised window lies whole on it; back on a wide
// screen the room's own least size holds again. (The start-up's screen is the platform's: here
// a wide one, while Qt's screens are the two of the screens file.)
TEST_F(StartupTest, TheLeastSizeFollowsTheScreenTheWindowIsOn)
{
    CLASSROOM_NEEDS_TWO_SCREENS("TwoScreens.StartupTest.*");
    AppWindow nativeWindow;
    platform.window = &nativeWindow;
    platform.visible = QRect(0, 0, 1920, 1040);
    DOZoriDidiro &a = make();
    a.initializeOtherHandler();
    nativeWindow.setGeometry(0, 0, 900, 600);            // on the first screen
    nativeWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nativeWindow));
    EXPECT_EQ(nativeWindow.minimumSize(), AppWindow::kSmallestSize);
    QScreen *second = QGuiApplication::screens().at(1);
    const QRect free = second->availableGeometry();
    nativeWindow.move(free.topLeft() + QPoint(20, 20));
    ASSERT_TRUE(testsupport::waitUntil([&] { return nativeWindow.screen() == second; }, 2000));
    EXPECT_EQ(nativeWindow.minimumSize(), AppWindow::kSmallestSize.boundedTo(free.size() - QSize(8, 20)));
    EXPECT_LE(nativeWindow.minimumWidth(), free.width());
    nativeWindow.showMaximized();
    EXPECT_TRUE(waitUntil([&] { return nativeWindow.isMaximized() && free.contains(nativeWindow.frameGeometry()); }, 2000))
        << nativeWindow.width() << "x" << nativeWindow.height();
    platform.window = nullptr;
}

TEST_F(StartupTest, ServicesDependOnThePlatform)
{
    DOZoriDidiro &a = make();
    a.start();
    // The desktop's window starts maximised, whatever view comes first.
    EXPECT_EQ(model()->currentPlatform(), QStringLiteral("1"));
    EXPECT_TRUE(a.window()->windowState().testFlag(Qt::WindowMaximized));
    a.window()->showNormal();
    model()->setCurrentPlatform("0");
    a.exitClient();
    a.maximizeWindow();
    EXPECT_EQ(platform.exits, 0);
    EXPECT_FALSE(a.window()->isMaximized());
    model()->setCurrentPlatform("1");
    a.exitClient();
    EXPECT_EQ(platform.exits, 1);
}

// An entry, or the screenshot's return, maximises the window only where the user has not sized
// it: restored and resized by her, it keeps her size and state until she maximises it again.
TEST_F(StartupTest, AnEntryKeepsTheSizeAndStateTheUserGaveTheWindow)
{
    DOZoriDidiro &a = make();
    a.start();
    QWidget *window = a.window();
    ASSERT_TRUE(window->isMaximized());
    window->showNormal();
    window->resize(AppWindow::kSmallestSize.width(), 700);
    for (const bool fromTray : {false, true}) {
        a.maximizeWindow(fromTray);
        EXPECT_FALSE(window->isMaximized()) << fromTray;
        EXPECT_EQ(window->size(), QSize(AppWindow::kSmallestSize.width(), 700)) << fromTray;
    }
}

// The application hands the room model its services when it is made, and takes them back when
// it goes.
TEST_F(StartupTest, TheApplicationInstallsTheModelsServices)
{
    SampleSite site("<domain>school.example</domain>");
    DOZoriDidiro &a = make();
    a.start();
    ASSERT_NE(ModelNeighbours::services(), nullptr);
    ASSERT_TRUE(waitUntil([] { return ModelNeighbours::config("domain") == "school.example"; }));
    model()->setCurrentPlatform("1");
    ModelNeighbours::exitApplication();
    EXPECT_EQ(platform.exits, 1);
    app.reset();
    EXPECT_EQ(ModelNeighbours::services(), nullptr);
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

namespace {

// A later start hands its link to the running client over this user's local socket, password
// included; with nobody listening the hand-over fails and the later start runs by itself.
TEST(InvokeLinkChannelTest, ALaterStartHandsItsLinkToTheRunningClient)
{
    const QString name = InvokeLinkChannel::defaultName() + QStringLiteral("-test-") +
                         QString::number(QCoreApplication::applicationPid());
    EXPECT_FALSE(InvokeLinkChannel::forward(name, QStringLiteral("qv://open?roomID=1"), 200));
    InvokeLinkChannel channel;
    ASSERT_TRUE(channel.listen(name));
    QSignalSpy received(&channel, &InvokeLinkChannel::linkReceived);
    const QString link = QStringLiteral("qv://open?roomID=7&password=s%26cret");
    // The hand-over blocks until written; the running side reads it from its event loop.
    EXPECT_TRUE(InvokeLinkChannel::forward(name, link, 2000));
    ASSERT_TRUE(received.count() == 1 || received.wait(5000));
    EXPECT_EQ(received.first().first().toString(), link);
    // A start without a link reaches the running client too (it comes to the front).
    EXPECT_TRUE(InvokeLinkChannel::forward(name, QString(), 2000));
    ASSERT_TRUE(received.count() == 2 || received.wait(5000));
    EXPECT_EQ(received.at(1).first().toString(), QString());
}

} // namespace
