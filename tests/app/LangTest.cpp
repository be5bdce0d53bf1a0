/*
 * Checks how interface texts are loaded from XML language files, looked up by key, filled with
 * arguments and switched between languages. The tests share one process-wide Lang object, so the
 * fixture empties it before and after each test. The first group feeds XML to addLang directly and
 * reads the results through getString and getStrings. The loader group writes files to a temporary
 * folder, or serves them from a loopback server, points ProgramLocation at that base and lets
 * LangLoader fetch them. Loader results come through the event loop, so its signal spies are set
 * up before start is called.
 */
#include "app/BuiltInTexts.h"
#include "app/Lang.h"
#include "app/LangLoader.h"
#include "app/ProgramLocation.h"
#include "app/QtTranslations.h"
#include "framework/BaseModelLocator.h"

#include "LoopbackHttpServer.h"
#include "platform/device/Clock.h"
#include "platform/device/FakeClock.h"
#include "platform/http/HttpClient.h"
#include "support/SourceTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::Value;

namespace {

// One file with the odd cases the tests rely on: a repeated key, a node without a value, an
// element of another name and a node nested in a group. Seven nodes sit directly under the root,
// counting both "Dup" nodes and "NoValue".
const QByteArray kChinese = "\xEF\xBB\xBF"    // a byte-order mark
                            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<lang value=\"zh_CN\">"
                            "<node key=\"UILogin_RoomID\" value=\"房间号\"/>"
                            "<node key=\"Public_Count\" value=\"第{0}页，共{1}页\"/>"
                            "<node key=\"Twice\" value=\"{0} and {0}\"/>"
                            "<node key=\"Dup\" value=\"first\"/>"
                            "<node key=\"Dup\" value=\"second\"/>"
                            "<node key=\"NoValue\"/>"
                            "<other key=\"Ignored\" value=\"x\"/>"
                            "<group><node key=\"Nested\" value=\"x\"/></group>"
                            "<node key=\"Tip1\" value=\"first tip\"/>"
                            "</lang>";
// Shares two keys with the Chinese file but gives them other texts, so a lookup shows which
// language answered.
const QByteArray kEnglish = "<lang value=\"en\"><node key=\"UILogin_RoomID\" value=\"Room\"/>"
                            "<node key=\"Dup\" value=\"english\"/></lang>";

// Languages, the current code and Qt's installed translation outlive a test because Lang is a
// singleton. Clearing on both sides keeps a test independent of what ran before it and leaves
// nothing for the next.
class LangTest : public ::testing::Test
{
protected:
    void SetUp() override { Lang::getInstance()->clearForTesting(); }
    void TearDown() override { Lang::getInstance()->clearForTesting(); }
    Lang &lang() { return *Lang::getInstance(); }
};

} // namespace

TEST_F(LangTest, LooksTextsUpInTheCurrentLanguage)
{
    ASSERT_TRUE(lang().addLang(kChinese));
    ASSERT_TRUE(lang().addLang(kEnglish));
    EXPECT_EQ(lang().currentLang(), "en") << "the last file added is current until init";
    lang().init("zh_CN");
    EXPECT_EQ(lang().getString("UILogin_RoomID"), QString::fromUtf8("房间号"));
    EXPECT_EQ(lang().getString("Dup"), "first") << "the first of a repeated key wins";
    EXPECT_EQ(lang().getString("Missing"), "");
    // A null QString also compares equal to "", so the comparison above cannot tell the two apart.
    // A missing key must give an empty, non-null text, whereas a key that is present without a
    // value gives a null one.
    EXPECT_FALSE(lang().getString("Missing").isNull());
    EXPECT_TRUE(lang().getString("NoValue").isNull()) << "a key without value has no text at all";
    // Texts are taken from "node" elements directly under the root; another element name or a
    // deeper level makes the key count as missing.
    EXPECT_EQ(lang().getString("Ignored"), "");
    EXPECT_EQ(lang().getString("Nested"), "");
    EXPECT_EQ(lang().getString("uilogin_roomid"), "") << "keys are case-sensitive";
    // The entry list keeps repeated and valueless nodes in file order: RoomID, Count, Twice, Dup,
    // Dup, NoValue and Tip1 make 7. The first-wins rule for "Dup" therefore belongs to the lookup,
    // not to the list.
    ASSERT_EQ(lang().entries("zh_CN").size(), 7);
    EXPECT_EQ(lang().entries("zh_CN").at(0).key, "UILogin_RoomID");
}

