// The program as it ships: its command line, and a start-up on the sample web configuration and
// language files of the assets folder.
#include "AppTestSupport.h"

#include "app/DOZoriDidiro.h"
#include "app/Lang.h"
#include "app/ProgramLocation.h"
#include "app/UIMain.h"
#include "app/WebConfig.h"
#include "common/UIAlert.h"
#include "model/QvliveModelLocator.h"
#include "support/SourceTree.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

const QString kSourceDir = testsupport::sourceDir();
const QString kAssets = kSourceDir + QStringLiteral("/assets");
const QStringList kShippedLanguages = {QStringLiteral("zh_CN"), QStringLiteral("en_US")};

// The entries of a shipped language file, key to text.
QHash<QString, QString> shippedEntries(const QString &code)
{
    QHash<QString, QString> entries;
    pugi::xml_document doc;
    const QString path = kAssets + QStringLiteral("/lang/%1/%1.xml").arg(code);
    if (!doc.load_file(path.toLocal8Bit().constData()))
        return entries;
    for (const pugi::xml_node &node : doc.document_element().children("node"))
        entries.insert(QString::fromUtf8(node.attribute("key").value()), QString::fromUtf8(node.attribute("value").value()));
    return entries;
}

#ifdef CLASSROOM_PROGRAM
TEST(ShippedProgram, HelpNeedsNoDisplay)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CLASSROOM_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    for (const char *option : {"--roomID", "--account", "--lang", "--link", "--assets", "--verbose", "QT_LOGGING_RULES"})
        EXPECT_TRUE(out.contains(QLatin1String(option))) << option << " missing from:\n" << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("--password")));
}

// Command lines the program refuses at once, with one line that says why: a missing assets
// folder, and a link with a password where every user of the machine can read it.
TEST(ShippedProgram, RefusesAMissingAssetsFolderAndAPasswordOnTheCommandLine)
{
    const struct {
        QStringList arguments;
        const char *says;
    } cases[] = {
        {{"--assets", "/nonexistent/classroom-assets"}, "does not exist"},
        {{"--link", "qv://open?roomID=4&password=secret"}, "--link -"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(CLASSROOM_PROGRAM), c.arguments);
        ASSERT_TRUE(program.waitForFinished(30000));
        const QString err = QString::fromLocal8Bit(program.readAllStandardError()).trimmed();
        EXPECT_EQ(program.exitCode(), 2);
        EXPECT_TRUE(err.contains(QLatin1String(c.says))) << err.toStdString();
        EXPECT_EQ(err.count(QLatin1String("classroom:")), 1) << err.toStdString();
        EXPECT_FALSE(err.contains(QLatin1String("secret")));
    }
}
#endif

TEST(ShippedLanguageFiles, HoldEveryKeyTheProgramAsksFor)
{
    // Language keys are written out where they are used: "Area_Name" literals. Two literals of
    // that form are no keys: an event name, and the first part of keys completed at run time.
    const QRegularExpression keyLiteral(QStringLiteral("\"([A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*_[A-Za-z0-9_]+)\""));
    const QSet<QString> notKeys = {QStringLiteral("VeroRurazi_LangChange"), QStringLiteral("UIRoom_VideosLayout")};
    // The wall picker's message for a confirmation without a ticked row: its rows act at once in
    // this program, but the language files keep the text with the other pickers' messages.
    QSet<QString> keys = {QStringLiteral("UIUsersListWin_SelectOneUser")};
    {
        QDirIterator files(kSourceDir + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &m : keyLiteral.globalMatch(text))
                if (!notKeys.contains(m.captured(1)))
                    keys.insert(m.captured(1));
        }
    }
    ASSERT_GE(keys.size(), 300) << "the key scan found too little to be trusted";
    // The start-up's tips: Tip1 .. Tip<tipSize> of the sample configuration.
    pugi::xml_document config;
    ASSERT_TRUE(config.load_file((kAssets + QStringLiteral("/webConfig.xml")).toLocal8Bit().constData()));
    const int tipSize = config.document_element().child("tipSize").text().as_int();
    for (int i = 1; i <= tipSize; ++i)
        keys.insert(QStringLiteral("Tip%1").arg(i));

    // English chat headers end with the colon alone: "You says" reads wrong, "You say" would
    // not fit the other senders.
    const QSet<QString> emptyOnPurpose = {QStringLiteral("en_US/Public_Say")};
    for (const QString &code : kShippedLanguages) {
        const QHash<QString, QString> entries = shippedEntries(code);
        ASSERT_FALSE(entries.isEmpty()) << code.toStdString();
        for (const QString &key : keys) {
            EXPECT_TRUE(entries.contains(key)) << code.toStdString() << " has no entry for " << key.toStdString();
            EXPECT_TRUE(!entries.value(key).isEmpty() || emptyOnPurpose.contains(code + QLatin1Char('/') + key))
                << code.toStdString() << " has no text for " << key.toStdString();
        }
    }
    // The languages offer the same texts: a key added to one file is added to the other too.
    const auto keySet = [](const QString &code) {
        const QList<QString> list = shippedEntries(code).keys();
        return QSet<QString>(list.begin(), list.end());
    };
    const QSet<QString> first = keySet(kShippedLanguages.first());
    for (const QString &code : kShippedLanguages)
        EXPECT_EQ(keySet(code), first) << code.toStdString();
}

