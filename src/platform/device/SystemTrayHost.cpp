#include "platform/device/SystemTrayHost.h"

#include "platform/device/XcbTraySelection.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace platform::device {

namespace {

// Where the session bus has a status notifier host, Qt shows tray icons there for the whole
// run, not in the X tray (it asks once as well).
bool statusNotifierHost()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusInterface host(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
    return host.property("IsStatusNotifierHostRegistered").toBool();
}

} // namespace

SystemTrayHost::SystemTrayHost()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || statusNotifierHost())
        return;
    // Made with the application and gone with it: its socket needs the application's events.
    auto *selection = new XcbTraySelection(QCoreApplication::instance());
    if (!selection->isOpen()) {
        delete selection;
        return;
    }
    m_selection = selection;
    connect(selection, &XcbTraySelection::ownerChanged, this, &TrayHost::changed);
}

SystemTrayHost::~SystemTrayHost()
{
    delete m_selection;
}

bool SystemTrayHost::available() const
{
    if (m_selection)
        return m_selection->owned();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace platform::device
