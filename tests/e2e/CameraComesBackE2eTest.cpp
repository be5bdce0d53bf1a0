// A participant on the stage of discussion mode, seen by the presenter, by another participant
// and by herself: the presenter's "No videos" turns her cell to the camera-off picture on every
// client and its lift brings her picture back; so do her own camera switch off and on. "Her
// picture" is her cell's live video with newly decoded pictures, not a kept last one: until the
// first picture of her stream that comes back, her cell shows none from before the switch-off.
// A lift of "No videos" while she is away brings her camera back on her return as well.
#include "ProcessHarness.h"
#include "TestPattern.h"

#include "support/Pictures.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <optional>

namespace {

// How long a camera that comes back may take to show on a client: the stream starts again on
// the room's notice, a second after it, with the newest key frame the server keeps (about 1.1 s
// from the click on a quiet machine).
constexpr int kComesBackMs = 15000;

struct CellPicture
{
    bool live = false;      // the live video, not the camera-off picture
    int pictures = 0;       // decoded pictures its surface has shown
    int index = 0;          // among the shown cells
};

// What the client's stage cell of that account shows; none while no cell shows the account.
std::optional<CellPicture> cellOf(const QJsonObject &state, const QString &account)
{
    const QJsonArray cells = state.value(QStringLiteral("cells")).toArray();
    const QJsonArray video = state.value(QStringLiteral("cellVideo")).toArray();
    for (qsizetype i = 0; i < cells.size() && i < video.size(); ++i) {
        if (cells.at(i).toString() != account)
            continue;
        const QJsonObject shown = video.at(i).toObject();
        return CellPicture{shown.value(QStringLiteral("live")).toBool(), shown.value(QStringLiteral("pictures")).toInt(), int(i)};
    }
    return std::nullopt;
}

// Whether the client's cell of `account` comes to show the camera-off picture.
bool showsCameraOff(ClientProcess &client, const QString &account)
{
    return client.waitFor([&](const QJsonObject &state) {
        const auto cell = cellOf(state, account);
        return cell && !cell->live;
    }, kComesBackMs);
}

// Whether the client's cell of `account` comes to show its live video with new pictures: at
// least three more after the first look that finds it live.
bool showsNewPictures(ClientProcess &client, const QString &account)
{
    std::optional<int> seen;
    return client.waitFor([&](const QJsonObject &state) {
        const auto cell = cellOf(state, account);
        if (!cell || !cell->live) {
            seen.reset();
            return false;
        }
        if (!seen)
            seen = cell->pictures;
        return cell->pictures >= *seen + 3;
    }, kComesBackMs);
}

// The pictures the cell of `account` has shown on `client` (-1 when no cell shows the account).
int picturesOf(ClientProcess &client, const QString &account)
{
    const auto cell = cellOf(client.state(), account);
    return cell ? cell->pictures : -1;
}

// After the camera of `account` came back, `since` the click: on every client her cell shows
// no picture until the first of her new stream (a grab of her cell taken meanwhile, while it is
// live and its count of pictures stands at `before`, shows no colour bars, which a picture kept
// from before the switch-off would), and that one comes. Prints when it came.
::testing::AssertionResult firstPictureIsNew(const QList<ClientProcess *> &clients, const QList<int> &before,
                                             const QString &account, const QElapsedTimer &since)
{
    QList<qint64> cameMs(clients.size(), -1);
    QStringList oldPicture;
    testsupport::waitUntil([&] {
        for (qsizetype i = 0; i < clients.size(); ++i) {
            ClientProcess &client = *clients[i];
            const auto noNewPicture = [&](const std::optional<CellPicture> &cell) {
                return cell && (cell->pictures == before[i] || cell->pictures == 0);
            };
            const auto cell = cellOf(client.state(), account);
            if (cameMs[i] >= 0 || !cell)
                continue;
            if (!noNewPicture(cell)) {
                cameMs[i] = since.elapsed();
                continue;
            }
            if (!cell->live)
                continue;
            const QImage picture = client.grab(QStringLiteral("UIVideoListItem"), cell->index);
            const auto after = cellOf(client.state(), account);
            if (after && after->live && noNewPicture(after) && e2e::showsTestPattern(picture)) {
                const QString name = client.state().value(QStringLiteral("account")).toString();
                picture.save(testsupport::picturesDir() + QStringLiteral("/CameraComesBack-old-picture-%1.png").arg(name));
                if (!oldPicture.contains(name))
                    oldPicture << name;
            }
        }
        return !cameMs.contains(-1);
    }, kComesBackMs);
    QStringList came;
    for (qsizetype i = 0; i < clients.size(); ++i)
        came << QStringLiteral("%1 %2 ms").arg(clients[i]->state().value(QStringLiteral("account")).toString()).arg(cameMs[i]);
    std::printf("camera back to its first new picture: %s\n", qPrintable(came.join(QStringLiteral(", "))));
    if (!oldPicture.isEmpty())
        return ::testing::AssertionFailure() << "a picture from before the switch-off on " << qPrintable(oldPicture.join(QStringLiteral(", ")));
    if (cameMs.contains(-1))
        return ::testing::AssertionFailure() << "no new picture: " << qPrintable(came.join(QStringLiteral(", ")));
    return ::testing::AssertionSuccess();
}

// Whether the cell of `account` comes to show what `shows` waits for on every client; the
// failure names the clients where it did not.
::testing::AssertionResult onEveryClient(const QList<ClientProcess *> &clients, const QString &account,
                                         bool (*shows)(ClientProcess &, const QString &))
{
    QStringList missed;
    for (ClientProcess *client : clients)
        if (!shows(*client, account))
            missed << client->state().value(QStringLiteral("account")).toString();
    if (missed.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not on " << qPrintable(missed.join(QStringLiteral(", ")));
}

} // namespace

class CameraComesBackE2eTest : public InBothRelays<ProcessHarness>
{
protected:
    // Saves grabs of the presenter's stage or wall (English) and the other participant's
    // (Chinese) as pictures named after `state`.
    void saveStages(const QString &state)
    {
        for (const auto &[account, language] : {std::pair{"teacher", "en"}, std::pair{"carol", "zh"}})
            client(QString::fromLatin1(account))
                .grab(m_area)
                .save(testsupport::picturesDir() + QStringLiteral("/CameraComesBack-%1-%2.png").arg(QLatin1String(language), state));
    }