// The loader keeps the first text of a repeated key, so a second one is dead text that a
// translator may edit in vain.
TEST(ShippedLanguageFiles, NameEachKeyOnce)
{
    for (const QString &code : kShippedLanguages) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kAssets + QStringLiteral("/lang/%1/%1.xml").arg(code)).toLocal8Bit().constData()));
        QSet<QString> seen;
        for (const pugi::xml_node &node : doc.document_element().children("node")) {
            const QString key = QString::fromUtf8(node.attribute("key").value());
            EXPECT_FALSE(seen.contains(key)) << code.toStdString() << " names " << key.toStdString() << " twice";
            seen.insert(key);
        }
        EXPECT_FALSE(seen.isEmpty()) << code.toStdString();
    }
}

class ShippedStartupTest : public ::testing::Test
{
protected:
    void SetUp() override { resetApplicationState(); }
    void TearDown() override
    {
        app.reset();
        resetApplicationState();
    }

    FakePlatform platform;
    std::unique_ptr<DOZoriDidiro> app;
};

TEST_F(ShippedStartupTest, SampleConfigurationAndLanguagesBringUpTheInitializingView)
{
    ProgramLocation::setBase(QUrl::fromLocalFile(kAssets + QLatin1Char('/')));
    app = std::make_unique<DOZoriDidiro>(platform);
    QSignalSpy finished(app.get(), &DOZoriDidiro::startupFinished);
    app->start();
    ASSERT_TRUE(finished.wait(5000));

    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    ASSERT_TRUE(WebConfig::exists() && WebConfig::getInstance()->xml());
    EXPECT_EQ(model->webName(), "qvlive");
    EXPECT_EQ(model->httpUrl(), "http://127.0.0.1:8080/qvlive/");
    EXPECT_EQ(model->currentLang(), "zh_CN");
    EXPECT_EQ(model->langList()->size(), kShippedLanguages.size());
    for (const QString &code : kShippedLanguages)
        EXPECT_TRUE(Lang::getInstance()->hasLanguage(code)) << code.toStdString();
    // Every file arrived: no failure message stands over the window.
    EXPECT_FALSE(UIAlert::isShowing());
    const QHash<QString, QString> chinese = shippedEntries(QStringLiteral("zh_CN"));
    EXPECT_EQ(app->window()->windowTitle(), chinese.value(QStringLiteral("Public_AppTitle")));
    ASSERT_FALSE(model->tipsList().isEmpty());
    for (const QString &tip : model->tipsList())
        EXPECT_FALSE(tip.isEmpty());

    UIMain *root = app->uiMain();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->selectedIndex(), int(QvliveModelLocator::STATE_VIEW_INITIALIZE()));
    ASSERT_TRUE(root->view(root->selectedIndex()));
}

} // namespace
