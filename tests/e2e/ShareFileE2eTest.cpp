// The shared-file window between two client processes: the presenter uploads a picture through
// the window's file dialog, the development server takes and registers it, the participant's
// window lists it among the room's public files, and when the presenter opens it for the room it
// becomes the page of the participant's whiteboard, also on a tab added during the lesson for a
// participant who enters later.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QColor>
#include <QImage>

using ShareFileE2eTest = ProcessHarness;

namespace {

// Whether one of the first rows of that client's open shared-file window is named `name`.
bool lists(ClientProcess &process, const QString &name)
{
    return testsupport::waitUntil([&] {
        for (int row = 0; row < 4; ++row)
            if (process.text(QStringLiteral("UIShareFileListItem"), QStringLiteral("fileName"), row) == name)
                return true;
        return false;
    }, 30000);
}

const QColor kRed(200, 30, 30);

// Whether at least a few thousand pixels of `picture` have that colour (a page of it, scaled).
bool covers(const QImage &picture, const QColor &colour)
{
    if (picture.isNull())
        return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int near = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            near += std::abs(qRed(line[x]) - colour.red()) + std::abs(qGreen(line[x]) - colour.green())
                        + std::abs(qBlue(line[x]) - colour.blue()) < 30;
    }
    return near > 4000;
}

// The presenter uploads a red picture named `name` through the shared-file window's file
// dialog; true once his own section lists it.
::testing::AssertionResult uploadPicture(ClientProcess &teacher, const QString &name)
{
    const QString path = QDir(teacher.profileDir()).filePath(name);
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(kRed);
    if (!picture.save(path))
        return ::testing::AssertionFailure() << "the picture was not saved";
    // The right-hand panel shows once the room has laid itself out.
    if (!testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000)
        || !testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("btnUpload")); }, 30000)
        || !testsupport::waitUntil([&] { return !teacher.text(QStringLiteral("QFileDialog"), QStringLiteral("fileNameEdit")).isNull(); }, 30000))
        return ::testing::AssertionFailure() << "no file dialog";
    // The whole path pasted, then Return. Typed key by key, every folder on the way gets selected
    // in the dialog's list as its name is completed, and Return then opens one of them instead.
    if (!teacher.paste(QStringLiteral("QFileDialog"), QStringLiteral("fileNameEdit"), path, 0, true))
        return ::testing::AssertionFailure() << "the path was not given";
    // The presenter's own section lists it once the server has taken and registered it.
    if (!lists(teacher, name))
        return ::testing::AssertionFailure() << "not listed";
    return ::testing::AssertionSuccess();
}

// Polls grabs of the client's shown whiteboard until it shows the red page; the last grab goes
// to the pictures as `pictureName`.
bool boardShowsRed(ClientProcess &process, const QString &pictureName)
{
    QImage board;
    const bool shown = testsupport::waitUntil([&] {
        board = process.grab(QStringLiteral("UIWhiteBoard"));
        return covers(board, kRed);
    }, 30000);
    board.save(testsupport::picturesDir() + QLatin1Char('/') + pictureName);
    return shown;
}

// Whether the client shows the head of its second whiteboard tab: a shown label with the
// title that tab has (the title is there, hidden, while the tab is not).
bool showsSecondTab(ClientProcess &process)
{
    const QString title = process.text(QStringLiteral("UITabNavigator"), QStringLiteral("tn1"));
    return testsupport::waitUntil([&] {
        QString shown;
        for (int k = 0; !(shown = process.text(QStringLiteral("QLabel"), QString(), k)).isNull(); ++k)
            if (!title.isEmpty() && shown == title)
                return true;
        return false;
    }, 30000);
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
    ASSERT_TRUE(teacher.click(QStringLiteral("UIShareFileListItem"), 0, QStringLiteral("fileName"), true));
    EXPECT_TRUE(testsupport::waitUntil([&] { return covers(teacher.grab(QStringLiteral("UIWhiteBoard")), kRed); }, 30000))
        << teacher.output().constData();
    EXPECT_TRUE(boardShowsRed(alice, QStringLiteral("ShareFile-alice-whiteboard.png")))
        << alice.output().constData() << server().log().constData();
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
    ASSERT_TRUE(teacher.click(QStringLiteral("UIShareFileListItem"), 0, QStringLiteral("fileName"), true));
    ASSERT_TRUE(boardShowsRed(teacher, QStringLiteral("WhiteBoardTab-teacher.png"))) << teacher.output().constData();

    ClientProcess &alice = startClient(QStringLiteral("alice"));
    ASSERT_TRUE(alice.waitInRoom()) << alice.output().constData();
    EXPECT_TRUE(showsSecondTab(alice)) << alice.output().constData() << server().log().constData();
    EXPECT_TRUE(boardShowsRed(alice, QStringLiteral("WhiteBoardTab-late-alice.png")))
        << alice.output().constData() << server().log().constData();
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/WhiteBoardTab-late-alice-room.png"));
}
