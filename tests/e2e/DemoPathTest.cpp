// The demo path as a new user takes it: `scripts/demo --no-build` starts the development server
// and a client with the demo link, headless; the client must get from the link into the room,
// and `scripts/demo --second` must open a second client beside it.
#include "ClientTestSocket.h"
#include "ScriptedPeer.h"

#include "support/WaitUntil.h"
#include "support/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using platform::Value;

namespace {

// Entering a room from a cold start (configuration, languages, look-up, login, three
// connections, room data) on a loaded machine.
constexpr int kDemoEntryMs = 60000;

} // namespace

class DemoPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        // A build tree of its own holding the two programs, so the demo's state (ports, log,
        // configuration) stays out of the developer's build tree and a running demo is no
        // obstacle.
        const QDir bin(tree.path());
        ASSERT_TRUE(bin.mkpath(QStringLiteral("src")) && bin.mkpath(QStringLiteral("tools/devserver")));
        ASSERT_TRUE(QFile::link(QStringLiteral(CLASSROOM_CLIENT_BINARY), bin.filePath(QStringLiteral("src/classroom"))));
        ASSERT_TRUE(QFile::link(QStringLiteral(CLASSROOM_DEVSERVER_BINARY),
                                bin.filePath(QStringLiteral("tools/devserver/classroom-devserver"))));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CLASSROOM_BUILD_DIR"), tree.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Each client's test socket in its own profile's temporary folder.
        env.insert(QStringLiteral("CLASSROOM_TEST_HOOK"), QStringLiteral("classroom-test-hook"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.info=true"));
        for (QProcess *script : {&demo, &second}) {
            script->setProcessEnvironment(env);
            script->setWorkingDirectory(testsupport::sourceDir());
            script->setProcessChannelMode(QProcess::MergedChannels);
            // The script, the server and the client in a process group of their own, ended together.
            script->setChildProcessModifier([] { ::setpgid(0, 0); });
        }
        QObject::connect(&demo, &QProcess::readyReadStandardOutput, [this] { output += demo.readAllStandardOutput(); });
    }

    void TearDown() override
    {
        for (QProcess *script : {&second, &demo}) {
            if (script->state() != QProcess::NotRunning) {
                ::kill(-pid_t(script->processId()), SIGTERM);
                if (!script->waitForFinished(10000)) {
                    ::kill(-pid_t(script->processId()), SIGKILL);
                    script->waitForFinished(5000);
                }
            }
        }
    }

    // The test socket of the demo client of `account`, in that account's profile.
    QString socketOf(const QString &account) const
    {
        return tree.filePath(QStringLiteral("demo/profiles/%1/tmp/classroom-test-hook").arg(account));
    }
    // The first capture of `pattern` in what the demo printed, once it is there.
    QString waitForLine(const QString &pattern, int timeoutMs)
    {
        const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
        QString found;
        testsupport::waitUntil(
            [&] {
                const QRegularExpressionMatch match = expression.match(QString::fromUtf8(output));
                if (match.hasMatch())
                    found = match.captured(1);
                return match.hasMatch() || demo.state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found;
    }

    QTemporaryDir tree;
    QProcess demo;
    QProcess second;
    QByteArray output;
};

TEST_F(DemoPathTest, TheDemoLinkEntersThePresenterIntoTheRoom)
{
#ifndef CLASSROOM_TEST_HOOK
    GTEST_SKIP() << "the client is built without its test socket (CLASSROOM_TEST_HOOK)";
#endif
    demo.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build")});
    ASSERT_TRUE(demo.waitForStarted());

    const QString web = waitForLine(QStringLiteral("^web (http://\\S+)$"), 20000);
    const QString media = waitForLine(QStringLiteral("^media (rtmp://\\S+)$"), 1000);
    ASSERT_FALSE(web.isEmpty()) << output.constData();
    ASSERT_FALSE(media.isEmpty()) << output.constData();

    ClientTestSocket teacher(socketOf(QStringLiteral("teacher")));
    EXPECT_TRUE(teacher.waitInRoom(kDemoEntryMs)) << output.constData();
    ASSERT_EQ(demo.state(), QProcess::Running) << output.constData();
    // The demo link's password was handed over on standard input and went as a form: it is on
    // no address the client printed.
    EXPECT_FALSE(output.contains("teacher-pass")) << output.constData();

    // A participant who joins finds the presenter in the room's user list.
    ScriptedPeer alice(web);
    ASSERT_TRUE(alice.signIn(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass")));
    alice.join(media);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !alice.receivedOf(QStringLiteral("loadRoomDataEvent")).isEmpty(); }, 20000))
        << qPrintable(alice.lastStatus());
    const Value data = alice.receivedOf(QStringLiteral("loadRoomDataEvent")).constFirst();
    QStringList listed;
    for (const Value &user : data.get(QStringLiteral("roomUserList")).items())
        listed << user.get(QStringLiteral("account")).toString();
    EXPECT_TRUE(listed.contains(QStringLiteral("teacher"))) << qPrintable(listed.join(QLatin1Char(',')));
    EXPECT_EQ(data.get(QStringLiteral("serverUser")).get(QStringLiteral("account")).toString(), QStringLiteral("teacher"));
    EXPECT_EQ(demo.state(), QProcess::Running) << output.constData();
}

// `scripts/demo --second` while the first demo runs: a second window, as Alice, in her own
// profile; the two meet in the room. Starting her again hands the link to her running client.
TEST_F(DemoPathTest, TheSecondStartIsASecondClientAndItsOwnRepeatStartForwards)
{
#ifndef CLASSROOM_TEST_HOOK
    GTEST_SKIP() << "the client is built without its test socket (CLASSROOM_TEST_HOOK)";
#endif
    demo.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build")});
    ASSERT_TRUE(demo.waitForStarted());
    ClientTestSocket teacher(socketOf(QStringLiteral("teacher")));
    ASSERT_TRUE(teacher.waitInRoom(kDemoEntryMs)) << output.constData();

    second.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build"), QStringLiteral("--second")});
    ASSERT_TRUE(second.waitForStarted());
    ClientTestSocket alice(socketOf(QStringLiteral("alice")));
    ASSERT_TRUE(alice.waitInRoom(kDemoEntryMs)) << second.readAll().constData();
    const auto bothListed = [](const QJsonObject &state) { return state.value(QStringLiteral("users")).toArray().size() == 2; };
    EXPECT_TRUE(alice.waitFor(bothListed)) << qPrintable(alice.users().join(QLatin1Char(',')));
    EXPECT_TRUE(teacher.waitFor(bothListed)) << qPrintable(teacher.users().join(QLatin1Char(',')));
    EXPECT_EQ(alice.state().value(QStringLiteral("account")).toString(), QStringLiteral("alice"));

    QProcess again;
    again.setProcessEnvironment(second.processEnvironment());
    again.setWorkingDirectory(testsupport::sourceDir());
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build"), QStringLiteral("--second")});
    ASSERT_TRUE(again.waitForFinished(kDemoEntryMs)) << again.readAll().constData();
    EXPECT_EQ(again.exitCode(), 0) << again.readAll().constData();
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_EQ(teacher.users().size(), 2);
}
