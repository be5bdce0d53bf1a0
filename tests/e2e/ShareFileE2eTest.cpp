// The shared-file window between two client processes: the presenter uploads a picture through
// the window's file dialog, the development server takes and registers it, the participant's
// window lists it among the room's public files, and when the presenter opens it for the room it
// becomes the page of the participant's whiteboard.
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
    const QString path = QDir(teacher.profileDir()).filePath(name);
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(kRed);
    ASSERT_TRUE(picture.save(path));

    // The right-hand panel shows once the room has laid itself out.
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("btnUpload")); }, 30000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !teacher.text(QStringLiteral("QFileDialog"), QStringLiteral("fileNameEdit")).isNull(); }, 30000));
    // The whole path pasted, then Return. Typed key by key, every folder on the way gets selected
    // in the dialog's list as its name is completed, and Return then opens one of them instead.
    ASSERT_TRUE(teacher.paste(QStringLiteral("QFileDialog"), QStringLiteral("fileNameEdit"), path, 0, true));

    // The presenter's own section lists it once the server has taken and registered it.
    ASSERT_TRUE(lists(teacher, name)) << teacher.output().constData() << server().log().constData();

    ASSERT_TRUE(testsupport::waitUntil([&] { return alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000));
    ASSERT_TRUE(alice.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("publicHeader")));
    ASSERT_TRUE(lists(alice, name)) << alice.output().constData() << server().log().constData();
    alice.grab(QStringLiteral("UIShareFileWin")).save(testsupport::picturesDir() + QStringLiteral("/ShareFile-alice.png"));

    // The presenter opens it for the room: a picture becomes the whiteboard's page, on the
    // participant's whiteboard too.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIShareFileListItem"), 0, QStringLiteral("fileName"), true));
    EXPECT_TRUE(testsupport::waitUntil([&] { return covers(teacher.grab(QStringLiteral("UIWhiteBoard")), kRed); }, 30000))
        << teacher.output().constData();
    QImage board;
    const bool shown = testsupport::waitUntil([&] {
        board = alice.grab(QStringLiteral("UIWhiteBoard"));
        return covers(board, kRed);
    }, 30000);
    board.save(testsupport::picturesDir() + QStringLiteral("/ShareFile-alice-whiteboard.png"));
    EXPECT_TRUE(shown) << alice.output().constData() << server().log().constData();
}
