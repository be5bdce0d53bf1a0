// A camera photo between two client processes: the presenter takes a photo from the whiteboard's
// camera button, the picture reaches the development server as the camera's picture, and the
// participant's shared-file window lists it among the room's public files.
#include "ProcessHarness.h"
#include "ScriptedPeer.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QRegularExpression>

using CamPhotoE2eTest = ProcessHarness;

namespace {

// What the `index`-th shown widget of that class (or its child of that name) shows; null when
// there is none.
QString shownText(ClientProcess &process, const QString &widget, const QString &child, int index = 0)
{
    const QJsonObject answer = process.request({{QStringLiteral("op"), QStringLiteral("text")},
                                                {QStringLiteral("widget"), widget},
                                                {QStringLiteral("index"), index},
                                                {QStringLiteral("child"), child}});
    return answer.value(QStringLiteral("ok")).toBool() ? answer.value(QStringLiteral("text")).toString() : QString();
}

} // namespace

TEST_F(CamPhotoE2eTest, ThePresentersPhotoReachesTheParticipantsSharedFiles)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const QString window = QStringLiteral("UICamPhotoWin");

    // The window opens on the whiteboard's button and previews the camera.
    ASSERT_TRUE(teacher.click(QStringLiteral("UITabNavigator"), 0, QStringLiteral("imgCamPhoto")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shownText(teacher, window, QStringLiteral("btnDefault")).isNull(); }, 30000))
        << teacher.output().constData();
    QImage preview;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        preview = teacher.grab(window);
        return showsTestPattern(preview);
    }, 30000));
    preview.save(testsupport::picturesDir() + QStringLiteral("/CamPhoto-teacher-window.png"));

    ASSERT_TRUE(teacher.typeInto(window, QStringLiteral("tiName"), QStringLiteral("Board photo")));
    ASSERT_TRUE(teacher.click(window, 0, QStringLiteral("btnDefault")));
    // Registered and announced: the window hides.
    EXPECT_TRUE(testsupport::waitUntil([&] { return shownText(teacher, window, QStringLiteral("btnDefault")).isNull(); }, 30000))
        << server().log().constData();

    // The participant's window lists the photo among the room's public files.
    ASSERT_TRUE(alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")));
    ASSERT_TRUE(alice.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("publicHeader")));
    const auto listed = [&] {
        for (int row = 0; row < 3; ++row)
            if (shownText(alice, QStringLiteral("UIShareFileListItem"), QStringLiteral("fileName"), row) == QLatin1String("Board photo"))
                return true;
        return false;
    };
    EXPECT_TRUE(testsupport::waitUntil(listed, 30000)) << server().log().constData();
    alice.grab(QStringLiteral("UIShareFileWin")).save(testsupport::picturesDir() + QStringLiteral("/CamPhoto-alice-files.png"));

    // What the server keeps is the camera's picture.
    const QRegularExpressionMatch stored =
        QRegularExpression(QStringLiteral("picture stored as (\\S+\\.jpg)")).match(QString::fromUtf8(server().log()));
    ASSERT_TRUE(stored.hasMatch()) << server().log().constData();
    QNetworkAccessManager http;
    const QImage photo = QImage::fromData(
        httpExchange(http, server().webUrl() + QStringLiteral("upload/photo/") + stored.captured(1), {}, false), "JPEG");
    EXPECT_TRUE(showsTestPattern(photo)) << photo.width() << " x " << photo.height();
}