TEST_F(LangTest, PlaceholdersAreFilledFromTheArguments)
{
    ASSERT_TRUE(lang().addLang(kChinese));
    EXPECT_EQ(lang().getStrings("Public_Count", 3, 10), QString::fromUtf8("第3页，共10页"));
    // A single array argument is spread over the placeholders, so {0} becomes 3 and {1} becomes
    // 10, just as with two separate arguments.
    EXPECT_EQ(lang().getStrings("Public_Count", Value::array({3, 10})), QString::fromUtf8("第3页，共10页"));
    // A placeholder without an argument stays in the text as written instead of being blanked.
    EXPECT_EQ(lang().getStrings("Public_Count", 3), QString::fromUtf8("第3页，共{1}页"));
    EXPECT_EQ(lang().getStrings("Twice", "x"), "x and x");
    EXPECT_EQ(lang().getStrings("Missing", 1), "");
}

TEST_F(LangTest, ChangingTheLanguageAnnouncesItAndSwitchesEveryText)
{
    ASSERT_TRUE(lang().addLang(kChinese));
    ASSERT_TRUE(lang().addLang(kEnglish));
    lang().init("zh_CN");
    // The spy starts after init, so its count covers just the changeLan calls below.
    QSignalSpy changed(&lang(), &Lang::langChange);
    lang().changeLan("en");
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(lang().getString("UILogin_RoomID"), "Room");
    EXPECT_EQ(BaseModelLocator::getInstance()->currentLang(), "en");
    // No "fr" file was added, yet the change is still carried out and announced. The lookup then
    // gives an empty text rather than falling back to the English file used a moment before.
    lang().changeLan("fr");
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(lang().getString("UILogin_RoomID"), "");
}

// Qt's own words (a file dialog's buttons) follow the current language, at start-up and on every
// change; where Qt's translations are missing, Qt keeps its English and nothing fails.
TEST_F(LangTest, QtsOwnWordsFollowTheCurrentLanguageWhereTheirFilesAre)
{
    // Translates at the moment of the call, so each use reflects the translators installed just
    // then.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    ASSERT_TRUE(QFile::exists(QtTranslations::defaultFolder() + "/qtbase_zh_CN.qm")) << "scripts/setup installs them";
    lang().init("zh_CN");
    EXPECT_EQ(cancel(), QString::fromUtf8("取消"));
    lang().changeLan("en_US");
    EXPECT_EQ(cancel(), "Cancel");
    lang().changeLan("zh_CN");
    EXPECT_EQ(cancel(), QString::fromUtf8("取消"));
    // Clearing must also take the Chinese translator out of the application. Otherwise the cases
    // below would still read Chinese and could not show that a failed load leaves English.
    lang().clearForTesting();
    EXPECT_EQ(cancel(), "Cancel");

    QTemporaryDir withoutTranslations;
    struct Case { QString folder; QString code; };
    // Three ways to find no translation: a folder without files, a code no file exists for, and an
    // empty code. In each, language() stays empty, which tells that nothing was loaded.
    for (const Case &c : {Case{withoutTranslations.path(), "zh_CN"}, Case{QtTranslations::defaultFolder(), "xx_YY"},
                          Case{QtTranslations::defaultFolder(), ""}}) {
        SCOPED_TRACE(qPrintable(c.folder + " " + c.code));
        QtTranslations qt(c.folder);
        qt.use(c.code);
        EXPECT_EQ(qt.language(), "");
        EXPECT_EQ(cancel(), "Cancel");
    }
}

