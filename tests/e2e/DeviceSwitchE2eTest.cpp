// A switch of one of a participant's devices changes only that medium, in every room mode: while
// Alice switches her microphone off and on, and while the presenter bans every microphone and
// lifts the ban, her picture keeps moving on the presenter's and Carol's clients; while she
// switches her camera off and on, her sound keeps arriving there. Nobody's player starts her
// stream again for it. Alice shows in the speaker panel in teaching mode (she has the floor), in
// a cell of the discussion stage, and in a cell of the video wall.
#include "PlaybackSteps.h"
#include "ProcessHarness.h"
#include "UserListRows.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QJsonArray>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

constexpr int kWaitMs = 30000;
// The longest a picture or the sound may pause on another client through a switch of the other
// medium. Her camera sends 15 pictures a second and a quiet machine shows pauses of 50 to 180 ms;
// a player that starts her stream again leaves one of a second or more. The margin is for a
// machine so loaded that the client's interface thread, which takes in the room's records of
// the switch (a room-wide ban brings three), hands the next picture on late.
constexpr double kMaxPauseMs = 500;
// Her stream has settled before the first row: three seconds of pictures.
constexpr int kPicturesSettled = 45;
// How much of her media a row watches after its click: two seconds of pictures, or of sound.
// A player that starts her stream again on the switch's records (they come within a few hundred
// ms of the click) leaves its pause well inside that: the count goes on past the pause.
constexpr int kPicturesWatched = 30;
constexpr int kSoundsWatched = 50;

using e2e::playbackOf;

enum class Medium { Picture, Sound };

struct Row
{
    const char *name;
    const char *who;        // whose window has the switch
    const char *window;
    const char *box;
    Medium watched;         // the medium that must play on
};

// In this order, each row undoing the one before the next: her microphone, the room-wide ban on
// microphones, her camera.
constexpr Row kRows[] = {
    {"microphone-off", "alice", "UISettingWin", "pAudio", Medium::Picture},
    {"microphone-on", "alice", "UISettingWin", "pAudio", Medium::Picture},
    {"no-sound", "teacher", "UIManageRoomWin", "UIUserListItem_BanAllAudio", Medium::Picture},
    {"sound-allowed", "teacher", "UIManageRoomWin", "UIUserListItem_BanAllAudio", Medium::Picture},
    {"camera-off", "alice", "UISettingWin", "pVideo", Medium::Sound},
    {"camera-on", "alice", "UISettingWin", "pVideo", Medium::Sound},
};

} // namespace

class DeviceSwitchE2eTest : public InBothRelays<ProcessHarness>
{
protected:
    // The presenter (English), Alice and Carol (Chinese) in room 1001, started with `rooms`.
    void enterRoom(const QString &rooms = QString())
    {
        ASSERT_TRUE(startServer(rooms));
        const QString room = QStringLiteral("1001");
        startClient(QStringLiteral("teacher"), room, {QStringLiteral("--lang"), QStringLiteral("en_US")});
        startClient(QStringLiteral("alice"), room);
        startClient(QStringLiteral("carol"), room, {QStringLiteral("--lang"), QStringLiteral("zh_CN")});
        for (ClientProcess *c : everyone())
            ASSERT_TRUE(c->waitInRoom()) << c->output().constData();
        for (ClientProcess *c : everyone())
            ASSERT_TRUE(c->waitFor([](const QJsonObject &state) { return accounts(state).size() == 3; }))
                << server().log().constData();
    }

    QList<ClientProcess *> everyone() { return {&client(QStringLiteral("teacher")), &client(QStringLiteral("alice")), &client(QStringLiteral("carol"))}; }
    QList<ClientProcess *> observers() { return {&client(QStringLiteral("teacher")), &client(QStringLiteral("carol"))}; }

    // Alice opens her media settings and the presenter his room settings, with the buttons of
    // the room's mode (the wall's panel has its own).
    void openSwitches(bool wall)
    {
        ASSERT_TRUE(client(QStringLiteral("alice")).click(QStringLiteral("UIRight"), 0, wall ? QStringLiteral("boxVSettings") : QStringLiteral("boxSettings")));
        ASSERT_TRUE(client(QStringLiteral("teacher")).click(QStringLiteral("UIRight"), 0, wall ? QStringLiteral("boxVRoomSettings") : QStringLiteral("boxRoomSettings")));
        ASSERT_TRUE(client(QStringLiteral("alice")).checked(QStringLiteral("UISettingWin"), QStringLiteral("pAudio")).has_value());
        ASSERT_TRUE(client(QStringLiteral("teacher")).checked(QStringLiteral("UIManageRoomWin"), QStringLiteral("UIUserListItem_BanAllAudio")).has_value());
    }

