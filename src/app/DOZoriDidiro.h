#pragma once

#include "app/AppModelServices.h"
#include "app/AppWindow.h"
#include "app/BaseApp.h"
#include "app/LaunchParameters.h"
#include "app/UIMain.h"
#include "platform/value/Value.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class AppPlatform;
class DesktopShell;
class LangLoader;
class QvliveModelLocator;
class Resources;
class RingTones;
class ScreenshotUpload;

// The application object. It drives start-up: it starts loading the web configuration, works
// out its platform and the room size, builds the root view, and once both the configuration has
// arrived and its creation has completed (in either order) runs its initialisation exactly once:
// the built-in and configured values and the launch parameters go into the room model, the
// window is sized and the language files are loaded. When they are in, the tips are filled and
// the root view stack shows the initializing view. It also offers the application services
// (leaving, maximising, download, screenshot, ring tones) that others reach through the room
// model's `app`.
class DOZoriDidiro : public BaseApp
{
    Q_OBJECT
public:
    // `platform` is not owned; the window is created by start() unless one is given.
    explicit DOZoriDidiro(AppPlatform &platform, QObject *parent = nullptr);
    ~DOZoriDidiro() override;

    // The built-in system configuration.
    static platform::Value builtInSysXML();
    // The peer-to-peer rendezvous endpoint of the built-in configuration (a local development
    // address; peer-to-peer video is not available in this program).
    static constexpr const char *kRtmfpVideo = "rtmfp://127.0.0.1/qvlive";

    // Launch values for the desktop: the command-line options and a link to open with.
    void setLaunchSource(LaunchParameters::Source source) { m_launchSource = std::move(source); }
    void setInvokeLink(const QString &link) { m_invokeLink = link; }
    // Where the configuration file is looked for (prefix of "webConfig.xml").
    void setConfigPrefix(const QString &prefix) { m_configPrefix = prefix; }

    // The whole start-up: "initialize", the root view, "creationComplete" and, once the window
    // shows, "applicationComplete".
    void start();

    // Lifecycle handlers, in the order start-up meets them.
    void initializeHandler();
    void initializeOtherHandler();
    void creationCompleteHandler();
    void webConfigSuccessHandler();
    void webConfigFaultHandler(const QString &reason);
    void applicationCompleteHandler();

    void init();
    void getParameters();
    void getProxyUrl();
    void resizeHandler();
    void onresizeHandler(int width, int height);
    void initLang();
    void onLoadComplate();
    void loadResSwf();
    void doInvokeEvent(const QStringList &arguments);
    // A later start of the program handed over `link` (empty: it had none): the running window
    // comes to the front, from the tray or the taskbar too, and opens the link.
    void laterStartHandler(const QString &link);

    // Application services.
    void exitClient();
    void maximizeWindow(bool restoreFromTray = false);
    // Asks where to save `url` (http or https), proposing `fileName` in the user's downloads
    // folder, and saves it where the user says.
    void downloadFile(const QString &url, const QString &fileName = QString());
    // Fetches `url` (http or https) through the request utility, so it ends in one result or
    // fault with a time-out, and writes the body to `target` atomically.
    void saveDownload(const QUrl &url, const QString &target);
    // Takes the whole screen and shares it with the room (the screenshot upload).
    void screenShot();
    void sysLock();
    void sysUnLock() {}
    void sysKillProc() {}
    // The Back-key rule of the phones and tablets; true when the key's default action is cancelled.
    bool handleKeys(int key);
    void onWinResizeHandler();

    AppWindow *window() const { return m_window; }
    UIMain *uiMain() const { return m_uiMain; }
    DesktopShell *desktopShell() const { return m_desktop.get(); }
    ScreenshotUpload *screenshotUpload() const { return m_screenshot.get(); }
    RingTones *ringTones() const { return m_rings; }
    AppPlatform &appPlatform() const { return m_platform; }
    QvliveModelLocator *qvliveModelLocator() const { return m_model; }
    const platform::Value &sysXML() const { return m_sysXML; }
    bool webConfigSuccessFlag() const { return m_webConfigSuccessFlag; }
    bool creationCompleteFlag() const { return m_creationCompleteFlag; }
    bool initFlag() const { return m_initFlag; }
    bool backQuit() const { return m_backQuit; }
    int initCount() const { return m_initCount; }
    int langCount() const { return m_langCount; }
    int configRetries() const { return m_configRetries; }
    bool langFlag() const { return m_langFlag; }

Q_SIGNALS:
    // Start-up has handed over to the initializing view.
    void startupFinished();

private:
    // The window's title in the current language (the taskbar and the tray show it).
    void showTitle();
    void sizeWindow(int width, int height);
    // Gives the room model a language where the launch named none: the desktop's where the
    // configuration offers it, else Chinese.
    void settleLanguage();
    // The codes of the configuration's language list (none without a configuration).
    static QStringList offeredLanguages();
    void reportConfigFault();
    // The answers to a failed configuration load.
    void retryWebConfig();
    void quitAfterConfigFault();

    AppPlatform &m_platform;
    AppModelServices m_services{this};
    QvliveModelLocator *m_model;
    Resources *m_res;
    platform::Value m_sysXML;
    QPointer<AppWindow> m_window;
    QPointer<UIMain> m_uiMain;
    std::unique_ptr<DesktopShell> m_desktop;
    std::unique_ptr<ScreenshotUpload> m_screenshot;
    RingTones *m_rings;
    LangLoader *m_langLoader = nullptr;
    LaunchParameters::Source m_launchSource;
    QString m_invokeLink;
    QString m_configPrefix;
    bool m_webConfigSuccessFlag = false;
    bool m_creationCompleteFlag = false;
    bool m_initFlag = false;
    bool m_backQuit = false;
    bool m_langFlag = false;
    int m_langCount = 0;
    int m_initCount = 0;
    int m_configRetries = 0;
};