// A deployment keeps its own language files outside the program, and they hold only the keys it
// was given: every key this program added still reads as in the shipped files, in the file's
// language, while the deployment's own text of such a key wins.
TEST_F(LangTest, KeysTheProgramAddedKeepTheirShippedTextsWhereADeploymentsFileLacksThem)
{
    for (const QString &code : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        QFile shipped(testsupport::assetsDir() + QStringLiteral("/lang/%1/%1.xml").arg(code));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        ASSERT_TRUE(lang().addLang(shipped.readAll()));
        // Holds the shipped texts past the clearing below, as the expected values for when the
        // shipped file is no longer loaded.
        QHash<QString, QString> shippedTexts;
        for (const QString &key : BuiltInTexts::keys()) {
            shippedTexts.insert(key, lang().getString(key));
            EXPECT_FALSE(shippedTexts.value(key).isEmpty()) << qPrintable(code) << " lacks " << qPrintable(key);
        }
        lang().clearForTesting();

        // Carries the same language code as the shipped file, one ordinary key, and one of the
        // program's added keys with different words. The other added keys are left out, so their
        // texts have to come from BuiltInTexts.
        const QByteArray deployment = "<lang value=\"" + code.toLatin1() + "\">"
                                      "<node key=\"UILogin_RoomID\" value=\"Room\"/>"
                                      "<node key=\"UIMessage_NotSent\" value=\"Own words\"/></lang>";
        ASSERT_TRUE(lang().addLang(deployment));
        for (const QString &key : BuiltInTexts::keys()) {
            if (key != QLatin1String("UIMessage_NotSent")) {
                EXPECT_EQ(lang().getString(key), shippedTexts.value(key)) << qPrintable(code) << " " << qPrintable(key);
            }
        }
        EXPECT_EQ(lang().getString("UIMessage_NotSent"), "Own words");
        EXPECT_EQ(lang().getString("Missing"), "") << "a key the program did not add stays without words";
        // A built-in text passes through the same placeholder filling as one from a file: its {0}
        // becomes X.
        EXPECT_EQ(lang().getStrings("LimitDeviceHandlerCommand_BanAllVideo", "X"),
                  shippedTexts.value("LimitDeviceHandlerCommand_BanAllVideo").replace("{0}", "X"));
        lang().clearForTesting();
    }
    // Before any file, and in a language the program has no texts of, the English texts speak.
    EXPECT_EQ(lang().getString("UIMessage_NotSent"), BuiltInTexts::text("UIMessage_NotSent", "en_US"));
    // Adding this file makes "fr" current, and it has neither the key nor built-in texts, so the
    // lookup ends at en_US.
    ASSERT_TRUE(lang().addLang(QByteArray("<lang value=\"fr\"><node key=\"UILogin_RoomID\" value=\"Salle\"/></lang>")));
    EXPECT_EQ(lang().getString("UIMessage_NotSent"), BuiltInTexts::text("UIMessage_NotSent", "en_US"));
    // No Chinese file is loaded at this point; choosing the code is enough to select the Chinese
    // built-in texts.
    lang().init("zh_CN");
    EXPECT_EQ(lang().getString("UIMessage_NotSent"), BuiltInTexts::text("UIMessage_NotSent", "zh_CN"));
}

// The room's notices put the operator's title, and the system title, directly before a text:
// in English the words need a space between them, in Chinese none.
TEST_F(LangTest, ShippedTextsJoinedDirectlyToATitleReadAsOneSentence)
{
    const char *const joinedAfterATitle[] = {
        "LockHandlerCommand_Lock", "LockHandlerCommand_Unlock", "ListenHandlerCommand_OpenListen",
        "ListenHandlerCommand_CloseListen", "CallHandlerCommand_OpenCall", "CallHandlerCommand_CloseCall",
        "DibblingHandlerCommand_OpenDibbling", "DibblingHandlerCommand_CloseDibbling",
        "ForbidPrivateChatHandlerCommand_ForbidPrivateChat", "ForbidPrivateChatHandlerCommand_AllowPrivateChat",
    };
    for (const QString &code : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        QFile shipped(testsupport::assetsDir() + QStringLiteral("/lang/%1/%1.xml").arg(code));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        ASSERT_TRUE(lang().addLang(shipped.readAll()));
        const bool english = code == QLatin1String("en_US");
        for (const char *key : joinedAfterATitle) {
            const QString text = lang().getString(QString::fromLatin1(key));
            // Must stop the test here, since front() on an empty string is undefined. Trimming
            // first also rejects a text made of blanks, which would otherwise pass the English
            // check.
            ASSERT_FALSE(text.trimmed().isEmpty()) << key;
            EXPECT_EQ(text.front().isSpace(), english) << qPrintable(code) << " " << key;
        }
        // This text is itself a title placed in front of others, so its space is looked for at the
        // end instead of the start.
        EXPECT_EQ(lang().getString("Public_System").back().isSpace(), english) << qPrintable(code);
    }
}

