// The demo path as a new user takes it: `scripts/demo --no-build` starts the development server
// and a client with the demo link, headless; the client must get from the link into the room.
#include "ScriptedPeer.h"

#include "support/WaitUntil.h"
#include "support/SourceTree.h"

#include <QDir>
#include <QFile>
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
        ASSERT_TRUE(bin.mkpath(QStringLiteral("home/data")) && bin.mkpath(QStringLiteral("home/config"))
                    && bin.mkpath(QStringLiteral("home/tmp")) && bin.mkpath(QStringLiteral("home/run")));
        QFile::setPermissions(bin.filePath(QStringLiteral("home/run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CLASSROOM_BUILD_DIR"), tree.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The client's stores and its link socket (in the temporary folder) are its own: a
        // client the developer runs meanwhile neither takes the link nor shares remembered data.
        env.insert(QStringLiteral("XDG_DATA_HOME"), bin.filePath(QStringLiteral("home/data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), bin.filePath(QStringLiteral("home/config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), bin.filePath(QStringLiteral("home/run")));
        env.insert(QStringLiteral("TMPDIR"), bin.filePath(QStringLiteral("home/tmp")));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.info=true"));
        demo.setProcessEnvironment(env);
        demo.setWorkingDirectory(testsupport::sourceDir());
        demo.setProcessChannelMode(QProcess::MergedChannels);
        // The script, the server and the client in a process group of their own, ended together.
        demo.setChildProcessModifier([] { ::setpgid(0, 0); });
        QObject::connect(&demo, &QProcess::readyReadStandardOutput, [this] { output += demo.readAllStandardOutput(); });
    }

    void TearDown() override
    {
        if (demo.state() != QProcess::NotRunning) {
            ::kill(-pid_t(demo.processId()), SIGTERM);
            if (!demo.waitForFinished(10000)) {
                ::kill(-pid_t(demo.processId()), SIGKILL);
                demo.waitForFinished(5000);
            }
        }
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
    QByteArray output;
};

TEST_F(DemoPathTest, TheDemoLinkEntersThePresenterIntoTheRoom)
{
    demo.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build")});
    ASSERT_TRUE(demo.waitForStarted());

    const QString web = waitForLine(QStringLiteral("^web (http://\\S+)$"), 20000);
    const QString media = waitForLine(QStringLiteral("^media (rtmp://\\S+)$"), 1000);
    ASSERT_FALSE(web.isEmpty()) << output.constData();
    ASSERT_FALSE(media.isEmpty()) << output.constData();

    // Only the room view asks for the room's shared files, and only once it holds the room's
    // data: the client got from the link through look-up, login and connections into the room.
    EXPECT_FALSE(waitForLine(QStringLiteral("^http: GET (\\S+action=listUploadFile\\S*roomID=1001\\S*)$"), kDemoEntryMs)
                     .isEmpty())
        << output.constData();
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
