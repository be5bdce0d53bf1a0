// A screen shared in the room shows in another client's screen-share viewer: the sharer
// announces the share through the development server and publishes its "ss_" stream there (a
// synthetic picture, as no screen can be captured here), and the client process plays it.
#include "ProcessHarness.h"
#include "ScriptedPeer.h"
#include "SyntheticCameraStream.h"

#include "support/Pictures.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QRegularExpression>

using platform::Value;
using ScreenShareE2eTest = ProcessHarness;

namespace {

// The stream-name prefix of the web configuration the server hands out.
QString streamPrefix()
{
    QFile file(testsupport::assetsDir() + QStringLiteral("/webConfig.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("<name>([^<]*)</name>")).match(QString::fromUtf8(file.readAll()));
    return match.captured(1);
}

} // namespace

TEST_F(ScreenShareE2eTest, AScreenSharedInTheRoomShowsInTheOtherClientsViewer)
{
    ASSERT_TRUE(startServer());
    ClientProcess &teacher = startClient(QStringLiteral("teacher"));
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
    // The client's video connections are up once its own camera is on the server.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server().log().contains("publish of qvlive1_"); }, 20000))
        << server().log().constData();

    ScriptedPeer alice(server().webUrl());
    ASSERT_TRUE(alice.signIn(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass")));
    alice.join(server().mediaUrl());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alice.receivedOf(QStringLiteral("loadRoomDataEvent")).isEmpty(); }, 20000))
        << qPrintable(alice.lastStatus());
    const Value me = alice.receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("user"));
    const QString name = QStringLiteral("ss_") + streamPrefix() + me.get(QStringLiteral("id")).stringOr() + QLatin1Char('_')
                         + me.get(QStringLiteral("videoID")).stringOr();

    // The sharer's screen: the synthetic camera's colour bars, published under the share's name.
    SyntheticCameraStream screen(alice.chat(), name, 640, 480, 15);
    ASSERT_TRUE(screen.started());

    Value size = Value::object();
    size.set(QStringLiteral("screenWidth"), 640);
    size.set(QStringLiteral("screenHeight"), 480);
    Value share = Value::object();
    share.set(QStringLiteral("red5Type"), QStringLiteral("screenCapEvent"));
    share.set(QStringLiteral("openScreenCap"), 1);
    share.set(QStringLiteral("room"), size);
    alice.send(share);

    // The viewer lays the screen out at its own size from the top-left corner.
    QImage last;
    const bool shown = testsupport::waitUntil(
        [&] {
            const QImage viewer = teacher.grab(QStringLiteral("UIShareScreen"));
            last = viewer.copy(0, 0, std::min(viewer.width(), 640), std::min(viewer.height(), 480));
            return showsTestPattern(last);
        },
        40000);
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/ScreenShare-teacher.png"));
    last.save(testsupport::picturesDir() + QStringLiteral("/ScreenShare-teacher-viewer.png"));
    EXPECT_TRUE(shown) << server().log().constData() << teacher.output().constData();
}
