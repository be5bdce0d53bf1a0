// The desktop's screenshot and ring tones between real client processes: the presenter's
// screenshot reaches the participant's shared-file window, and a participant's entry rings for
// the presenter while the room settings let it.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QRegularExpression>

using DesktopServicesE2eTest = ProcessHarness;

namespace {

// The name of a screenshot in that client's open shared-file window: the language's title and
// a twelve-digit stamp. Empty while none is listed.
QString listedScreenshot(ClientProcess &process)
{
    static const QRegularExpression stamped(QStringLiteral("^\\D+\\d{12}$"));
    for (int row = 0; row < 4; ++row) {
        const QString name = process.text(QStringLiteral("UIShareFileListItem"), QStringLiteral("fileName"), row);
        if (stamped.match(name).hasMatch())
            return name;
    }
    return QString();
}

// The rings that client asked for whose address ends in `file`; how many, and how many sounded.
std::pair<int, int> rings(const QJsonObject &state, const QString &file)
{
    int asked = 0, sounded = 0;
    for (const QJsonValue &ring : state.value(QStringLiteral("rings")).toArray()) {
        if (!ring.toObject().value(QStringLiteral("url")).toString().endsWith(file))
            continue;
        ++asked;
        sounded += ring.toObject().value(QStringLiteral("sounded")).toBool();
    }
    return {asked, sounded};
}

} // namespace

TEST_F(DesktopServicesE2eTest, ThePresentersScreenshotIsListedInTheParticipantsSharedFiles)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));

    // The whiteboard's scissors: the window steps aside, the screen is read, and the picture goes
    // up as a shared file of the room.
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UITabNavigator"), 0, QStringLiteral("imgScreenShot")); }, 30000));

    ASSERT_TRUE(testsupport::waitUntil([&] { return alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000));
    ASSERT_TRUE(alice.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("publicHeader")));
    QString name;
    ASSERT_TRUE(testsupport::waitUntil([&] { return !(name = listedScreenshot(alice)).isEmpty(); }, 30000))
        << teacher.output().constData() << server().log().constData();
    alice.grab(QStringLiteral("UIShareFileWin")).save(testsupport::picturesDir() + QStringLiteral("/ScreenshotE2e-alice.png"));

    // The presenter's window is back, with the same file in its own list.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !teacher.grab(QStringLiteral("UITabNavigator")).isNull(); }, 10000));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")));
    EXPECT_TRUE(testsupport::waitUntil([&] { return listedScreenshot(teacher) == name; }, 30000));
}

TEST_F(DesktopServicesE2eTest, AnEntryRingsForThePresenterWhileTheRoomSettingsLetIt)
{
    ASSERT_TRUE(startServer());
    ClientProcess &teacher = startClient(QStringLiteral("teacher"));
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
    const QString window = QStringLiteral("UIManageRoomWin");
    const QString shield = QStringLiteral("UIManageRoomWin_ShieldEnterSound");
    const QString enterTone = QStringLiteral("/media/ring-enter.mp3");

    // A new settings record keeps entries quiet.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings")));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return teacher.checked(window, shield).has_value(); }, 10000));
    ASSERT_EQ(teacher.checked(window, shield), true);
    ClientProcess &alice = startClient(QStringLiteral("alice"));
    ASSERT_TRUE(alice.waitInRoom()) << alice.output().constData();
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).contains(QStringLiteral("alice")); }));
    EXPECT_EQ(rings(teacher.state(), enterTone).first, 0);

    // Unticked, the next entry rings, and its sound plays.
    ASSERT_TRUE(teacher.click(window, 0, shield));
    ASSERT_EQ(teacher.checked(window, shield), false);
    ClientProcess &carol = startClient(QStringLiteral("carol"));
    ASSERT_TRUE(carol.waitInRoom()) << carol.output().constData();
    EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &state) { return rings(state, enterTone) == std::pair(1, 1); }, 20000))
        << QJsonDocument(teacher.state()).toJson().constData() << teacher.output().constData();
    EXPECT_EQ(rings(carol.state(), enterTone).first, 0);      // a participant's client does not ring
}