TEST_F(LangTest, BrokenFilesChangeNothing)
{
    ASSERT_TRUE(lang().addLang(kChinese));
    // Markup cut off inside a tag, text without any element, and no bytes at all. The first names
    // the language already loaded, so a half-read file replacing the good one would show in the
    // checks after the loop.
    for (const QByteArray &broken : {QByteArray("<lang value=\"zh_CN\"><node key="), QByteArray("plain text"),
                                     QByteArray()}) {
        QString error;
        EXPECT_FALSE(lang().addLang(broken, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(lang().currentLang(), "zh_CN");
    EXPECT_EQ(lang().getString("Dup"), "first");
}

namespace {

// Gives each test its own temporary folder as the program's base address, so the relative "lang/"
// passed to the loader resolves to files the test wrote.
class LangLoaderTest : public LangTest
{
protected:
    void SetUp() override
    {
        LangTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The closing slash matters: resolving a relative address against a base without it would
        // drop the folder's own name and look in its parent.
        ProgramLocation::setBase(QUrl::fromLocalFile(m_dir.path() + "/"));
    }
    void TearDown() override
    {
        // The base is global as well, and the folder it names is deleted with the fixture, so it
        // must not stay set.
        ProgramLocation::setBase(QUrl());
        LangTest::TearDown();
    }
    // Lays a file out as the loader asks for it: "en" becomes lang/en/en.xml under the base. A
    // failed ASSERT in here ends just this helper, and the calling test runs on.
    void writeLangFile(const QString &code, const QByteArray &content)
    {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("lang/" + code));
        QFile file(m_dir.filePath("lang/" + code + "/" + code + ".xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LangLoaderTest, StartUpGoesOnOnceEveryFileHasEndedEvenWhenSomeFail)
{
    writeLangFile("zh_CN", kChinese);
    writeLangFile("en", kEnglish);
    writeLangFile("ja", "<lang value=\"ja\"><node");        // broken; "ko" has no file at all
    LangLoader loader(&lang());
    QSignalSpy finished(&loader, &LangLoader::finished);
    QSignalSpy failed(&loader, &LangLoader::fileFailed);
    loader.start({"zh_CN", "en", "ja", "ko"}, "lang/");
    // Were finished emitted inside start, the wait below would miss it and run into its time
    // limit.
    EXPECT_EQ(finished.size(), 0);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.size(), 1);
    // "zh_CN" and "en" arrive. "ja" fails in parsing and "ko" in loading, and both kinds count as
    // failed without holding back finished.
    EXPECT_EQ(loader.arrivedCount(), 2);
    EXPECT_EQ(loader.failedCount(), 2);
    QStringList failedCodes;
    for (const auto &args : failed)
        failedCodes << args.at(0).toString();
    // The order in which failures arrive is not part of the contract, so the codes are sorted
    // before comparing.
    failedCodes.sort();
    EXPECT_EQ(failedCodes, (QStringList{"ja", "ko"}));
    EXPECT_TRUE(lang().hasLanguage("zh_CN"));
    EXPECT_TRUE(lang().hasLanguage("en"));
    // Gives a second, late finished signal the chance to appear before the count is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 1) << "finished comes once";
}

TEST_F(LangLoaderTest, CodesThatAreNoPlainNamesNeverReachAFileAddress)
{
    writeLangFile("en", kEnglish);
    // "lang/" + "../secret" + "/" + "../secret" + ".xml" resolves to this file.
    QFile outside(m_dir.filePath("secret.xml"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    // Valid content for a language that is not requested: if the file were read through
    // "../secret", "zh_CN" would turn up in Lang, which the last check rules out.
    outside.write(kChinese);
    outside.close();
    LangLoader loader(&lang());
    QSignalSpy finished(&loader, &LangLoader::finished);
    QSignalSpy failed(&loader, &LangLoader::fileFailed);
    // "en/../en" would resolve to lang/en/en.xml, which exists, so it has to be refused for its
    // form and not for a missing file. With "../secret" and the empty code that makes three
    // failures beside the one plain "en".
    loader.start({"en", "../secret", "", "en/../en"}, "lang/");
    EXPECT_EQ(failed.size(), 0) << "failures arrive from the event loop, never inside start";
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(loader.arrivedCount(), 1);
    EXPECT_EQ(loader.failedCount(), 3);
    EXPECT_FALSE(lang().hasLanguage("zh_CN"));
}

TEST_F(LangLoaderTest, ASilentServerDoesNotHoldStartUp)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    server.hang("/lang/zh_CN/zh_CN.xml");
    platform::device::FakeClock clock;
    // Must be in place before start, so that the request's timeout runs on the fake clock and the
    // test need not wait in real time.
    platform::device::ClockScope scope(&clock);
    ProgramLocation::setBase(QUrl(QString::fromLatin1(server.url("/"))));
    LangLoader loader(&lang());
    QSignalSpy finished(&loader, &LangLoader::finished);
    QSignalSpy received(&server, &LoopbackHttpServer::requestReceived);
    loader.start({"zh_CN"}, "lang/");
    // Time may move on only once the request has reached the server; then it is the missing answer
    // that times out.
    ASSERT_TRUE(received.wait(5000));
    EXPECT_TRUE(server.requests().at(0).target.startsWith("/lang/zh_CN/zh_CN.xml?rnd="));
    clock.advance(platform::http::HttpClient::instance().defaultTimeoutMs());
    // No event loop turn is needed after the advance: the timeout ends the one file as failed, and
    // that completes the loader.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(loader.failedCount(), 1);
}

TEST_F(LangLoaderTest, NoCodesStillFinishes)
{
    LangLoader loader(&lang());
    QSignalSpy finished(&loader, &LangLoader::finished);
    loader.start({}, "lang/");
    // Even with nothing to load, finished waits for the event loop, so a caller may connect to it
    // after start.
    EXPECT_EQ(finished.size(), 0);
    EXPECT_TRUE(finished.wait(5000));
}

TEST(LangLoaderListTest, ReadsTheConfiguredLanguagesAndAddresses)
{
    pugi::xml_document config;
    ASSERT_TRUE(config.load_string("<config><lang><node key=\"zh_CN\" value=\"中文\"/><node key=\"en\" value=\"English\"/>"
                                   "</lang></config>"));
    // An Item holds the label first and the code second, the reverse of the attribute order in the
    // XML, and the list keeps the order of the nodes.
    EXPECT_EQ(LangLoader::languageList(config.document_element()),
              (QList<LangLoader::Item>{{QString::fromUtf8("中文"), "zh_CN"}, {"English", "en"}}));
    // Both a configuration without a lang element and one with an empty lang element give an empty
    // list.
    pugi::xml_document single;
    ASSERT_TRUE(single.load_string("<config><tipSize>2</tipSize></config>"));
    EXPECT_TRUE(LangLoader::languageList(single.document_element()).isEmpty());
    pugi::xml_document emptyList;
    ASSERT_TRUE(emptyList.load_string("<config><lang/></config>"));
    EXPECT_TRUE(LangLoader::languageList(emptyList.document_element()).isEmpty());

    const QString address = LangLoader::fileAddress("lang/", "zh_CN");
    // The address stays relative and names the code twice, as folder and as file. Just the prefix
    // is compared, leaving the value after "rnd=" open.
    EXPECT_TRUE(address.startsWith("lang/zh_CN/zh_CN.xml?rnd=")) << address.toStdString();
}
