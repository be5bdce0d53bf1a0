// The demo path as a new user takes it: `scripts/demo --no-build` starts the development server
// and a client with the demo link, headless; the client must get from the link into the room,
// and `scripts/demo --second` must open a second client beside it.
#include "ClientTestSocket.h"
#include "ScriptedPeer.h"
#include "SharedFileSteps.h"

#include "support/WaitUntil.h"
#include "support/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using platform::Value;

namespace {

// Entering a room from a cold start (configuration, languages, look-up, login, three
// connections, room data) on a loaded machine.
constexpr int kDemoEntryMs = 60000;

// A participant's own connection to the demo server: true once her room data came, false when
// she was refused (or nothing came in time). `lock` is her room's lock then.
bool enters(ScriptedPeer &peer, const QString &media, double *lock = nullptr)
{
    peer.join(media);
    testsupport::waitUntil([&] {
        return !peer.receivedOf(QStringLiteral("loadRoomDataEvent")).isEmpty()
               || (!peer.lastStatus().isEmpty() && peer.lastStatus() != QLatin1String("NetConnection.Connect.Success"));
    }, 20000);
    const QList<Value> data = peer.receivedOf(QStringLiteral("loadRoomDataEvent"));
    if (!data.isEmpty() && lock)
        *lock = data.first().get(QStringLiteral("room")).get(QStringLiteral("lock")).toNumber();
    return !data.isEmpty();
}

// The assistant locks room 1001 of the demo server; true once the room has told him (the server
// keeps a change before it tells anybody).
bool lockedByBob(const QString &web, const QString &media)
{
    ScriptedPeer bob(web);
    if (!bob.signIn(QStringLiteral("1001"), QStringLiteral("bob"), QStringLiteral("bob-pass")) || !enters(bob, media))
        return false;
    Value lock = Value::object();
    lock.set(QStringLiteral("red5Type"), QStringLiteral("lockEvent"));
    lock.set(QStringLiteral("lock"), 1.0);
    bob.send(lock);
    return testsupport::waitUntil([&] { return !bob.receivedOf(QStringLiteral("lockEvent")).isEmpty(); }, 20000);
}

// Whether Alice, who was never in the room, enters room 1001 of the demo server.
bool aliceEnters(const QString &web, const QString &media, double *lock = nullptr)
{
    ScriptedPeer alice(web);
    return alice.signIn(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass")) && enters(alice, media, lock);
}

const QString kWebLine = QStringLiteral("^web (http://\\S+)$");
const QString kMediaLine = QStringLiteral("^media (rtmp://\\S+)$");

} // namespace

class DemoPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dataHome.isValid());
        ASSERT_NO_FATAL_FAILURE(makeTree(tree));
        for (QProcess *script : {&demo, &second})
            prepare(*script, tree);
        QObject::connect(&demo, &QProcess::readyReadStandardOutput, [this] { output += demo.readAllStandardOutput(); });
        QObject::connect(&otherDemo, &QProcess::readyReadStandardOutput,
                         [this] { otherOutput += otherDemo.readAllStandardOutput(); });
    }

    void TearDown() override
    {
        for (QProcess *script : {&second, &demo, &otherDemo})
            stop(*script);
    }

    // A build tree of its own holding the two programs, so the demo's state (ports, log,
    // configuration, the server's rooms) stays out of the developer's build tree and a running
    // demo is no obstacle.
    static void makeTree(const QTemporaryDir &buildTree)
    {
        ASSERT_TRUE(buildTree.isValid());
        const QDir bin(buildTree.path());
        ASSERT_TRUE(bin.mkpath(QStringLiteral("src")) && bin.mkpath(QStringLiteral("tools/devserver")));
        ASSERT_TRUE(QFile::link(QStringLiteral(CLASSROOM_CLIENT_BINARY), bin.filePath(QStringLiteral("src/classroom"))));
        ASSERT_TRUE(QFile::link(QStringLiteral(CLASSROOM_DEVSERVER_BINARY),
                                bin.filePath(QStringLiteral("tools/devserver/classroom-devserver"))));
    }

    // `script` runs scripts/demo of the source tree with the build tree `buildTree`.
    void prepare(QProcess &script, const QTemporaryDir &buildTree) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CLASSROOM_BUILD_DIR"), buildTree.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The user's own data folder, where a server without a state folder of its own keeps
        // its rooms.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        // Each client's test socket in its own profile's temporary folder.
        env.insert(QStringLiteral("CLASSROOM_TEST_HOOK"), QStringLiteral("classroom-test-hook"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.info=true"));
        script.setProcessEnvironment(env);
        script.setWorkingDirectory(testsupport::sourceDir());
        script.setProcessChannelMode(QProcess::MergedChannels);
        // The script, the server and the client in a process group of their own, ended together.
        script.setChildProcessModifier([] { ::setpgid(0, 0); });
    }

    // Ends the script with its server and client, as closing the presenter's window or a
    // terminal's interrupt does.
    static void stop(QProcess &script)
    {
        if (script.state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(script.processId()), SIGTERM);
        if (!script.waitForFinished(10000)) {
            ::kill(-pid_t(script.processId()), SIGKILL);
            script.waitForFinished(5000);
        }
    }

    // The test socket of the demo client of `account`, in that account's profile.
    static QString socketOf(const QTemporaryDir &buildTree, const QString &account)
    {
        return buildTree.filePath(QStringLiteral("demo/profiles/%1/tmp/classroom-test-hook").arg(account));
    }
    QString socketOf(const QString &account) const { return socketOf(tree, account); }
    // The first capture of `pattern` in what `script` printed (`printed`), once it is there.
    static QString waitForLine(QProcess &script, const QByteArray &printed, const QString &pattern, int timeoutMs)
    {
        const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
        QString found;
        testsupport::waitUntil(
            [&] {
                const QRegularExpressionMatch match = expression.match(QString::fromUtf8(printed));
                if (match.hasMatch())
                    found = match.captured(1);
                return match.hasMatch() || script.state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found;
    }
    QString waitForLine(const QString &pattern, int timeoutMs) { return waitForLine(demo, output, pattern, timeoutMs); }

    QTemporaryDir dataHome;
    QTemporaryDir tree;
    QProcess demo;
    QProcess second;
    QByteArray output;
    // A second demo of another build tree.
    QTemporaryDir otherTree;
    QProcess otherDemo;
    QByteArray otherOutput;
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

// Two demos at once, from two build trees: each keeps its class in its own tree's demo folder,
// says so, and leaves the user's data folder alone. A lock in one is not the other's; the
// other, asked to carry a last class on that its tree never had, says so and starts a new one.
TEST_F(DemoPathTest, TwoDemosAtOnceFromTwoBuildTreesKeepAClassEach)
{
#ifndef CLASSROOM_TEST_HOOK
    GTEST_SKIP() << "the client is built without its test socket (CLASSROOM_TEST_HOOK)";
#endif
    ASSERT_NO_FATAL_FAILURE(makeTree(otherTree));
    prepare(otherDemo, otherTree);
    demo.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build")});
    otherDemo.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build"), QStringLiteral("--resume")});
    const QString web = waitForLine(kWebLine, 20000);
    const QString media = waitForLine(kMediaLine, 1000);
    const QString otherWeb = waitForLine(otherDemo, otherOutput, kWebLine, 20000);
    const QString otherMedia = waitForLine(otherDemo, otherOutput, kMediaLine, 1000);
    ASSERT_FALSE(media.isEmpty()) << output.constData();
    ASSERT_FALSE(otherMedia.isEmpty()) << otherOutput.constData();
    EXPECT_TRUE(output.contains("demo: state in " + tree.filePath(QStringLiteral("demo")).toUtf8() + " (a new class"))
        << output.constData();
    EXPECT_TRUE(otherOutput.contains("no last class"));
    EXPECT_TRUE(otherOutput.contains("demo: state in " + otherTree.filePath(QStringLiteral("demo")).toUtf8() + " (a new class"))
        << otherOutput.constData();
    // The presenters are in before the lock, which would keep them out.
    ClientTestSocket teacher(socketOf(QStringLiteral("teacher")));
    ClientTestSocket otherTeacher(socketOf(otherTree, QStringLiteral("teacher")));
    ASSERT_TRUE(teacher.waitInRoom(kDemoEntryMs)) << output.constData();
    ASSERT_TRUE(otherTeacher.waitInRoom(kDemoEntryMs)) << otherOutput.constData();

    ASSERT_TRUE(lockedByBob(web, media));
    EXPECT_FALSE(aliceEnters(web, media));
    double lock = -1;
    EXPECT_TRUE(aliceEnters(otherWeb, otherMedia, &lock));
    EXPECT_EQ(lock, 0);
    EXPECT_FALSE(QDir(dataHome.filePath(QStringLiteral("classroom-devserver"))).exists());
    for (const QTemporaryDir *each : {&tree, &otherTree})
        EXPECT_FALSE(QDir(each->filePath(QStringLiteral("demo/server"))).isEmpty()) << qPrintable(each->path());
}

// The next day's demo: a new class as the rooms file defines it, in which the participant's
// `scripts/demo --second` enters although the last class locked the room; with --resume the
// last class goes on, lock and all.
TEST_F(DemoPathTest, TheNextDemoStartsANewClassUnlessAskedToCarryTheLastOneOn)
{
#ifndef CLASSROOM_TEST_HOOK
    GTEST_SKIP() << "the client is built without its test socket (CLASSROOM_TEST_HOOK)";
#endif
    const auto start = [&](QStringList arguments, QString *web, QString *media) {
        stop(demo);
        output.clear();
        demo.start(QStringLiteral("scripts/demo"), arguments << QStringLiteral("--no-build"));
        *web = waitForLine(kWebLine, 20000);
        *media = waitForLine(kMediaLine, 1000);
    };
    QString web;
    QString media;
    start({}, &web, &media);
    ASSERT_FALSE(media.isEmpty()) << output.constData();
    ClientTestSocket teacher(socketOf(QStringLiteral("teacher")));
    ASSERT_TRUE(teacher.waitInRoom(kDemoEntryMs)) << output.constData();
    ASSERT_TRUE(lockedByBob(web, media));

    start({QStringLiteral("--resume")}, &web, &media);
    ASSERT_FALSE(media.isEmpty()) << output.constData();
    EXPECT_TRUE(output.contains("(the last class carried on")) << output.constData();
    EXPECT_FALSE(aliceEnters(web, media)) << "the carried class lost its lock";

    start({}, &web, &media);
    ASSERT_FALSE(media.isEmpty()) << output.constData();
    EXPECT_TRUE(output.contains("(a new class")) << output.constData();
    second.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build"), QStringLiteral("--second")});
    ClientTestSocket alice(socketOf(QStringLiteral("alice")));
    EXPECT_TRUE(alice.waitInRoom(kDemoEntryMs)) << second.readAll().constData();
    EXPECT_EQ(alice.state().value(QStringLiteral("room")).toObject().value(QStringLiteral("lock")).toDouble(), 0);
}

// The presenter uploads a picture; the next day's demo carries the class on, on other ports
// (another program holds the last web port). Opened from his files, the kept upload becomes the
// page of his board: the list names it at the address the server has now.
TEST_F(DemoPathTest, TheResumedClassOpensAKeptUploadAfterAStartOnOtherPorts)
{
#ifndef CLASSROOM_TEST_HOOK
    GTEST_SKIP() << "the client is built without its test socket (CLASSROOM_TEST_HOOK)";
#endif
    demo.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build")});
    const QString firstWeb = waitForLine(kWebLine, 20000);
    ASSERT_FALSE(firstWeb.isEmpty()) << output.constData();
    {
        ClientTestSocket teacher(socketOf(QStringLiteral("teacher")));
        ASSERT_TRUE(teacher.waitInRoom(kDemoEntryMs)) << output.constData();
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(kRed);
        const QString path = tree.filePath(QStringLiteral("demo/profiles/teacher/home/lesson.png"));
        ASSERT_TRUE(picture.save(path));
        ASSERT_TRUE(uploadFileAt(teacher, path)) << output.constData();
    }
    stop(demo);
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, quint16(QUrl(firstWeb).port()))) << qPrintable(taken.errorString());
    output.clear();
    demo.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build"), QStringLiteral("--resume")});
    const QString web = waitForLine(kWebLine, 20000);
    ASSERT_FALSE(web.isEmpty()) << output.constData();
    EXPECT_NE(web.toStdString(), firstWeb.toStdString());
    EXPECT_TRUE(output.contains("ports are taken")) << output.constData();
    ClientTestSocket teacher(socketOf(QStringLiteral("teacher")));
    ASSERT_TRUE(teacher.waitInRoom(kDemoEntryMs)) << output.constData();
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000));
    ASSERT_TRUE(lists(teacher, QStringLiteral("lesson.png")));
    int row = 0;
    while (row < 4 && teacher.text(QStringLiteral("UIShareFileListItem"), QStringLiteral("fileName"), row) != QLatin1String("lesson.png"))
        ++row;
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIShareFileListItem"), row, QStringLiteral("fileName")));
    QImage board;
    EXPECT_TRUE(testsupport::waitUntil([&] { return covers(board = teacher.grab(QStringLiteral("UIWhiteBoard")), kRed); }, 30000))
        << "the page did not load from " << qPrintable(web) << " (the first demo had " << qPrintable(firstWeb) << ")";
    board.save(testsupport::picturesDir() + QStringLiteral("/DemoPath-resumed-upload.png"));
}

