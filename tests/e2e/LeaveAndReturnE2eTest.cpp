// A participant in a cell of the discussion stage or of the video wall leaves the room and comes
// back. The presenter has put Alice and Carol into cells; Bob watches. When Alice's program ends,
// her cell empties on every other client at once. When she starts it again, nobody's stage or
// wall shows her (her own neither) and the presenter's picker, left open all along, lists her
// unticked; he ticks her, and the presenter, Bob and Carol see and hear her live in her cell.
// A lost connection on the stage is the same: she comes back by herself, in no cell.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <optional>

class LeaveAndReturnHarness : public ProcessHarness
{
protected:
    // How long a client may take to show a change.
    static constexpr int kLeaveWaitMs = 30000;
    // How much of her media the others must get once she is back: two seconds of pictures (her
    // camera sends 15 a second) and of sound.
    static constexpr int kPicturesSeen = 30;
    static constexpr int kSoundsHeard = 50;

    struct Side
    {
        const char *name;
        const char *picker;         // the presenter's picker window and its rows' prefix
        const char *rowPrefix;
        const char *invite;         // the right-hand panel's button that opens it
        const char *wallLayout;     // the wall's layout the presenter picks first (none: the room's stage)
    };
    static constexpr Side kStage{"stage", "UIUserListWin", "userWinItem_", "daButton", nullptr};
    static constexpr Side kWall{"wall", "UIUsersListWin", "usersWinItem_", "boxInvite", "vl4Box"};

    static bool showsIn(const QJsonObject &state, const QString &account)
    {
        return state.value(QStringLiteral("cells")).toArray().contains(account);
    }

    // What the client's view of `account` in a cell played since the last watchPlayback.
    static std::optional<QJsonObject> cellPlayback(ClientProcess &client, const QString &account)
    {
        const QJsonObject answer = client.request(QJsonObject{{QStringLiteral("op"), QStringLiteral("playback")}});
        for (const QJsonValue &view : answer.value(QStringLiteral("views")).toArray()) {
            const QJsonObject entry = view.toObject();
            if (entry.value(QStringLiteral("account")).toString() == account
                && entry.value(QStringLiteral("host")).toString() == QLatin1String("UIVideoListItem"))
                return entry;
        }
        return std::nullopt;
    }

    QList<ClientProcess *> everyone()
    {
        return {&client(QStringLiteral("teacher")), &client(QStringLiteral("alice")), &client(QStringLiteral("bob")),
                &client(QStringLiteral("carol"))};
    }
    QList<ClientProcess *> others()
    {
        return {&client(QStringLiteral("teacher")), &client(QStringLiteral("bob")), &client(QStringLiteral("carol"))};
    }
    ClientProcess &teacher() { return client(QStringLiteral("teacher")); }

    void enterRoom(const QString &rooms)
    {
        ASSERT_TRUE(startServer(rooms));
        startClient(QStringLiteral("teacher"), QStringLiteral("1001"), {QStringLiteral("--lang"), QStringLiteral("en_US")});
        startClient(QStringLiteral("alice"));
        startClient(QStringLiteral("bob"));
        startClient(QStringLiteral("carol"), QStringLiteral("1001"), {QStringLiteral("--lang"), QStringLiteral("zh_CN")});
        for (ClientProcess *c : everyone())
            ASSERT_TRUE(c->waitInRoom()) << c->output().constData();
        waitUntilAllListed();
    }
    void waitUntilAllListed()
    {
        for (ClientProcess *c : everyone())
            ASSERT_TRUE(c->waitFor([](const QJsonObject &state) { return accounts(state).size() == 4; }))
                << server().log().constData();
    }

    // The presenter ticks the participant's row in his open picker.
    ::testing::AssertionResult tick(const Side &side, const QString &userId)
    {
        const QString row = QString::fromLatin1(side.rowPrefix) + userId + QStringLiteral("/cbID");
        return teacher().clickOnceReachable(QString::fromLatin1(side.picker), 0, row);
    }

    void savePictures(const Side &side, const QString &step)
    {
        for (const auto &[account, language] : {std::pair{"teacher", "en"}, std::pair{"carol", "zh"}})
            client(QString::fromLatin1(account))
                .grab()
                .save(testsupport::picturesDir()
                      + QStringLiteral("/LeaveAndReturn-%1-%2-%3.png").arg(QLatin1String(side.name), step, QLatin1String(language)));
    }

    // How she leaves and comes back: her program ends and she starts it again, or she loses
    // every connection at once and her program comes back by itself.
    enum class Departure { ProgramEnds, ConnectionLost };

    void run(const Side &side, Departure departure = Departure::ProgramEnds)
    {
        const QString her = QStringLiteral("alice");
        const QString picker = QString::fromLatin1(side.picker);
        const QString herRow = QString::fromLatin1(side.rowPrefix) + QStringLiteral("11");
        // Alice and Carol in cells, on every client; the picker stays open from here on.
        if (side.wallLayout) {
            ASSERT_TRUE(teacher().click(QStringLiteral("UIRight"), 0, QStringLiteral("vmBox")));
            ASSERT_TRUE(teacher().clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, QString::fromLatin1(side.wallLayout)));
            for (ClientProcess *c : everyone())
                ASSERT_TRUE(c->waitFor([](const QJsonObject &state) { return state.value(QStringLiteral("roomMode")).toInt() == 2; }))
                    << server().log().constData();
        }
        ASSERT_TRUE(teacher().click(QStringLiteral("UIRight"), 0, QString::fromLatin1(side.invite)));
        ASSERT_TRUE(tick(side, QStringLiteral("11")));
        ASSERT_TRUE(tick(side, QStringLiteral("13")));
        for (ClientProcess *c : everyone())
            ASSERT_TRUE(c->waitFor([&](const QJsonObject &state) { return showsIn(state, her) && showsIn(state, QStringLiteral("carol")); }))
                << server().log().constData();

