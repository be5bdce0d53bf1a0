/*
 * Answers the start-up's questions about the platform through Qt's application and screen objects,
 * and owns the page bridge for its whole life.
 */
#include "app/AppPlatform.h"

#include "app/PageBridge.h"

#include <QApplication>
#include <QScreen>
#include <QSysInfo>

QtAppPlatform::QtAppPlatform() : m_bridge(new NullPageBridge) {}

QtAppPlatform::~QtAppPlatform()
{
    delete m_bridge;
}

QString QtAppPlatform::runtimeVersion() const
{
    return QSysInfo::prettyProductName() + QStringLiteral(" Qt ") + QString::fromLatin1(qVersion());
}

QString QtAppPlatform::environmentValue(const char *name) const
{
    return qEnvironmentVariable(name);
}

QRect QtAppPlatform::screenBounds() const
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect QtAppPlatform::visibleBounds() const
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the start-up still gets a size: 1024 x 768, less the 8 and 20 that
    // AppWindow::startSizeOn takes off, makes a room of 1016 x 748.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

PageBridge &QtAppPlatform::pageBridge()
{
    return *m_bridge;
}

void QtAppPlatform::notifyUser(QWidget *window)
{
    if (window)
        QApplication::alert(window);
}

void QtAppPlatform::exit(int code)
{
    QCoreApplication::exit(code);
}