    // Alice's camera through a box of `window` on `client`: one click turns it off (her cell
    // shows the camera-off picture on every client), the next turns it back on (her picture
    // comes back everywhere, new from its first). Each click waits until the box shows the
    // state it changes.
    void turnOffAndOn(ClientProcess &client, const QString &window, const QString &box, bool tickedIsOff, const QString &name)
    {
        for (const bool off : {true, false}) {
            const bool before = off ? !tickedIsOff : tickedIsOff;
            ASSERT_TRUE(testsupport::waitUntil([&] { return client.checked(window, box) == before; }, 10000))
                << qPrintable(name) << (off ? " off" : " on") << "\n" << server().log().constData();
            QList<int> counts;
            for (ClientProcess *each : m_everyone)
                counts << picturesOf(*each, QStringLiteral("alice"));
            QElapsedTimer since;
            since.start();
            ASSERT_TRUE(client.click(window, 0, box));
            if (!off) {
                EXPECT_TRUE(firstPictureIsNew(m_everyone, counts, QStringLiteral("alice"), since)) << qPrintable(name);
            }
            EXPECT_TRUE(onEveryClient(m_everyone, QStringLiteral("alice"), off ? showsCameraOff : showsNewPictures))
                << qPrintable(name) << (off ? " off" : " on") << "\n" << server().log().constData();
            saveStages(name + (off ? QStringLiteral("-off") : QStringLiteral("-on")));
        }
    }

    // The presenter, Alice and Carol in room 1001 (the presenter in English, Carol in Chinese).
    void enterRoom(const QString &rooms = QString())
    {
        ASSERT_TRUE(startServer(rooms));
        const QString room = QStringLiteral("1001");
        ClientProcess &teacher = startClient(QStringLiteral("teacher"), room, {QStringLiteral("--lang"), QStringLiteral("en_US")});
        ClientProcess &alice = startClient(QStringLiteral("alice"), room);
        ClientProcess &carol = startClient(QStringLiteral("carol"), room, {QStringLiteral("--lang"), QStringLiteral("zh_CN")});
        for (ClientProcess *c : {&teacher, &alice, &carol})
            ASSERT_TRUE(c->waitInRoom()) << c->output().constData();
        ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 3; }))
            << server().log().constData();
    }

    QList<ClientProcess *> m_everyone;
    QString m_area = QStringLiteral("UIVideoLayoutArea");     // the stage, or the wall
};

INSTANTIATE_IN_BOTH_RELAYS(CameraComesBackE2eTest);

