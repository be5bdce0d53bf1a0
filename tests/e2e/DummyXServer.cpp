/*
 * Brings up a two-screen X server for client processes and works its desktop through command-line
 * tools. start() comes first: it settles the display number that clientEnvironment(), the tools
 * and the tray all use, and the process id that the destructor signals. The tool methods share
 * run() and hand back what the tool printed.
 */
#include "DummyXServer.h"

#include "support/SourceTree.h"

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

DummyXServer::DummyXServer() = default;

DummyXServer::~DummyXServer()
{
    m_tray.reset();
    // A server still ending keeps its own lock file, so that its number is not taken again yet.
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGTERM);
}

QString DummyXServer::start()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xorg")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty())
        return QStringLiteral("no Xorg or xrandr (scripts/setup installs them)");
    // Tests run side by side: each claims its display number with a lock of its own before the
    // X server takes it, so that two never start on the same one.
    for (int n = 150; n < 200 && m_display.isEmpty(); ++n) {
        // Passes over numbers held by X servers that know nothing of the tests' own claim locks.
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        auto claim = std::make_unique<QLockFile>(QStringLiteral("/tmp/classroom-test-display-%1.lock").arg(n));
        // A zero timeout means no waiting: if another test holds 150, the loop moves on to 151.
        // The lock moves into m_claim to last as long as this object, and the display name, now
        // set, ends the loop.
        if (claim->tryLock(0)) {
            m_claim = std::move(claim);
            m_display = QStringLiteral(":%1").arg(n);
        }
    }
    if (m_display.isEmpty())
        return QStringLiteral("no free display number");
    QProcess script;
    script.start(testsupport::sourceDir() + QStringLiteral("/scripts/two-screens"), {m_display});
    if (!script.waitForFinished(30000) || script.exitCode() != 0)
        return QStringLiteral("the X server did not start: ") + QString::fromLocal8Bit(script.readAllStandardError());
    // Output that is not a plain number becomes 0. That is reported as a failure and also keeps
    // the destructor from calling kill(), where 0 would address the test's own process group.
    m_pid = script.readAllStandardOutput().trimmed().toLongLong();
    return m_pid > 0 ? QString() : QStringLiteral("the X server gave no process id");
}

QProcessEnvironment DummyXServer::clientEnvironment() const
{
    // Starts empty, so it holds these two variables alone, unlike the full system environment that
    // run() extends.
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    return env;
}

bool DummyXServer::notForThisMachine(const QString &why)
{
    // The same reason skips the test for an ordinary user but fails it for root.
    return !why.isEmpty() && geteuid() != 0;
}

QString DummyXServer::run(const QString &program, const QStringList &arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QString DummyXServer::xdotool(const QStringList &arguments) const
{
    return run(QStringLiteral("xdotool"), arguments);
}

QString DummyXServer::xrandr(const QStringList &arguments) const
{
    return run(QStringLiteral("xrandr"), arguments);
}

QString DummyXServer::xprop(const QStringList &arguments) const
{
    return run(QStringLiteral("xprop"), arguments);
}

void DummyXServer::restoreFromMaximised(const QString &window) const
{
    // Each -set replaces the whole property, so the second pass drops both maximised atoms while
    // leaving the property present with another state.
    for (const char *states : {"_NET_WM_STATE_MAXIMIZED_VERT,_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_STICKY"})
        xprop({QStringLiteral("-id"), window, QStringLiteral("-f"), QStringLiteral("_NET_WM_STATE"), QStringLiteral("32a"),
               QStringLiteral("-set"), QStringLiteral("_NET_WM_STATE"), QString::fromLatin1(states)});
}

QString DummyXServer::windowOf(qint64 pid) const
{
    // The tool prints one window id per line; with no match the split still yields one empty
    // string, which is returned.
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)})
        .split(QLatin1Char('\n'))
        .value(0);
}

bool DummyXServer::startTray()
{
    m_tray = std::make_unique<TrayStandIn>(m_display);
    return m_tray->start();
}

void DummyXServer::stopTray()
{
    // Does nothing when no tray was started or it is already stopped.
    if (m_tray)
        m_tray->stop();
    m_tray.reset();
}
