// The shared-file window between two client processes: the presenter uploads a picture through
// the window's file dialog, the development server takes and registers it, the participant's
// window lists it among the room's public files, and when the presenter opens it for the room it
// becomes the page of the participant's whiteboard, also on a tab added during the lesson for a
// participant who enters later.
#include "ProcessHarness.h"
#include "ScriptedPeer.h"
#include "SharedFileSteps.h"

#include "app/BuiltInTexts.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QUrlQuery>

#include <pugixml.hpp>

using ShareFileE2eTest = ProcessHarness;

namespace {

// Whether the client shows the head of its second whiteboard tab with its title.
bool showsSecondTab(ClientProcess &process)
{
    return testsupport::waitUntil([&] { return !process.text(QStringLiteral("UITabNavigator"), QStringLiteral("tn1")).isEmpty(); }, 30000);
}

} // namespace

TEST_F(ShareFileE2eTest, APictureThePresenterUploadsIsListedForTheParticipantAndOpensOnTheirWhiteboard)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) {
        return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    }));
    const QString name = QStringLiteral("lesson-plan.png");
    ASSERT_TRUE(uploadPicture(teacher, name)) << teacher.output().constData() << server().log().constData();

    ASSERT_TRUE(testsupport::waitUntil([&] { return alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000));
    ASSERT_TRUE(alice.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("publicHeader")));
    ASSERT_TRUE(lists(alice, name)) << alice.output().constData() << server().log().constData();
    alice.grab(QStringLiteral("UIShareFileWin")).save(testsupport::picturesDir() + QStringLiteral("/ShareFile-alice.png"));

    // The presenter opens it for the room: a picture becomes the whiteboard's page, on the
    // participant's whiteboard too.
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIShareFileListItem"), 0, QStringLiteral("fileName")));
    EXPECT_TRUE(testsupport::waitUntil([&] { return covers(teacher.grab(QStringLiteral("UIWhiteBoard")), kRed); }, 30000))
        << teacher.output().constData();
    EXPECT_TRUE(boardShowsRed(alice, QStringLiteral("ShareFile-alice-whiteboard.png")))
        << alice.output().constData() << server().log().constData();
}

// A file of a type without an icon (a text file) is listed at once, without an icon, for the
// presenter who uploads it and for the participant whose window is already open.
TEST_F(ShareFileE2eTest, ATextFileThePresenterUploadsIsListedAtOnceForHimAndTheParticipant)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) {
        return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000));
    ASSERT_TRUE(alice.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("publicHeader")));

    const QString name = QStringLiteral("reading-notes.txt");
    QFile notes(QDir(teacher.profileDir()).filePath(name));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("Read chapter 3.\n") > 0);
    notes.close();
    ASSERT_TRUE(uploadFile(teacher, name)) << teacher.output().constData() << server().log().constData();
    EXPECT_TRUE(lists(alice, name)) << alice.output().constData() << server().log().constData();
    alice.grab(QStringLiteral("UIShareFileWin")).save(testsupport::picturesDir() + QStringLiteral("/ShareFile-alice-text.png"));
}

// A whiteboard tab the presenter adds during the lesson, with the picture he opens on it, is
// there for a participant who enters afterwards: the room shows that tab, and it shows the page.
TEST_F(ShareFileE2eTest, ALateParticipantGetsTheTabThePresenterAddedWithThePictureOpenedOnIt)
{
    ASSERT_TRUE(startServer());
    ClientProcess &teacher = startClient(QStringLiteral("teacher"));
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UITabNavigator"), 0, QStringLiteral("imgAddWB")); }, 30000));
    ASSERT_TRUE(showsSecondTab(teacher)) << server().log().constData();

    const QString name = QStringLiteral("second-board.png");
    ASSERT_TRUE(uploadPicture(teacher, name)) << teacher.output().constData() << server().log().constData();
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIShareFileListItem"), 0, QStringLiteral("fileName")));
    ASSERT_TRUE(boardShowsRed(teacher, QStringLiteral("WhiteBoardTab-teacher.png"))) << teacher.output().constData();

    ClientProcess &alice = startClient(QStringLiteral("alice"));
    ASSERT_TRUE(alice.waitInRoom()) << alice.output().constData();
    EXPECT_TRUE(showsSecondTab(alice)) << alice.output().constData() << server().log().constData();
    EXPECT_TRUE(boardShowsRed(alice, QStringLiteral("WhiteBoardTab-late-alice.png")))
        << alice.output().constData() << server().log().constData();
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/WhiteBoardTab-late-alice-room.png"));
}