// The demo's server ended and the user started one again by hand on the demo's state folder,
// so the pid file names a process that is gone. Neither a new demo nor --resume may take the
// folder as free: they say which server keeps it and leave it alone, and once that server has
// stopped, --resume carries its class on, lock and all.
TEST_F(DemoPathTest, AServerStartedByHandOnTheDemoFolderKeepsItsClass)
{
    const QDir demoDir(tree.filePath(QStringLiteral("demo")));
    ASSERT_TRUE(demoDir.mkpath(QStringLiteral("server")) && demoDir.mkpath(QStringLiteral("assets")));
    QProcess byHand;
    QByteArray handOutput;
    QObject::connect(&byHand, &QProcess::readyReadStandardOutput, [&] { handOutput += byHand.readAllStandardOutput(); });
    byHand.start(QStringLiteral(CLASSROOM_DEVSERVER_BINARY),
                 {QStringLiteral("--assets"), testsupport::assetsDir(), QStringLiteral("--write-config"),
                  demoDir.filePath(QStringLiteral("assets")), QStringLiteral("--state"), demoDir.filePath(QStringLiteral("server"))});
    const QString web = waitForLine(byHand, handOutput, kWebLine, 20000);
    const QString media = waitForLine(byHand, handOutput, kMediaLine, 1000);
    ASSERT_FALSE(media.isEmpty()) << byHand.readAllStandardError().constData();
    ASSERT_TRUE(lockedByBob(web, media));

    // A process id that has just ended, as the last demo's server's has.
    QProcess ended;
    ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    ASSERT_TRUE(ended.waitForFinished(10000));
    QFile pidFile(demoDir.filePath(QStringLiteral("server.pid")));
    ASSERT_TRUE(pidFile.open(QIODevice::WriteOnly) && pidFile.write(ended.readAllStandardOutput()) > 0);
    pidFile.close();

    for (const QStringList &arguments : {QStringList{}, QStringList{QStringLiteral("--resume")}}) {
        SCOPED_TRACE(qPrintable(arguments.join(' ')));
        output.clear();
        demo.start(QStringLiteral("scripts/demo"), QStringList(arguments) << QStringLiteral("--no-build"));
        ASSERT_TRUE(demo.waitForFinished(20000)) << "the demo took the server's folder\n" << output.constData();
        EXPECT_EQ(demo.exitCode(), 2);
        EXPECT_TRUE(output.contains("(pid " + QByteArray::number(byHand.processId()) + ") keeps its rooms in")) << output.constData();
        EXPECT_TRUE(QFile::exists(demoDir.filePath(QStringLiteral("server/session-secret"))));
        EXPECT_EQ(byHand.state(), QProcess::Running);
    }

    byHand.terminate();
    ASSERT_TRUE(byHand.waitForFinished(10000));
    output.clear();
    demo.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build"), QStringLiteral("--resume")});
    const QString resumedWeb = waitForLine(kWebLine, 20000);
    const QString resumedMedia = waitForLine(kMediaLine, 1000);
    ASSERT_FALSE(resumedMedia.isEmpty()) << output.constData();
    EXPECT_TRUE(output.contains("(the last class carried on")) << output.constData();
    EXPECT_FALSE(aliceEnters(resumedWeb, resumedMedia)) << "the class lost its lock";
}

