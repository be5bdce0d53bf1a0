#include "FrameRunWorld.h"

#include "support/WaitUntil.h"

#include <QDir>
#include <QJsonObject>
#include <QFile>
#include <QStandardPaths>

#include <cstdlib>

namespace {

constexpr int kDesktopWaitMs = 15000;
// How far the window's corner the program reports may lie from where it was put (the frame's
// decorations), and how long a move may take to reach the program.
constexpr int kFrameReach = 60;
constexpr int kMoveWaitMs = 1500;

} // namespace

FrameRunWorld::FrameRunWorld(const QString &folder) : m_folder(folder)
{
    QDir().mkpath(folder);
}

FrameRunWorld::~FrameRunWorld()
{
    m_elsewhere.reset();
    m_user.reset();
    if (m_server)
        m_server->kill();
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.kill();
        m_windowManager.waitForFinished(5000);
    }
}

QString FrameRunWorld::start()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("wmctrl")).isEmpty())
        return QStringLiteral("no openbox or wmctrl (scripts/setup installs them)");
    if (const QString why = m_x.start(); !why.isEmpty())
        return why;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_x.display());
    env.insert(QStringLiteral("HOME"), m_folder);
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.setStandardOutputFile(QDir(m_folder).filePath(QStringLiteral("openbox.log")));
    m_windowManager.setStandardErrorFile(QDir(m_folder).filePath(QStringLiteral("openbox.log")));
    m_windowManager.start(QStringLiteral("openbox"), {});
    // The window manager is there once it has announced itself on the root window.
    if (!m_windowManager.waitForStarted(kDesktopWaitMs)
        || !testsupport::waitUntil([&] { return !wmctrl({QStringLiteral("-m")}).isEmpty(); }, kDesktopWaitMs))
        return QStringLiteral("openbox did not start");
    // The desktop starts with a tray, as desktops with a panel have one.
    if (!setTray(true))
        return QStringLiteral("the tray did not start");
    m_server = std::make_unique<DevServerProcess>(QDir(m_folder).filePath(QStringLiteral("server")));
    return m_server->start() ? QString() : QStringLiteral("the server did not start");
}

ClientProcess &FrameRunWorld::startUser()
{
    m_user = std::make_unique<ClientProcess>(QDir(m_folder).filePath(QStringLiteral("profiles/user")), m_server->clientAssets());
    m_user->start(QString(), {QStringLiteral("--lang"), QStringLiteral("en_US")}, m_x.clientEnvironment());
    return *m_user;
}

bool FrameRunWorld::logInElsewhere(const QString &account, const QString &password)
{
    m_elsewhere = std::make_unique<ClientProcess>(QDir(m_folder).filePath(QStringLiteral("profiles/elsewhere")),
                                                  m_server->clientAssets());
    const QString link = QStringLiteral("classroom://enter?roomID=1001&account=%1&password=%2").arg(account, password);
    return m_elsewhere->start(link, {QStringLiteral("--lang"), QStringLiteral("en_US")}, m_x.clientEnvironment())
           && m_elsewhere->waitInRoom(30000);
}

void FrameRunWorld::endElsewhere()
{
    m_elsewhere.reset();
}

QString FrameRunWorld::windowId() const
{
    return m_user && m_user->running() ? m_x.windowOf(m_user->processId()) : QString();
}

QString FrameRunWorld::wmctrl(const QStringList &arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_x.display());
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("wmctrl"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QString FrameRunWorld::maximise()
{
    const QString id = windowId();
    if (id.isEmpty())
        return QStringLiteral("no window of the client shown");
    wmctrl({QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"), QStringLiteral("add,maximized_vert,maximized_horz")});
    return {};
}

QString FrameRunWorld::place(const QRect &place)
{
    const QString id = windowId();
    if (id.isEmpty())
        return QStringLiteral("no window of the client shown");
    wmctrl({QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"), QStringLiteral("remove,maximized_vert,maximized_horz")});
    // Moved first and then sized, as a user's hand does it: the program's least size follows the
    // monitor the window is on, so a size smaller than the old monitor allows holds only once the
    // window is on the new one. Gravity 0 with -e: the window's own corner; openbox puts its frame
    // around it.
    wmctrl({QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-e"), QStringLiteral("0,%1,%2,-1,-1").arg(place.x()).arg(place.y())});
    m_user->waitFor([&](const QJsonObject &state) {
        const QJsonObject window = state.value(QStringLiteral("window")).toObject();
        return std::abs(window.value(QStringLiteral("x")).toInt() - place.x()) <= kFrameReach
               && std::abs(window.value(QStringLiteral("y")).toInt() - place.y()) <= kFrameReach;
    }, kMoveWaitMs);
    wmctrl({QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-e"),
            QStringLiteral("0,%1,%2,%3,%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())});
    return {};
}

QString FrameRunWorld::activate()
{
    const QString id = windowId();
    if (id.isEmpty())
        return QStringLiteral("no window of the client shown");
    // A click on the frame's title, above the window's corner: the window manager hands the
    // window the keyboard anew (a window the X server already gives the keyboard to gets no word
    // of an activation alone).
    QPoint corner;
    for (const QString &line : m_x.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("X=")))
            corner.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            corner.setY(line.mid(2).toInt());
    }
    m_x.xdotool({QStringLiteral("mousemove"), QString::number(corner.x() + 60), QString::number(corner.y() - 8), QStringLiteral("click"),
                 QStringLiteral("1")});
    wmctrl({QStringLiteral("-i"), QStringLiteral("-a"), id});
    return {};
}

void FrameRunWorld::plugSecondMonitor(bool plugged)
{
    if (plugged)
        m_x.xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY1"), QStringLiteral("--mode"), QStringLiteral("800x600"),
                    QStringLiteral("--pos"), QStringLiteral("1600x0")});
    else
        m_x.xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY1"), QStringLiteral("--off")});
}

bool FrameRunWorld::setTray(bool present)
{
    if (present == m_tray)
        return true;
    m_tray = present;
    if (!present) {
        m_x.stopTray();
        return true;
    }
    return m_x.startTray();
}

int FrameRunWorld::webRequests() const
{
    const QString log = QString::fromUtf8(m_server->log());
    return int(log.count(QStringLiteral("devserver.web: login of ")) + log.count(QStringLiteral("devserver.web: room password for room ")));
}
