// A participant on the stage of discussion mode, seen by the presenter, by another participant
// and by herself: the presenter's "No videos" turns her cell to the camera-off picture on every
// client and its lift brings her picture back; so do her own camera switch off and on. "Her
// picture" is her cell's live video with newly decoded pictures, not a kept last one.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace {

// How long a camera that comes back may take to show on a client: the stream starts again on
// the room's notice, a second after it, and waits for the next key frame.
constexpr int kComesBackMs = 15000;

struct CellPicture
{
    bool live = false;      // the live video, not the camera-off picture
    int pictures = 0;       // decoded pictures its surface has shown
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
        return CellPicture{shown.value(QStringLiteral("live")).toBool(), shown.value(QStringLiteral("pictures")).toInt()};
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
    // The demo rooms and accounts, room 1001 in discussion mode with four cells.
    QString discussionRooms() const
    {
        QFile shipped(testsupport::assetsDir() + QStringLiteral("/devserver.json"));
        if (!shipped.open(QIODevice::ReadOnly))
            return {};
        QJsonObject data = QJsonDocument::fromJson(shipped.readAll()).object();
        QJsonArray rooms = data.value(QStringLiteral("rooms")).toArray();
        for (qsizetype i = 0; i < rooms.size(); ++i) {
            QJsonObject room = rooms.at(i).toObject();
            if (room.value(QStringLiteral("id")).toString() != QLatin1String("1001"))
                continue;
            room.insert(QStringLiteral("discussFlag"), 1);
            room.insert(QStringLiteral("roomMode"), 1);
            room.insert(QStringLiteral("roomLayout"), QStringLiteral("4"));
            rooms.replace(i, room);
        }
        data.insert(QStringLiteral("rooms"), rooms);
        const QString path = folder() + QStringLiteral("/rooms.json");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(data).toJson()) < 0)
            return {};
        return path;
    }

    // Saves grabs of the presenter's stage (English) and the other participant's (Chinese) as
    // pictures named after `state`.
    void saveStages(const QString &state)
    {
        for (const auto &[account, language] : {std::pair{"teacher", "en"}, std::pair{"carol", "zh"}})
            client(QString::fromLatin1(account))
                .grab(QStringLiteral("UIVideoLayoutArea"))
                .save(testsupport::picturesDir() + QStringLiteral("/CameraComesBack-%1-%2.png").arg(QLatin1String(language), state));
    }

    // Alice's camera through a box of `window` on `client`: one click turns it off (her cell
    // shows the camera-off picture on every client), the next turns it back on (her picture
    // comes back everywhere). Each click waits until the box shows the state it changes.
    void turnOffAndOn(ClientProcess &client, const QString &window, const QString &box, bool tickedIsOff, const QString &name)
    {
        for (const bool off : {true, false}) {
            const bool before = off ? !tickedIsOff : tickedIsOff;
            ASSERT_TRUE(testsupport::waitUntil([&] { return client.checked(window, box) == before; }, 10000))
                << qPrintable(name) << (off ? " off" : " on") << "\n" << server().log().constData();
            ASSERT_TRUE(client.click(window, 0, box));
            EXPECT_TRUE(onEveryClient(m_everyone, QStringLiteral("alice"), off ? showsCameraOff : showsNewPictures))
                << qPrintable(name) << (off ? " off" : " on") << "\n" << server().log().constData();
            saveStages(name + (off ? QStringLiteral("-off") : QStringLiteral("-on")));
        }
    }

    QList<ClientProcess *> m_everyone;
};

INSTANTIATE_IN_BOTH_RELAYS(CameraComesBackE2eTest);

TEST_P(CameraComesBackE2eTest, AParticipantsCameraStopsAndComesBackInHerCellOnEveryClient)
{
    const QString rooms = discussionRooms();
    ASSERT_FALSE(rooms.isEmpty());
    ASSERT_TRUE(startServer(rooms));
    const QString room = QStringLiteral("1001");
    ClientProcess &teacher = startClient(QStringLiteral("teacher"), room, {QStringLiteral("--lang"), QStringLiteral("en_US")});
    ClientProcess &alice = startClient(QStringLiteral("alice"), room);
    ClientProcess &carol = startClient(QStringLiteral("carol"), room, {QStringLiteral("--lang"), QStringLiteral("zh_CN")});
    for (ClientProcess *c : {&teacher, &alice, &carol})
        ASSERT_TRUE(c->waitInRoom()) << c->output().constData();
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) {
        return accounts(state).size() == 3 && state.value(QStringLiteral("cells")).toArray().size() == 4;
    })) << server().log().constData();

    // The presenter puts Alice (id 11) on the stage from his stage picker.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("daButton")));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) {
        return teacher.click(QStringLiteral("UIUserListWin"), 0, QStringLiteral("userWinItem_11/cbID"));
    }));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIUserListWin"), 0, QStringLiteral("closeBox")));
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