TEST_P(CameraComesBackE2eTest, AParticipantsCameraStopsAndComesBackInHerCellOnEveryClient)
{
    const QString rooms = discussionRoomsFile();
    ASSERT_FALSE(rooms.isEmpty());
    ASSERT_NO_FATAL_FAILURE(enterRoom(rooms));
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ClientProcess &carol = client(QStringLiteral("carol"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) {
        return state.value(QStringLiteral("cells")).toArray().size() == 4;
    })) << server().log().constData();

    ASSERT_TRUE(putOnStage(teacher, QStringLiteral("11")));     // Alice
    m_everyone = {&teacher, &alice, &carol};
    ASSERT_TRUE(onEveryClient(m_everyone, QStringLiteral("alice"), showsNewPictures)) << server().log().constData();
    saveStages(QStringLiteral("on-stage"));
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/CameraComesBack-en-room.png"));

    // "No videos" and its lift in the presenter's room settings (ticked stops the camera).
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings")));
    ASSERT_NO_FATAL_FAILURE(turnOffAndOn(teacher, QStringLiteral("UIManageRoomWin"),
                                         QStringLiteral("UIUserListItem_BanAllVideo"), true, QStringLiteral("no-videos")));
    // Her own camera switch in her media settings (ticked sends the camera).
    ASSERT_TRUE(alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxSettings")));
    ASSERT_NO_FATAL_FAILURE(turnOffAndOn(alice, QStringLiteral("UISettingWin"), QStringLiteral("pVideo"), false,
                                         QStringLiteral("own-switch")));
}

// On the video wall nobody publishes again when a camera is switched: her stream runs on while
// her camera is off (sending no pictures) and her camera comes back into it.
TEST_P(CameraComesBackE2eTest, AParticipantsCameraComesBackOnTheWallWithANewPicture)
{
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    m_everyone = {&teacher, &alice, &client(QStringLiteral("carol"))};
    m_area = QStringLiteral("UIVideosLayoutArea");

    // The presenter shows the 4-cell wall and puts Alice (id 11) on it.
    ASSERT_TRUE(putOnWall(teacher, m_everyone, QStringLiteral("vl4Box"), QStringLiteral("11")));
    ASSERT_TRUE(onEveryClient(m_everyone, QStringLiteral("alice"), showsNewPictures)) << server().log().constData();
    saveStages(QStringLiteral("wall"));

    // Her own camera switch in her media settings, opened from the wall's panel.
    ASSERT_TRUE(alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxVSettings")));
    ASSERT_NO_FATAL_FAILURE(turnOffAndOn(alice, QStringLiteral("UISettingWin"), QStringLiteral("pVideo"), false,
                                         QStringLiteral("wall-own-switch")));
}

// "No videos" lifted while Alice is away (her connection dropped): she comes back by herself,
// resumed as the others were, and on the stage again her picture is live on every client.
TEST_P(CameraComesBackE2eTest, ACameraTheBanPausedComesBackWhenTheBanIsLiftedWhileSheIsAway)
{
    ASSERT_NO_FATAL_FAILURE(enterRoom(discussionRoomsFile()));
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    m_everyone = {&teacher, &alice, &client(QStringLiteral("carol"))};
    ASSERT_TRUE(putOnStage(teacher, QStringLiteral("11")));
    ASSERT_TRUE(onEveryClient(m_everyone, QStringLiteral("alice"), showsNewPictures)) << server().log().constData();

    const QString window = QStringLiteral("UIManageRoomWin");
    const QString box = QStringLiteral("UIUserListItem_BanAllVideo");
    const auto noVideos = [](const QJsonObject &state) {
        return state.value(QStringLiteral("room")).toObject().value(QStringLiteral("limitAllVideoFlag")).toDouble() == 1;
    };
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.checked(window, box) == false; }, 10000));
    ASSERT_TRUE(teacher.click(window, 0, box));
    ASSERT_TRUE(onEveryClient(m_everyone, QStringLiteral("alice"), showsCameraOff)) << server().log().constData();

    // Her connection drops; the presenter lifts the ban before her client's next try.
    ASSERT_GT(server().dropConnections(QStringLiteral("alice")), 0);
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return !accounts(state).contains(QStringLiteral("alice")); }))
        << server().log().constData();
    ASSERT_TRUE(teacher.click(window, 0, box));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &state) { return !noVideos(state); }));
    ASSERT_FALSE(alice.state().value(QStringLiteral("inRoom")).toBool()) << "back before the lift";

    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &state) {
        return state.value(QStringLiteral("inRoom")).toBool() && !noVideos(state) && accounts(state).size() == 3;
    }, 60000)) << alice.output().constData() << server().log().constData();
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).contains(QStringLiteral("alice")); }));
    ASSERT_TRUE(putOnStage(teacher, QStringLiteral("11")));
    EXPECT_TRUE(onEveryClient(m_everyone, QStringLiteral("alice"), showsNewPictures)) << server().log().constData();
    saveStages(QStringLiteral("ban-lifted-while-away"));
}
