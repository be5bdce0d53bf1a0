// The connection-error view of a client process on the desktop: a server that comes back with
// another session-key secret refuses the client's key, the client ends on the error view, and
// the view's Close button ends the program.
#include "ProcessHarness.h"

#include <QFileInfo>

using ConnectErrorE2eTest = ProcessHarness;

TEST_F(ConnectErrorE2eTest, TheErrorViewsCloseButtonEndsTheProgram)
{
    reconnectDivisor = kQuickReconnection;
    ASSERT_TRUE(startServer());
    ClientProcess &teacher = startClient(QStringLiteral("teacher"));
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();

    // The server dies and comes back with a new secret: the client's key is no longer good.
    server().kill();
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return !state.value(QStringLiteral("inRoom")).toBool(); }));
    const QString stateDir = QFileInfo(server().clientAssets()).dir().filePath(QStringLiteral("state"));
    ASSERT_TRUE(QFile::remove(QDir(stateDir).filePath(QStringLiteral("session-secret"))));
    ASSERT_TRUE(startServer()) << server().log().constData();

    const QString view = QStringLiteral("UIConnectError");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !teacher.text(view, QStringLiteral("closeButton")).isNull(); }, 40000))
        << teacher.output().constData() << server().log().constData();
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/ConnectError-teacher.png"));
    teacher.click(view, 0, QStringLiteral("closeButton"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !teacher.running(); }, 15000)) << teacher.output().constData();
}
