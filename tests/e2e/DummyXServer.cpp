#include "DummyXServer.h"

#include "support/SourceTree.h"

#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <csignal>
#include <unistd.h>
#include <cstring>

struct DummyXServer::Connection {
    xcb_connection_t *connection = nullptr;
    ~Connection()
    {
        if (connection)
            xcb_disconnect(connection);
    }
    xcb_atom_t atom(const char *name) const
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }
};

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
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        auto claim = std::make_unique<QLockFile>(QStringLiteral("/tmp/classroom-test-display-%1.lock").arg(n));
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
    m_pid = script.readAllStandardOutput().trimmed().toLongLong();
    return m_pid > 0 ? QString() : QStringLiteral("the X server gave no process id");
}

QProcessEnvironment DummyXServer::clientEnvironment() const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    return env;
}

bool DummyXServer::notForThisMachine(const QString &why)
{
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
    for (const char *states : {"_NET_WM_STATE_MAXIMIZED_VERT,_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_STICKY"})
        xprop({QStringLiteral("-id"), window, QStringLiteral("-f"), QStringLiteral("_NET_WM_STATE"), QStringLiteral("32a"),
               QStringLiteral("-set"), QStringLiteral("_NET_WM_STATE"), QString::fromLatin1(states)});
}

QString DummyXServer::windowOf(qint64 pid) const
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)})
        .split(QLatin1Char('\n'))
        .value(0);
}

bool DummyXServer::startTray()
{
    m_tray = connectTo(m_display);
    if (!m_tray)
        return false;
    xcb_connection_t *c = m_tray->connection;
    const xcb_window_t root = m_tray->root();
    const xcb_window_t owner = xcb_generate_id(c);
    m_trayOwner = owner;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = m_tray->atom("_NET_SYSTEM_TRAY_S0");
    xcb_set_selection_owner(c, owner, selection, XCB_CURRENT_TIME);
    // Tray icons look for the manager's announcement on the root window.
    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = root;
    manager.type = m_tray->atom("MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = owner;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&manager));
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = reply && reply->owner == owner;
    free(reply);
    return owned;
}

void DummyXServer::stopTray()
{
    if (!m_tray)
        return;
    // The owner goes, and with it the selection, as when a panel ends; the round trip makes sure
    // the server has done so before anything the test sends next.
    xcb_connection_t *c = m_tray->connection;
    xcb_destroy_window(c, m_trayOwner);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    m_tray.reset();
}

std::unique_ptr<DummyXServer::Connection> DummyXServer::connectTo(const QString &display)
{
    auto x = std::make_unique<DummyXServer::Connection>();
    x->connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(x->connection))
        return nullptr;
    return x;
}