    // Every row on Alice's view in `host` on both observers; `mode` names the pictures.
    void runRows(const QString &host, const QString &mode)
    {
        const QString her = QStringLiteral("alice");
        // Her stream has settled on both before the first switch: three seconds of pictures
        // without a pause.
        ASSERT_TRUE(e2e::playsSteadily(observers(), her, host, kPicturesSettled, kMaxPauseMs, 60000))
            << "her picture never played steadily\n" << server().log().constData();
        for (const Row &row : kRows) {
            SCOPED_TRACE(row.name);
            ClientProcess &switcher = client(QString::fromLatin1(row.who));
            const QString window = QString::fromLatin1(row.window);
            const QString box = QString::fromLatin1(row.box);
            const std::optional<bool> before = switcher.checked(window, box);
            ASSERT_TRUE(before.has_value());
            for (ClientProcess *c : observers())
                ASSERT_TRUE(e2e::watchFromNow(*c, her, host, kWaitMs)) << server().log().constData();
            ASSERT_TRUE(switcher.click(window, 0, box));
            ASSERT_TRUE(testsupport::waitUntil([&] { return switcher.checked(window, box) == !*before; }, kWaitMs));

            const bool pictures = row.watched == Medium::Picture;
            const QString counted = pictures ? QStringLiteral("pictures") : QStringLiteral("sounds");
            const int watched = pictures ? kPicturesWatched : kSoundsWatched;
            const QString pause = pictures ? QStringLiteral("pictureGapMs") : QStringLiteral("soundGapMs");
            for (ClientProcess *c : observers()) {
                const QString account = c->state().value(QStringLiteral("account")).toString();
                std::optional<QJsonObject> played;
                EXPECT_TRUE(testsupport::waitUntil([&] {
                    played = playbackOf(*c, her, host);
                    return played && played->value(counted).toInt() >= watched;
                }, kWaitMs)) << qPrintable(account) << ": her " << qPrintable(counted) << " stopped";
                if (!played)
                    continue;
                std::printf("%s %s on %s: longest pause of her %s %.0f ms (of her %s %.0f ms), restarted %d\n",
                            qPrintable(mode), row.name, qPrintable(account), qPrintable(counted),
                            played->value(pause).toDouble(), pictures ? "sound" : "pictures",
                            played->value(pictures ? QStringLiteral("soundGapMs") : QStringLiteral("pictureGapMs")).toDouble(),
                            int(played->value(QStringLiteral("restarted")).toBool()));
                EXPECT_LE(played->value(pause).toDouble(), kMaxPauseMs) << qPrintable(account);
                EXPECT_FALSE(played->value(QStringLiteral("restarted")).toBool()) << qPrintable(account);
            }
            for (const auto &[account, language] : {std::pair{"teacher", "en"}, std::pair{"carol", "zh"}})
                client(QString::fromLatin1(account))
                    .grab(host, host == QLatin1String("UIVideo") ? 1 : 0)
                    .save(testsupport::picturesDir() + QStringLiteral("/DeviceSwitch-%1-%2-%3.png")
                                                           .arg(mode, QLatin1String(row.name), QLatin1String(language)));
        }
    }
};

INSTANTIATE_IN_BOTH_RELAYS(DeviceSwitchE2eTest);

TEST_P(DeviceSwitchE2eTest, InTeachingModeHerSpeakerPictureAndSoundPlayOnThroughEverySwitch)
{
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    // Alice raises her hand and the presenter gives her the floor from his user list.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIUserList"), 0, QStringLiteral("listDown")));
    ASSERT_TRUE(client(QStringLiteral("alice")).click(QStringLiteral("UIRight"), 0, QStringLiteral("boxHand1")));
    ASSERT_TRUE(e2e::clickRowIcon(teacher, QStringLiteral("Alice"), "handIcon")) << server().log().constData();
    for (ClientProcess *c : observers())
        ASSERT_TRUE(testsupport::waitUntil([&] { return showsTestPattern(c->grab(QStringLiteral("UIVideo"), 1)); }, kWaitMs))
            << server().log().constData();
    ASSERT_NO_FATAL_FAILURE(openSwitches(false));
    runRows(QStringLiteral("UIVideo"), QStringLiteral("teaching"));
}

TEST_P(DeviceSwitchE2eTest, OnTheDiscussionStageHerPictureAndSoundPlayOnThroughEverySwitch)
{
    const QString rooms = discussionRoomsFile();
    ASSERT_FALSE(rooms.isEmpty());
    ASSERT_NO_FATAL_FAILURE(enterRoom(rooms));
    ASSERT_TRUE(putOnStage(client(QStringLiteral("teacher")), QStringLiteral("11")));      // Alice
    ASSERT_NO_FATAL_FAILURE(openSwitches(false));
    runRows(QStringLiteral("UIVideoListItem"), QStringLiteral("stage"));
}

TEST_P(DeviceSwitchE2eTest, OnTheWallHerPictureAndSoundPlayOnThroughEverySwitch)
{
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    ASSERT_TRUE(putOnWall(client(QStringLiteral("teacher")), everyone(), QStringLiteral("vl4Box"), QStringLiteral("11")));
    ASSERT_NO_FATAL_FAILURE(openSwitches(true));
    runRows(QStringLiteral("UIVideoListItem"), QStringLiteral("wall"));
}
