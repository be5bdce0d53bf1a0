// A client stopped and continued (job control, a debugger, a machine that stalls) goes on, also
// when the process group of the program that runs the tests is orphaned meanwhile: the kernel
// hangs up a group that becomes orphaned while a member of it is stopped.
#include "ProcessHarness.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// The child program's settings: where the test tells it to continue its client.
constexpr const char *kThawFile = "CLASSROOM_STOPPED_CLIENT_THAW";

// Whether the process is stopped (its state in /proc).
bool stopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype name = line.lastIndexOf(')');
    return name >= 0 && line.mid(name + 2, 1) == "T";
}

void ignoreHangUp(int) {}

} // namespace

using StoppedClientE2eTest = ProcessHarness;

// The program of the next test, run by a shell that leads a process group of its own: it starts
// a client, stops it, says so, and once the shell has ended (its group orphaned) and the test
// says so, continues the client, which must still run and answer.
TEST_F(StoppedClientE2eTest, ChildProgram)
{
    const QString thaw = qEnvironmentVariable(kThawFile);
    if (thaw.isEmpty())
        GTEST_SKIP() << "run by AClientStoppedWhileItsRunnersGroupIsOrphanedGoesOn";
    // Where the kernel hangs up the whole group (not only its stopped members), this program
    // goes on; a handler does not pass to the programs it starts, as an ignored signal would.
    std::signal(SIGHUP, ignoreHangUp);
    ASSERT_TRUE(startServer());
    ClientProcess &alice = startClientWithLink(QStringLiteral("alice"), QString());
    ASSERT_TRUE(alice.running()) << alice.output().constData();
    const qint64 pid = alice.processId();
    ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
    ASSERT_TRUE(testsupport::waitUntil([pid] { return stopped(pid); }, 10000));
    std::printf("client stopped\n");
    std::fflush(stdout);
    EXPECT_TRUE(testsupport::waitUntil([&thaw] { return QFile::exists(thaw); }, 30000));
    ::kill(pid_t(pid), SIGCONT);
    EXPECT_TRUE(alice.waitFor([](const QJsonObject &answer) { return !answer.isEmpty(); }, 10000))
        << "the client is not running (" << qPrintable(alice.ending()) << ")";
}

TEST_F(StoppedClientE2eTest, AClientStoppedWhileItsRunnersGroupIsOrphanedGoesOn)
{
    const QString thaw = folder() + QStringLiteral("/thaw");
    const QString printed = folder() + QStringLiteral("/child.log");
    // The shell starts the test program in the background and ends when its input closes, as a
    // terminal's job that started a run ends; the test program is then left in a group with no
    // parent outside it.
    QProcess shell;
    shell.setChildProcessModifier([] { ::setpgid(0, 0); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kThawFile), thaw);
    shell.setProcessEnvironment(environment);
    shell.setStandardOutputFile(printed);
    shell.setStandardErrorFile(printed, QIODevice::Append);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                            QStringLiteral("\"$0\" --gtest_filter=StoppedClientE2eTest.ChildProgram & read line"),
                                            QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(shell.waitForStarted(10000));
    const auto output = [&printed] {
        QFile file(printed);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const bool stoppedThere = testsupport::waitUntil([&] { return output().contains("client stopped\n"); }, 60000);
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(10000));
    QFile marker(thaw);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    ASSERT_TRUE(stoppedThere) << output().constData();
    EXPECT_TRUE(testsupport::waitUntil([&] { return output().contains("[  PASSED  ]") || output().contains("[  FAILED  ]"); }, 60000));
    EXPECT_TRUE(output().contains("[  PASSED  ] 1 test")) << output().constData();
}
