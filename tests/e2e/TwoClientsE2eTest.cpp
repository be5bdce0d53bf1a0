// Two classroom client processes in one room of the development server, as the demo's two
// windows: they list each other, chat typed into one shows in the other, a client that ends
// leaves the other's list, and the presenter's camera shows in both.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

using TwoClientsE2eTest = ProcessHarness;

TEST_F(TwoClientsE2eTest, TwoClientsListEachOtherChatBothWaysAndSeeTheOtherLeave)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));

    const auto bothListed = [](const QJsonObject &state) {
        return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    };
    EXPECT_TRUE(alice.waitFor(bothListed)) << qPrintable(alice.users().join(QLatin1Char(',')));
    EXPECT_TRUE(teacher.waitFor(bothListed)) << qPrintable(teacher.users().join(QLatin1Char(',')));

    // Markup stays literal on the way.
    const QString question = QStringLiteral("Open your books <b>now</b> 第三页");
    ASSERT_TRUE(teacher.typeChat(question));
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &state) { return hasLine(state, question); }))
        << qPrintable(alice.chatTexts().join(QLatin1Char('\n')));
    ASSERT_TRUE(alice.typeChat(QStringLiteral("Which page?")));
    EXPECT_TRUE(teacher.waitFor([](const QJsonObject &state) { return hasLine(state, QStringLiteral("Which page?")); }))
        << qPrintable(teacher.chatTexts().join(QLatin1Char('\n')));

    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/TwoClients-teacher.png"));
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/TwoClients-alice.png"));

    alice.close();
    EXPECT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state) == QStringList{QStringLiteral("teacher")}; }))
        << qPrintable(teacher.users().join(QLatin1Char(',')));
}

// A word wider than the chat (60 "X" and 20 ideographs, no space) is broken at the chat's edge
// on the sender's client and the other's, not cut there.
TEST_F(TwoClientsE2eTest, AWordWiderThanTheChatBreaksAtItsEdgeOnBothClients)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const QString word = QString(60, QLatin1Char('X')) + QString(20, QChar(0x957F));
    ASSERT_TRUE(alice.typeChat(word));
    const auto brokenLine = [&word](const QJsonObject &state) {
        for (const QJsonValue &line : state.value(QStringLiteral("chat")).toArray())
            if (line.toObject().value(QStringLiteral("text")).toString().contains(word))
                return line.toObject().value(QStringLiteral("fits")).toBool();
        return false;
    };
    EXPECT_TRUE(teacher.waitFor(brokenLine)) << qPrintable(teacher.chatTexts().join(QLatin1Char('\n')));
    EXPECT_TRUE(alice.waitFor(brokenLine)) << qPrintable(alice.chatTexts().join(QLatin1Char('\n')));
    teacher.grab(QStringLiteral("UIMessage")).save(testsupport::picturesDir() + QStringLiteral("/TwoClients-teacher-long-word.png"));
}

// The presenter is on camera in teaching mode: the other client's presenter area plays his
// stream, his own area shows his camera, and his camera switch takes the picture away and
// brings it back.
TEST_F(TwoClientsE2eTest, ThePresentersCameraShowsInBothPresenterAreasAndFollowsItsSwitch)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));

    EXPECT_TRUE(presenterAreaShowsPattern(alice, true)) << server().log().constData();
    EXPECT_TRUE(presenterAreaShowsPattern(teacher, true));
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/TwoClients-alice-presenter-video.png"));

    // The switch shows while the pointer is over his video.
    ASSERT_TRUE(teacher.hover(QStringLiteral("UIVideo")));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIVideo"), 0, QStringLiteral("imgPublishVideo")));
    EXPECT_TRUE(presenterAreaShowsPattern(alice, false)) << server().log().constData();
    ASSERT_TRUE(teacher.click(QStringLiteral("UIVideo"), 0, QStringLiteral("imgPublishVideo")));
    EXPECT_TRUE(presenterAreaShowsPattern(alice, true)) << server().log().constData();
}

// A client prints its progress (web requests, connections, loading) only when asked with
// --verbose; the room works the same either way.
TEST_F(TwoClientsE2eTest, ProgressReachesTheConsoleOnlyWithVerbose)
{
    ASSERT_TRUE(startServer());
    ClientProcess &quiet = startClient(QStringLiteral("teacher"));
    ClientProcess &verbose = startClient(QStringLiteral("alice"), QStringLiteral("1001"), {QStringLiteral("--verbose")});
    ASSERT_TRUE(quiet.waitInRoom()) << quiet.output().constData();
    ASSERT_TRUE(verbose.waitInRoom()) << verbose.output().constData();
    for (const char *chatter : {"http:", "loaded", "web configuration", "配置文件加载完毕", "warning: The VAD",
                                "connection: NetConnection"})
        EXPECT_FALSE(quiet.output().contains(chatter)) << chatter << " in:\n" << quiet.output().constData();
    EXPECT_TRUE(verbose.output().contains("http: GET")) << verbose.output().constData();
    for (const char *kind : {"room", "play", "publish"})
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return verbose.output().contains(QByteArray(kind) + " connection: NetConnection.Connect.Success"); }, 20000))
            << kind << "\n" << verbose.output().constData();
    EXPECT_FALSE(verbose.output().contains("alice-pass")) << verbose.output().constData();
}
