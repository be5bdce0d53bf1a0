// A participant's camera goes off and comes back (her own switch, or the presenter's "No videos"
// and its lift) before somebody else enters: the late arrival sees her live picture at once,
// wherever she shows: in the speaker place of teaching mode, in a cell of the discussion stage,
// in a cell of the video wall. On the stage she is also put in while her camera is off and turns
// it on afterwards: the cell the server hands a late arrival is from before.
#include "PlaybackSteps.h"
#include "ProcessHarness.h"
#include "UserListRows.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QJsonArray>

#include <cstdio>
#include <optional>

namespace late_arrival {

constexpr int kWaitMs = 30000;
// From the late arrival's room view to her moving picture there: the view's start delay (one
// second), then her newest key frame and the pictures after it, which the server hands a late
// player at once. A player that waits for her next key frame needs a second more; one that
// never gets a picture shows the camera-off picture for good.
constexpr qint64 kLiveWithinMs = 4000;

enum class Place { Speaker, Stage, Wall };

struct Switch
{
    const char *name;
    const char *who;        // whose window has the switch
    const char *window;
    const char *box;
};

constexpr Switch kSwitches[] = {
    {"own-camera", "alice", "UISettingWin", "pVideo"},
    {"no-videos", "teacher", "UIManageRoomWin", "UIUserListItem_BanAllVideo"},
};

struct PlaceRow
{
    const char *name;
    Place place;
    const char *host;       // the widget that shows her
    bool putInWhileOff;     // her camera is off while she is put in her place, on after
};

constexpr PlaceRow kPlaces[] = {
    {"speaker", Place::Speaker, "UIVideo", false},
    {"stage", Place::Stage, "UIVideoListItem", true},
    {"wall", Place::Wall, "UIVideoListItem", false},
};

// How many pictures the client's view of `account` in `host` showed since the last
// watchPlayback; none while the client has no such view.
std::optional<int> picturesOf(ClientProcess &client, const QString &account, const QString &host)
{
    const std::optional<QJsonObject> played = e2e::playbackOf(client, account, host);
    if (!played)
        return std::nullopt;
    return played->value(QStringLiteral("pictures")).toInt();
}

// The index among the client's `host` widgets of the one that shows `account`.
int hostIndex(ClientProcess &client, const QString &account, Place place)
{
    if (place == Place::Speaker)
        return 1;       // the presenter's panel is the first
    const QJsonArray cells = client.state().value(QStringLiteral("cells")).toArray();
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (cells.at(i).toString() == account)
            return int(i);
    return -1;
}

// Whether the client's view of `account` comes to show her moving picture: new pictures on its
// surface and her test pattern in a grab of its host. Sets `ms` to when (from `since`).
bool showsHerLive(ClientProcess &client, const QString &account, const PlaceRow &row, const QElapsedTimer &since,
                  qint64 *ms)
{
    const QString host = QString::fromLatin1(row.host);
    return testsupport::waitUntil([&] {
        if (!picturesOf(client, account, host))
            e2e::watchPlayback(client);
        const std::optional<int> pictures = picturesOf(client, account, host);
        if (!pictures || *pictures < 3)
            return false;
        const int index = hostIndex(client, account, row.place);
        if (index < 0 || !e2e::showsTestPattern(client.grab(host, index)))
            return false;
        *ms = since.elapsed();
        return true;
    }, kWaitMs);
}

class LateArrivalE2eTest : public InBothRelays<ProcessHarness>
{
protected:
    // The presenter and Alice in room 1001, Alice shown in `row`'s place, her media settings and
    // his room settings open; her stream has settled (it is published again a few seconds after
    // an entry: a late arrival would see that, not the switch).
    void showAlice(const PlaceRow &row)
    {
        ASSERT_TRUE(startServer(row.place == Place::Stage ? discussionRoomsFile() : QString()));
        ClientProcess &teacher = startClient(QStringLiteral("teacher"), QStringLiteral("1001"), {QStringLiteral("--lang"), QStringLiteral("en_US")});
        ClientProcess &alice = startClient(QStringLiteral("alice"));
        for (ClientProcess *c : {&teacher, &alice})
            ASSERT_TRUE(c->waitInRoom()) << c->output().constData();
        ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 2; }))
            << server().log().constData();
        const bool wall = row.place == Place::Wall;
        const auto openSettings = [&] {
            ASSERT_TRUE(alice.click(QStringLiteral("UIRight"), 0, wall ? QStringLiteral("boxVSettings") : QStringLiteral("boxSettings")));
        };
        if (row.putInWhileOff) {
            ASSERT_NO_FATAL_FAILURE(openSettings());
            ASSERT_NO_FATAL_FAILURE(flip(alice, QStringLiteral("UISettingWin"), QStringLiteral("pVideo")));
        }
        switch (row.place) {
        case Place::Speaker:
            // Alice raises her hand and the presenter gives her the floor from his user list.
            ASSERT_TRUE(teacher.click(QStringLiteral("UIUserList"), 0, QStringLiteral("listDown")));
            ASSERT_TRUE(alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxHand1")));
            ASSERT_TRUE(e2e::clickRowIcon(teacher, QStringLiteral("Alice"), "handIcon")) << server().log().constData();
            break;
        case Place::Stage:
            ASSERT_TRUE(putOnStage(teacher, QStringLiteral("11")));
            break;
        case Place::Wall:
            ASSERT_TRUE(putOnWall(teacher, {&teacher, &alice}, QStringLiteral("vl4Box"), QStringLiteral("11")));
            break;
        }
        if (row.putInWhileOff) {
            ASSERT_NO_FATAL_FAILURE(flip(alice, QStringLiteral("UISettingWin"), QStringLiteral("pVideo")));
        } else {
            ASSERT_NO_FATAL_FAILURE(openSettings());
        }
        ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, wall ? QStringLiteral("boxVRoomSettings") : QStringLiteral("boxRoomSettings")));
        ASSERT_NO_FATAL_FAILURE(settle(row));
    }

    // Clicks the box and waits until it shows the other state.
    static void flip(ClientProcess &client, const QString &window, const QString &box)
    {
        const std::optional<bool> before = client.checked(window, box);
        ASSERT_TRUE(before.has_value()) << qPrintable(box);
        ASSERT_TRUE(client.click(window, 0, box));
        ASSERT_TRUE(testsupport::waitUntil([&] { return client.checked(window, box) == !*before; }, kWaitMs));
    }

    // Her picture plays on the presenter's client for three seconds without a restart.
    void settle(const PlaceRow &row)
    {
        ASSERT_TRUE(e2e::playsSteadily({&client(QStringLiteral("teacher"))}, QStringLiteral("alice"), QString::fromLatin1(row.host),
                                       45, std::nullopt, 60000))
            << "her picture never played steadily on the presenter's client\n" << server().log().constData();
    }

    // Carol enters and must see Alice live at once; `what` names the case.
    void lateArrivalSeesHer(const PlaceRow &row, const QString &what)
    {
        const QString her = QStringLiteral("alice");
        ClientProcess &teacher = client(QStringLiteral("teacher"));
        ClientProcess &carol = startClient(QStringLiteral("carol"), QStringLiteral("1001"), {QStringLiteral("--lang"), QStringLiteral("zh_CN")});
        ASSERT_TRUE(carol.waitInRoom()) << carol.output().constData();
        QElapsedTimer since;
        since.start();
        qint64 ms = -1;
        const bool live = showsHerLive(carol, her, row, since, &ms);
        carol.grab(QString::fromLatin1(row.host), std::max(0, hostIndex(carol, her, row.place)))
            .save(testsupport::picturesDir() + QStringLiteral("/LateArrival-%1-%2-zh.png").arg(QLatin1String(row.name), what));
        std::printf("%s, %s: her live picture on the late arrival %lld ms after its room view\n", row.name,
                    qPrintable(what), static_cast<long long>(ms));
        EXPECT_TRUE(live) << qPrintable(what) << ": the late arrival never showed her picture\n" << server().log().constData();
        EXPECT_LE(ms, kLiveWithinMs) << qPrintable(what);
        EXPECT_TRUE(showsHerLive(teacher, her, row, since, &ms)) << qPrintable(what) << "\n" << server().log().constData();
        carol.close();
        ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 2; }))
            << server().log().constData();
    }
};

INSTANTIATE_IN_BOTH_RELAYS(LateArrivalE2eTest);

TEST_P(LateArrivalE2eTest, SeesHerLivePictureAfterHerCameraWentOffAndOn)
{
    for (const PlaceRow &row : kPlaces) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(showAlice(row));
        if (row.putInWhileOff) {
            ASSERT_NO_FATAL_FAILURE(lateArrivalSeesHer(row, QStringLiteral("put-in-while-off")));
        }
        for (const Switch &each : kSwitches) {
            SCOPED_TRACE(each.name);
            ClientProcess &switcher = client(QString::fromLatin1(each.who));
            for (int click = 0; click < 2; ++click)
                ASSERT_NO_FATAL_FAILURE(flip(switcher, QString::fromLatin1(each.window), QString::fromLatin1(each.box)));
            ASSERT_NO_FATAL_FAILURE(lateArrivalSeesHer(row, QString::fromLatin1(each.name)));
        }
        for (const char *account : {"teacher", "alice"})
            client(QString::fromLatin1(account)).close();
        server().kill();
    }
}

} // namespace late_arrival