// The presenter's window closed, which stopped the demo's server, while Alice's stayed open;
// --resume carries the class on where her window waits for it: she comes back into the room
// by herself, and starting her again hands the link to that window.
TEST_F(DemoPathTest, AWindowLeftOpenComesBackIntoTheResumedClass)
{
#ifndef CLASSROOM_TEST_HOOK
    GTEST_SKIP() << "the client is built without its test socket (CLASSROOM_TEST_HOOK)";
#endif
    QProcessEnvironment env = second.processEnvironment();
    env.insert(QStringLiteral("CLASSROOM_TEST_RECONNECT_DIVISOR"), QStringLiteral("6"));
    second.setProcessEnvironment(env);
    demo.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build")});
    const QString web = waitForLine(kWebLine, 20000);
    ASSERT_FALSE(web.isEmpty()) << output.constData();
    second.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build"), QStringLiteral("--second")});
    ClientTestSocket alice(socketOf(QStringLiteral("alice")));
    ASSERT_TRUE(alice.waitInRoom(kDemoEntryMs)) << second.readAll().constData();

    stop(demo);
    ASSERT_TRUE(alice.waitFor([](const QJsonObject &state) { return !state.value(QStringLiteral("inRoom")).toBool(); }));
    output.clear();
    demo.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build"), QStringLiteral("--resume")});
    EXPECT_EQ(waitForLine(kWebLine, 20000).toStdString(), web.toStdString()) << output.constData();
    EXPECT_TRUE(alice.waitInRoom(kDemoEntryMs)) << "her window never came back";

    QProcess again;
    again.setProcessEnvironment(env);
    again.setWorkingDirectory(testsupport::sourceDir());
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(QStringLiteral("scripts/demo"), {QStringLiteral("--no-build"), QStringLiteral("--second")});
    ASSERT_TRUE(again.waitForFinished(kDemoEntryMs)) << "a second window of hers";
    EXPECT_EQ(again.exitCode(), 0) << again.readAll().constData();
    EXPECT_EQ(second.state(), QProcess::Running);
}
