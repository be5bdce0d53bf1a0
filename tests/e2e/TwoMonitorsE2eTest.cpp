// The client on a real X server with two monitors side by side (scripts/two-screens: Xorg's
// dummy driver, 1600x1000 beside 800x600, two RandR outputs that Qt takes as two screens). The
// window is moved across them through the X server, as a window manager moves a dragged window.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/SourceTree.h"
#include "support/WaitUntil.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

namespace {

// An X server of scripts/two-screens on a display number nobody uses, stopped with the test.
class TwoMonitorDisplay
{
public:
    ~TwoMonitorDisplay()
    {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), SIGTERM);
    }
    // Empty when it runs; else why it could not start.
    QString start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xorg")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty())
            return QStringLiteral("no Xorg or xrandr (scripts/setup installs them)");
        for (int n = 150; n < 200 && m_display.isEmpty(); ++n)
            if (!QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                m_display = QStringLiteral(":%1").arg(n);
        QProcess script;
        script.start(testsupport::sourceDir() + QStringLiteral("/scripts/two-screens"), {m_display});
        if (!script.waitForFinished(30000) || script.exitCode() != 0)
            return QStringLiteral("the X server did not start: ") + QString::fromLocal8Bit(script.readAllStandardError());
        m_pid = script.readAllStandardOutput().trimmed().toLongLong();
        return m_pid > 0 ? QString() : QStringLiteral("the X server gave no process id");
    }
    QString display() const { return m_display; }

    // Runs xdotool against the display; its output.
    QString xdotool(const QStringList &arguments) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(10000);
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

private:
    QString m_display;
    qint64 m_pid = 0;
};

using TwoMonitorsE2eTest = ProcessHarness;

} // namespace

// Moved onto the second monitor, narrower than the room's least width (883 pixels), the window
// takes that monitor's least size, so that it can lie whole on it; back on the first monitor
// the room's own least size holds again.
TEST_F(TwoMonitorsE2eTest, TheWindowsLeastSizeFollowsTheMonitorItIsMovedOnto)
{
    TwoMonitorDisplay x;
    const QString why = x.start();
    if (!why.isEmpty() && geteuid() != 0)
        GTEST_SKIP() << "Xorg runs only as root here: " << qPrintable(why);
    ASSERT_TRUE(why.isEmpty()) << qPrintable(why);
    ASSERT_TRUE(startServer());
    QProcessEnvironment onX;
    onX.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    onX.insert(QStringLiteral("DISPLAY"), x.display());
    ClientProcess &teacher = startClientWithLink(
        QStringLiteral("teacher"), QStringLiteral("classroom://enter?roomID=1001&account=teacher&password=teacher-pass"), {}, onX);
    ASSERT_TRUE(teacher.waitInRoom()) << teacher.output().constData();
    const auto window = [&] { return teacher.state().value(QStringLiteral("window")).toObject(); };
    const auto on = [&](const char *screen, int minWidth, int minHeight) {
        return teacher.waitFor([&](const QJsonObject &state) {
            const QJsonObject w = state.value(QStringLiteral("window")).toObject();
            return w.value(QStringLiteral("screen")).toString() == QLatin1String(screen)
                   && w.value(QStringLiteral("minWidth")).toInt() == minWidth && w.value(QStringLiteral("minHeight")).toInt() == minHeight;
        }, 10000);
    };
    EXPECT_TRUE(on("DUMMY0", 883, 575)) << qPrintable(QJsonDocument(window()).toJson());
    const QString id = x.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                  QString::number(teacher.processId())}).split(QLatin1Char('\n')).value(0);
    ASSERT_FALSE(id.isEmpty()) << "no window of the client on " << qPrintable(x.display());

    // Onto the 800x600 monitor: its least size is the start-up's there (800 - 8 by 600 - 20,
    // the height no less than the room's 575), and the window can be made that small.
    x.xdotool({QStringLiteral("windowmove"), id, QStringLiteral("1600"), QStringLiteral("0")});
    EXPECT_TRUE(on("DUMMY1", 792, 575)) << qPrintable(QJsonDocument(window()).toJson());
    x.xdotool({QStringLiteral("windowsize"), id, QStringLiteral("792"), QStringLiteral("580")});
    EXPECT_TRUE(teacher.waitFor([&](const QJsonObject &state) {
        const QJsonObject w = state.value(QStringLiteral("window")).toObject();
        return w.value(QStringLiteral("width")).toInt() == 792 && w.value(QStringLiteral("x")).toInt() + 792 <= 2400;
    }, 10000)) << qPrintable(QJsonDocument(window()).toJson());
    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/TwoMonitors-second.png"));

    // Back onto the wide monitor: the room's own least size again.
    x.xdotool({QStringLiteral("windowmove"), id, QStringLiteral("100"), QStringLiteral("0")});
    EXPECT_TRUE(on("DUMMY0", 883, 575)) << qPrintable(QJsonDocument(window()).toJson());
}
