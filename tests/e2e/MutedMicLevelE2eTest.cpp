// A participant on the video wall switches her microphone off in her own cell: her level bar
// reads 0 in her cell on her client and on the presenter's, and her level comes back with the
// next switch.
#include "ProcessHarness.h"

#include "support/Pictures.h"

#include <QJsonArray>

#include <optional>

namespace {

// How long a switch may take to reach a level bar: the publisher's next level message (every
// half a second), or half a second without her sound.
constexpr int kLevelMs = 5000;

// The width of the level bar in the client's wall cell of `account`; none while no cell shows her.
std::optional<int> levelOf(const QJsonObject &state, const QString &account)
{
    const QJsonArray cells = state.value(QStringLiteral("cells")).toArray();
    const QJsonArray video = state.value(QStringLiteral("cellVideo")).toArray();
    for (qsizetype i = 0; i < cells.size() && i < video.size(); ++i)
        if (cells.at(i).toString() == account)
            return video.at(i).toObject().value(QStringLiteral("level")).toInt();
    return std::nullopt;
}

bool showsLevel(ClientProcess &client, const QString &account, bool heard)
{
    return client.waitFor([&](const QJsonObject &state) {
        const auto level = levelOf(state, account);
        return level && (heard ? *level > 0 : *level == 0);
    }, kLevelMs);
}

} // namespace

using MutedMicLevelE2eTest = ProcessHarness;

TEST_F(MutedMicLevelE2eTest, HerMicrophoneSwitchedOffInHerWallCellReadsZeroOnEveryClient)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));

    // The presenter opens the one-cell wall and puts Alice (id 11) on it, once his picker lists her.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("vmBox")));
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, QStringLiteral("vl1Box")));
    const auto onWall = [](const QJsonObject &state) { return state.value(QStringLiteral("roomMode")).toInt() == 2; };
    ASSERT_TRUE(alice.waitFor(onWall)) << server().log().constData();
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxInvite")));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) {
        return teacher.click(QStringLiteral("UIUsersListWin"), 0, QStringLiteral("usersWinItem_11/cbID"));
    }));
    const QString her = QStringLiteral("alice");
    ASSERT_TRUE(showsLevel(teacher, her, true)) << server().log().constData();
    ASSERT_TRUE(showsLevel(alice, her, true)) << server().log().constData();

    // Her pointer over her cell shows its switches; her microphone's goes off, then on again.
    for (const bool heard : {false, true}) {
        ASSERT_TRUE(alice.hover(QStringLiteral("UIVideoListItem"), 0));
        ASSERT_TRUE(alice.click(QStringLiteral("UIVideoListItem"), 0, QStringLiteral("imgPublishAudio")));
        EXPECT_TRUE(showsLevel(teacher, her, heard)) << (heard ? "on" : "off") << "\n" << server().log().constData();
        EXPECT_TRUE(showsLevel(alice, her, heard)) << (heard ? "on" : "off");
        teacher.grab(QStringLiteral("UIVideosLayoutArea"))
            .save(testsupport::picturesDir() + QStringLiteral("/MutedMicLevel-teacher-%1.png")
                                                   .arg(heard ? QStringLiteral("on") : QStringLiteral("off")));
    }
}
