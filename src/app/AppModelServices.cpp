/*
 * Passes what the room model asks for on to the program's singletons, the request utility and the
 * application object. install() publishes an instance through ModelNeighbours, which is how the
 * model reaches it, and the destructor withdraws it. Configuration and language calls go to their
 * shared holders, while exit, download, attention and sound need the application object and test
 * for it at each call.
 */
#include "app/AppModelServices.h"

#include "app/DOZoriDidiro.h"
#include "app/DesktopShell.h"
#include "app/Lang.h"
#include "app/RingTones.h"
#include "app/WebConfig.h"
#include "common/RequestUtil.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"

AppModelServices::AppModelServices(DOZoriDidiro *application) : m_application(application) {}

AppModelServices::~AppModelServices()
{
    // Another instance may have been installed since: clearing without this test would take away
    // its registration.
    if (ModelNeighbours::services() == this)
        ModelNeighbours::install(nullptr);
}

void AppModelServices::install()
{
    ModelNeighbours::install(this);
}

QString AppModelServices::config(const QString &key) const
{
    // Until the configuration holder exists, the answer is a null QString, as for a key that is
    // not there.
    return WebConfig::exists() ? WebConfig::getInstance()->key(key) : QString();
}

QString AppModelServices::lang(const QString &key) const
{
    return Lang::getInstance()->getString(key);
}

QString AppModelServices::langs(const QString &key, const QList<platform::Value> &values) const
{
    return Lang::getInstance()->getStrings(key, values);
}

void AppModelServices::changeLanguage(const QString &code)
{
    Lang::getInstance()->changeLan(code);
}

void AppModelServices::exitClient()
{
    // The QPointer turns null by itself when the application object is destroyed, so a late call
    // from the model ends here.
    if (m_application)
        m_application->exitClient();
}

bool AppModelServices::downloadFile(const QUrl &url, const QString &fileName)
{
    if (!m_application)
        return false;
    m_application->downloadFile(url.toString(), fileName);
    // True means that the request was handed over, not that a file was saved: the application
    // opens its save dialog without waiting for the user's choice.
    return true;
}

void AppModelServices::drawAttention()
{
    // Only the desktop has a window of its own to flash and a tray to blink.
    if (!m_application || QvliveModelLocator::getInstance()->currentPlatform() != QLatin1String("1"))
        return;
    if (DesktopShell *shell = m_application->desktopShell())
        shell->setIntervalSysTrayIcon();
}

void AppModelServices::playSound(const QUrl &url, int loop)
{
    if (m_application)
        m_application->ringTones()->play(url, loop);
}

void AppModelServices::httpLoader(const QString &url, const platform::Value &params, ResultHandler onResult,
                                  FaultHandler onFault, const QString &method, bool busyCursor, QObject *context)
{
    RequestUtil::httpLoader(url, params, std::move(onResult), std::move(onFault), method, busyCursor, context);
}

void AppModelServices::requestURL(const QString &url, ResultHandler onResult, bool busyCursor)
{
    RequestUtil::requestURL(url, std::move(onResult), busyCursor);
}

bool AppModelServices::forwardURL(const QString &url, const platform::Value &data, const QString &method,
                                  const QString &window)
{
    return RequestUtil::forwardURL(url, data, method, window);
}
