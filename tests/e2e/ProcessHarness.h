#pragma once

// End-to-end tests with real processes: the development server and classroom clients, each a
// program of its own, talking over loopback as on a user's desktop.
//
// How to use it:
//   class MyTest : public ProcessHarness {};
//   TEST_F(MyTest, Something) {
//       ASSERT_TRUE(startServer());                       // free ports, configuration written
//       ClientProcess &teacher = startClient(QStringLiteral("teacher"));   // enters room 1001
//       ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
//       ClientProcess &alice = startClient(QStringLiteral("alice"));
//       ASSERT_TRUE(alice.waitFor([](const QJsonObject &s) { return s["users"].toArray().size() == 2; }));
//       alice.typeChat(QStringLiteral("hello"));          // keys into the chat input, then Return
//       ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("vmBox")));  // as a user's click:
//                                                          // refused (with the reason) where no user could
//       teacher.chatTexts(); teacher.users(); teacher.grab(QStringLiteral("VideoView"));
//       server().kill(); ASSERT_TRUE(server().start());    // same ports again
//       alice.close();                                    // SIGTERM; kill() for SIGKILL
//   }
// Every client has its own profile folders (home, temporary, runtime, configuration, data) under
// the test's temporary folder, offscreen on a 1280 by 800 screen, with the synthetic camera and microphone, and enters
// by a link on standard input as the demo does. Wait with `waitFor` (it polls the client's
// test socket with a time-out); never sleep. The clients must be built with CLASSROOM_TEST_HOOK
// (the default preset does); without it the tests skip.
#include "ClientProcess.h"
#include "DevServerProcess.h"
#include "ManagementRelay.h"
#include "TestPattern.h"
#include "support/Pictures.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <memory>

class ProcessHarness : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifndef CLASSROOM_TEST_HOOK
        GTEST_SKIP() << "the client is built without its test socket (CLASSROOM_TEST_HOOK)";