// A participant renames her own file through its menu and the presenter's list shows the new
// name; another participant's rename of that file is refused by the web application and by the
// room, and the name stays.
TEST_F(ShareFileE2eTest, AnOwnersRenameReachesTheOthersAndNobodyElseRenamesHerFile)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(uploadPicture(alice, QStringLiteral("homework.png"))) << alice.output().constData();
    ASSERT_TRUE(lists(alice, QStringLiteral("homework.png"))) << alice.output().constData() << server().log().constData();
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("publicHeader")));
    ASSERT_TRUE(lists(teacher, QStringLiteral("homework.png"))) << teacher.output().constData();

    // Her own file's menu offers the rename (once the notice of her upload has closed itself);
    // the name becomes an input.
    ASSERT_TRUE(alice.onceReachable([&] { return alice.secondaryClick(QStringLiteral("UIShareFileListItem"), 0); }));
    ASSERT_TRUE(alice.clickOnceReachable(QStringLiteral("UIShareFileMenu"), 0, QStringLiteral("v5Box"), 10000));
    const QString renamed = QStringLiteral("Homework week 1.png");
    ASSERT_TRUE(alice.paste(QStringLiteral("UIShareFileListItem"), QStringLiteral("fileNameEdit"), renamed, 0, true));
    EXPECT_TRUE(lists(teacher, renamed)) << teacher.output().constData() << server().log().constData();
    EXPECT_TRUE(lists(alice, renamed)) << alice.output().constData();
    alice.grab(QStringLiteral("UIShareFileWin")).save(testsupport::picturesDir() + QStringLiteral("/ShareFile-renamed-alice.png"));

    // Carol, a participant too, asks the web application and then the room to rename it.
    ScriptedPeer carol(server().webUrl());
    ASSERT_TRUE(carol.signIn(QStringLiteral("1001"), QStringLiteral("carol"), QStringLiteral("carol-pass")));
    QUrlQuery list;
    list.addQueryItem(QStringLiteral("action"), QStringLiteral("listUploadFile"));
    list.addQueryItem(QStringLiteral("roomID"), QStringLiteral("1001"));
    const QByteArray files = carol.request(list, false);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(files.constData(), size_t(files.size())));
    const QString id = QString::fromUtf8(
        document.select_node("//uploadFile[fileName='Homework week 1.png']/id").node().text().get());
    ASSERT_FALSE(id.isEmpty()) << files.constData();
    QUrlQuery rename;
    for (const auto &[name, value] : {std::pair{"action", QStringLiteral("editFileName")}, std::pair{"roomID", QStringLiteral("1001")},
                                      std::pair{"account", QStringLiteral("carol")},
                                      std::pair{"password", carol.userRecord().get(QStringLiteral("password")).toString()},
                                      std::pair{"id", id}, std::pair{"fileName", QStringLiteral("carol's now.png")}})
        rename.addQueryItem(QString::fromLatin1(name), value);
    EXPECT_TRUE(carol.request(rename, true).contains("<result>Failure</result>"));
    carol.join(server().mediaUrl());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !carol.receivedOf(QStringLiteral("loadRoomDataEvent")).isEmpty(); }, 20000))
        << qPrintable(carol.lastStatus());
    platform::Value file = platform::Value::object();
    file.set(QStringLiteral("id"), id);
    file.set(QStringLiteral("fileName"), QStringLiteral("carol's now.png"));
    file.set(QStringLiteral("publicFile"), 1);
    platform::Value event = platform::Value::object();
    event.set(QStringLiteral("red5Type"), QStringLiteral("editShareFileEvent"));
    event.set(QStringLiteral("shareFile"), file);
    carol.send(event);
    ASSERT_TRUE(testsupport::waitUntil([&] { return server().log().contains("refused editShareFileEvent"); }, 20000))
        << server().log().constData();
    EXPECT_TRUE(carol.receivedOf(QStringLiteral("editShareFileEvent")).isEmpty());
    EXPECT_TRUE(lists(teacher, renamed));
    for (int row = 0; row < 4; ++row)
        EXPECT_NE(teacher.text(QStringLiteral("UIShareFileListItem"), QStringLiteral("fileName"), row), QStringLiteral("carol's now.png"));
}

// A movie the presenter opens from the shared files shows on no board: he is told that it cannot
// be shown, and the page already open stays on his board and the participant's, with no loading
// failure.
TEST_F(ShareFileE2eTest, AMovieOpenedForTheRoomIsRefusedToItsOpenerAndLeavesTheBoards)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) {
        return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    }));
    ASSERT_TRUE(uploadPicture(teacher, QStringLiteral("page.png"))) << teacher.output().constData();
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIShareFileListItem"), 0, QStringLiteral("fileName")));
    ASSERT_TRUE(boardShowsRed(alice, QStringLiteral("ShareFile-movie-before-alice.png"))) << alice.output().constData();

    const QString name = QStringLiteral("clip.mp4");
    QFile clip(QDir(teacher.profileDir()).filePath(name));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly) && clip.write(QByteArray(4096, '\x11')) > 0);
    clip.close();
    ASSERT_TRUE(uploadFile(teacher, name)) << teacher.output().constData() << server().log().constData();
    // The newest file stands first.
    ASSERT_EQ(teacher.text(QStringLiteral("UIShareFileListItem"), QStringLiteral("fileName"), 0), name);
    ASSERT_TRUE(teacher.clickOnceReachable(QStringLiteral("UIShareFileListItem"), 0, QStringLiteral("fileName")));
    const QStringList told{BuiltInTexts::text(QStringLiteral("UIShareFileListItem_CannotShow"), QStringLiteral("en_US")),
                           BuiltInTexts::text(QStringLiteral("UIShareFileListItem_CannotShow"), QStringLiteral("zh_CN"))};
    EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &) { return told.contains(teacher.text(QStringLiteral("UIAlert"), QStringLiteral("message"))); }, 15000))
        << qPrintable(teacher.text(QStringLiteral("UIAlert"), QStringLiteral("message")));
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/ShareFile-movie-teacher.png"));
    // Still the page on both boards, and the participant was told nothing.
    EXPECT_TRUE(covers(teacher.grab(QStringLiteral("UIWhiteBoard")), kRed));
    EXPECT_TRUE(boardShowsRed(alice, QStringLiteral("ShareFile-movie-after-alice.png")));
    EXPECT_TRUE(alice.text(QStringLiteral("UIAlert"), QStringLiteral("message")).isNull());
}