        // She leaves: her cell empties everywhere, and her row leaves the open picker.
        QElapsedTimer clock;
        clock.start();
        if (departure == Departure::ProgramEnds)
            client(her).close();
        else
            ASSERT_GT(server().dropConnections(her), 0);
        for (ClientProcess *c : others()) {
            ASSERT_TRUE(c->waitFor([&](const QJsonObject &state) { return !showsIn(state, her) && accounts(state).size() == 3; }))
                << server().log().constData();
            std::printf("%s: her cell empty on %s %lld ms after she left\n", side.name,
                        qPrintable(c->state().value(QStringLiteral("account")).toString()), clock.elapsed());
        }
        EXPECT_TRUE(showsIn(client(QStringLiteral("bob")).state(), QStringLiteral("carol")));
        EXPECT_FALSE(teacher().shows(picker, herRow));
        const QString how = departure == Departure::ProgramEnds ? QString() : QStringLiteral("-lostConnection");
        savePictures(side, QStringLiteral("left") + how);

        // She comes back: in no cell anywhere, her own window included, and listed unticked.
        if (departure == Departure::ProgramEnds)
            startClient(her);
        ASSERT_TRUE(client(her).waitInRoom()) << client(her).output().constData();
        waitUntilAllListed();
        ASSERT_TRUE(teacher().waitFor([&](const QJsonObject &) { return teacher().shows(picker, herRow); }))
            << "the open picker never listed her again";
        EXPECT_EQ(teacher().checked(picker, herRow + QStringLiteral("/cbID")), std::optional<bool>(false));
        for (ClientProcess *c : everyone())
            EXPECT_TRUE(c->waitFor([&](const QJsonObject &state) {
                return !showsIn(state, her) && showsIn(state, QStringLiteral("carol"));
            }, 10000)) << qPrintable(c->state().value(QStringLiteral("account")).toString());

        // Ticked again, she is in a cell on every client, her picture moving and her sound
        // coming on the others.
        ASSERT_TRUE(tick(side, QStringLiteral("11")));
        for (ClientProcess *c : everyone())
            ASSERT_TRUE(c->waitFor([&](const QJsonObject &state) { return showsIn(state, her); })) << server().log().constData();
        for (ClientProcess *c : others()) {
            const QString account = c->state().value(QStringLiteral("account")).toString();
            // Her stream may start once more when she publishes it (the room's play-video
            // type asks for that), so the watch starts again after a restart: what counts is
            // that her pictures and her sound then come steadily.
            std::optional<QJsonObject> played;
            const bool live = testsupport::waitUntil([&] {
                if (!played || played->value(QStringLiteral("restarted")).toBool())
                    c->request(QJsonObject{{QStringLiteral("op"), QStringLiteral("watchPlayback")}});
                played = cellPlayback(*c, her);
                return played && !played->value(QStringLiteral("restarted")).toBool()
                       && played->value(QStringLiteral("pictures")).toInt() >= kPicturesSeen
                       && played->value(QStringLiteral("sounds")).toInt() >= kSoundsHeard;
            }, kLeaveWaitMs);
            EXPECT_TRUE(live) << qPrintable(account) << ": her cell did not play her live "
                              << (played ? QJsonDocument(*played).toJson().constData() : "(no view)");
        }
        EXPECT_EQ(teacher().checked(picker, herRow + QStringLiteral("/cbID")), std::optional<bool>(true));
        savePictures(side, QStringLiteral("back") + how);
    }
};

// The way the presenter puts her into a cell goes through the server's relay of management
// events: both ways. Her lost connection is the server's own business: one way.
class LeaveAndReturnE2eTest : public InBothRelays<LeaveAndReturnHarness>
{
};
INSTANTIATE_IN_BOTH_RELAYS(LeaveAndReturnE2eTest);
using LeaveAfterLostConnectionE2eTest = LeaveAndReturnHarness;

TEST_P(LeaveAndReturnE2eTest, OnTheStage)
{
    const QString rooms = discussionRoomsFile();
    ASSERT_FALSE(rooms.isEmpty());
    ASSERT_NO_FATAL_FAILURE(enterRoom(rooms));
    run(kStage);
}

TEST_F(LeaveAfterLostConnectionE2eTest, OnTheStage)
{
    reconnectDivisor = kQuickReconnection;
    const QString rooms = discussionRoomsFile();
    ASSERT_FALSE(rooms.isEmpty());
    ASSERT_NO_FATAL_FAILURE(enterRoom(rooms));
    run(kStage, Departure::ConnectionLost);
}

TEST_P(LeaveAndReturnE2eTest, OnTheWall)
{
    ASSERT_NO_FATAL_FAILURE(enterRoom(QString()));
    run(kWall);
}