#endif
        ASSERT_TRUE(m_folder.isValid());
    }

    void TearDown() override
    {
        m_clients.clear();
        if (m_server)
            m_server->kill();
    }

    // Starts the server (or starts it again on the same ports after `server().kill()`), with the
    // rooms and accounts of `roomsFile` when one is named (else the shipped ones).
    bool startServer(const QString &roomsFile = QString())
    {
        if (!m_server)
            m_server = std::make_unique<DevServerProcess>(QDir(m_folder.path()).filePath(QStringLiteral("server")));
        m_server->setRoomsFile(roomsFile);
        m_server->setRelayAsSent(relay == ManagementRelay::AsSent);
        m_server->setLiveness(pingAfterMs, pingTimeoutMs);
        return m_server->start();
    }
    DevServerProcess &server() { return *m_server; }

    // A client of `account` (a demo account; password "<account>-pass") entering `room`, on a
    // screen of that size. A second start of the same account uses the same profile, as the demo
    // does.
    ClientProcess &startClient(const QString &account, const QString &room = QStringLiteral("1001"),
                               const QStringList &arguments = {}, QSize screen = ClientProcess::kUserScreen)
    {
        const QString link = QStringLiteral("classroom://enter?roomID=%1&account=%2&password=%2-pass").arg(room, account);
        return startClientWithLink(account, link, arguments, QProcessEnvironment(), screen);
    }
    // A client in the profile of `account` opened by `link` (empty: no link, so the login view
    // decides), with `extra` in its environment. A client of that profile still in the harness
    // is ended first.
    // `screen` is the size of the screen it runs on.
    ClientProcess &startClientWithLink(const QString &account, const QString &link, const QStringList &arguments = {},
                                       const QProcessEnvironment &extra = QProcessEnvironment(),
                                       QSize screen = ClientProcess::kUserScreen)
    {
        m_clients.erase(account);
        auto client = std::make_unique<ClientProcess>(QDir(m_folder.path()).filePath(QStringLiteral("profiles/") + account),
                                                      m_server->clientAssets());
        client->setScreen(screen);
        QProcessEnvironment environment = extra;
        if (reconnectDivisor > 1)
            environment.insert(QStringLiteral("CLASSROOM_TEST_RECONNECT_DIVISOR"), QString::number(reconnectDivisor));
        EXPECT_TRUE(client->start(link, arguments, environment)) << qPrintable(account) << ": " << client->output().constData();
        ClientProcess &started = *client;
        m_clients[account] = std::move(client);
        return started;
    }
    // The test's own temporary folder (profiles, server, anything else of the test).
    QString folder() const { return m_folder.path(); }

    // A rooms file for `startServer`: the shipped rooms and accounts, with `fields` set on room
    // `roomId` (its mode and layout at the start, say); empty when it could not be written.
    QString roomsFileWith(const QString &roomId, const QJsonObject &fields) const
    {
        QFile shipped(testsupport::assetsDir() + QStringLiteral("/devserver.json"));
        if (!shipped.open(QIODevice::ReadOnly))
            return {};
        QJsonObject data = QJsonDocument::fromJson(shipped.readAll()).object();
        QJsonArray rooms = data.value(QStringLiteral("rooms")).toArray();
        for (qsizetype i = 0; i < rooms.size(); ++i) {
            QJsonObject room = rooms.at(i).toObject();
            if (room.value(QStringLiteral("id")).toString() != roomId)
                continue;
            for (auto field = fields.begin(); field != fields.end(); ++field)
                room.insert(field.key(), field.value());
            rooms.replace(i, room);
        }
        data.insert(QStringLiteral("rooms"), rooms);
        const QString path = folder() + QStringLiteral("/rooms.json");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(data).toJson()) < 0)
            return {};
        return path;
    }

    // The shipped rooms with room 1001 in discussion mode, its stage of four cells on show.
    QString discussionRoomsFile() const
    {
        return roomsFileWith(QStringLiteral("1001"), {{QStringLiteral("discussFlag"), 1},
                                                      {QStringLiteral("roomMode"), 1},
                                                      {QStringLiteral("roomLayout"), QStringLiteral("4")}});
    }

    // The presenter puts the participant of `userId` on the stage from his stage picker.
    static ::testing::AssertionResult putOnStage(ClientProcess &presenter, const QString &userId)
    {
        if (!presenter.click(QStringLiteral("UIRight"), 0, QStringLiteral("daButton")))
            return ::testing::AssertionFailure() << "no stage picker";
        const QString row = QStringLiteral("userWinItem_%1/cbID").arg(userId);
        if (!presenter.waitFor([&](const QJsonObject &) { return bool(presenter.click(QStringLiteral("UIUserListWin"), 0, row)); }))
            return ::testing::AssertionFailure() << "the stage picker never listed " << qPrintable(userId);
        return presenter.click(QStringLiteral("UIUserListWin"), 0, QStringLiteral("closeBox"))
                   ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the stage picker stayed open";
    }

    // The presenter shows the wall of the layout menu's `layoutBox` ("vl4Box": four cells) from
    // his panel's mode menu, waits until every one of `clients` shows it, and puts the
    // participant of `userId` on it from the wall's picker.
    ::testing::AssertionResult putOnWall(ClientProcess &presenter, const QList<ClientProcess *> &clients,
                                         const QString &layoutBox, const QString &userId)
    {
        if (!presenter.click(QStringLiteral("UIRight"), 0, QStringLiteral("vmBox"))
            || !presenter.clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, layoutBox))
            return ::testing::AssertionFailure() << "no wall layout menu";
        for (ClientProcess *c : clients)
            if (!c->waitFor([](const QJsonObject &state) { return state.value(QStringLiteral("roomMode")).toInt() == 2; }))
                return ::testing::AssertionFailure() << "no wall on " << qPrintable(c->state().value(QStringLiteral("account")).toString())
                                                     << "\n" << server().log().constData();
        if (!presenter.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxInvite")))
            return ::testing::AssertionFailure() << "no wall picker";
        const QString row = QStringLiteral("usersWinItem_%1/cbID").arg(userId);
        if (!presenter.waitFor([&](const QJsonObject &) { return bool(presenter.click(QStringLiteral("UIUsersListWin"), 0, row)); }))
            return ::testing::AssertionFailure() << "the wall picker never listed " << qPrintable(userId);
        return presenter.click(QStringLiteral("UIUsersListWin"), 0, QStringLiteral("closeBox"))
                   ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the wall picker stayed open";
    }

    // The server, then the presenter ("teacher") and the participant "alice", each waited for in
    // room 1001; `client` finds them.
    ::testing::AssertionResult startTeacherAndAlice()
    {
        if (!startServer())
            return ::testing::AssertionFailure() << "the server did not start";
        for (const QString &account : {QStringLiteral("teacher"), QStringLiteral("alice")}) {
            ClientProcess &started = startClient(account);
            if (!started.waitInRoom())
                return ::testing::AssertionFailure() << qPrintable(account) << " did not enter: " << started.output().constData();
        }
        return ::testing::AssertionSuccess();
    }
    ClientProcess &client(const QString &account) { return *m_clients.at(account); }

    static QStringList accounts(const QJsonObject &state)
    {
        QStringList listed;
        for (const QJsonValue &account : state.value(QStringLiteral("users")).toArray())
            listed << account.toString();
        return listed;
    }
    // Whether the state's user list holds exactly these accounts, in any order.
    static bool listsExactly(const QJsonObject &state, QStringList expected)
    {
        QStringList listed = accounts(state);
        listed.sort();
        expected.sort();
        return listed == expected;
    }
    // Waits until every one of `clients` lists exactly these accounts.
    static bool eachListsExactly(const QList<ClientProcess *> &clients, const QStringList &expected)
    {
        for (ClientProcess *each : clients)
            if (!each->waitFor([&](const QJsonObject &state) { return listsExactly(state, expected); }))
                return false;
        return true;
    }
    // Whether a line of the state's chat contains `text`.
    static bool hasLine(const QJsonObject &state, const QString &text)
    {
        for (const QJsonValue &line : state.value(QStringLiteral("chat")).toArray())
            if (line.toObject().value(QStringLiteral("text")).toString().contains(text))
                return true;
        return false;
    }

    static bool showsTestPattern(const QImage &picture) { return e2e::showsTestPattern(picture); }

    // Polls grabs of the client's presenter area (the right panel's first video panel) until it
    // shows the test pattern or not, as asked, and with `moving` until the pattern's square also
    // moves between two grabs (a picture frozen by a lost stream does not); a failure keeps the
    // last grab in the pictures.
    static ::testing::AssertionResult presenterAreaShowsPattern(ClientProcess &client, bool shown,
                                                                int timeoutMs = 30000, bool moving = false)
    {
        QImage last;
        QImage previous;
        if (testsupport::waitUntil(
                [&] {
                    last = client.grab(QStringLiteral("UIVideo"));
                    if (!client.running() || showsTestPattern(last) != shown)
                        return false;
                    const bool seen = !moving || (!previous.isNull() && last != previous);
                    previous = last;
                    return seen;
                },
                timeoutMs))
            return ::testing::AssertionSuccess();
        const QString name = QStringLiteral("ProcessHarness-failed-presenter-area-%1.png")
                                 .arg(client.state().value(QStringLiteral("account")).toString());
        last.save(testsupport::picturesDir() + QLatin1Char('/') + name);
        return ::testing::AssertionFailure() << "the presenter area " << (shown ? "never showed" : "kept showing")
                                             << (moving ? " the moving" : " the") << " test pattern (last grab: "
                                             << qPrintable(name) << ")";
    }

    // How the server relays management events (InBothRelays sets it).
    ManagementRelay relay = ManagementRelay::Stamped;
    // How soon the server pings a silent client and drops it (0: its own times).
    int pingAfterMs = 0;
    int pingTimeoutMs = 0;
    // What the clients divide their reconnection periods by (0: their own, the chat's 12 s). A
    // test that loses the connections to see what comes back, not how soon, sets
    // kQuickReconnection before it starts its clients (the chat's tick becomes 2 s, the video
    // connections' 1 s): the own periods are ServerRestartE2eTest's subject, and CI would wait
    // through them dozens of times.
    int reconnectDivisor = 0;
    static constexpr int kQuickReconnection = 6;
    static constexpr int kQuickChatTickMs = 12000 / kQuickReconnection;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<DevServerProcess> m_server;
    std::map<QString, std::unique_ptr<ClientProcess>> m_clients;
};
