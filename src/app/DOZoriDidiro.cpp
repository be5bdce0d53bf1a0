#include "app/DOZoriDidiro.h"
#include "platform/http/WebUrl.h"

#include "app/AppPlatform.h"
#include "app/AppWindow.h"
#include "app/DesktopLanguage.h"
#include "app/DesktopShell.h"
#include "app/Lang.h"
#include "app/LangLoader.h"
#include "app/PageBridge.h"
#include "app/Resources.h"
#include "app/RingTones.h"
#include "app/ScreenshotUpload.h"
#include "app/UIMain.h"
#include "app/WebConfig.h"
#include "platform/http/HttpClient.h"
#include "common/LocalisedFileColumns.h"
#include "common/IcoTool.h"
#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "common/UIText.h"
#include "common/UserFolder.h"
#include "model/QvliveConfigIntake.h"
#include "model/QvliveModelLocator.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace {

QString configText(const QString &key)
{
    return WebConfig::exists() ? WebConfig::getInstance()->key(key) : QString();
}

// The language tables' text; where the tables have none, their built-in text (a language file
// that did not load must not leave a message box without words).
QString uiText(const QString &key, const QStringList &args)
{
    QList<platform::Value> values;
    for (const QString &arg : args)
        values.append(platform::Value(arg));
    return Lang::getInstance()->getStrings(key, values);
}

// Hands key presses to the Back-key rule; a cancelled key goes no further.
class BackKeyFilter : public QObject
{
public:
    BackKeyFilter(std::function<bool(int)> rule, QObject *parent) : QObject(parent), m_rule(std::move(rule)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            return m_rule(static_cast<QKeyEvent *>(event)->key());
        return false;
    }

private:
    std::function<bool(int)> m_rule;
};

bool finitePositive(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

platform::Value DOZoriDidiro::builtInSysXML()
{
    platform::Value sys = platform::Value::object();
    sys.set(QStringLiteral("red5Method"), QStringLiteral("onAs3EventListener"));
    sys.set(QStringLiteral("rtmfpVideo"), QString::fromLatin1(kRtmfpVideo));
    return sys;
}

DOZoriDidiro::DOZoriDidiro(AppPlatform &platform, QObject *parent)
    : BaseApp(parent), m_platform(platform), m_model(QvliveModelLocator::getInstance()),
      m_res(Resources::getInstance()), m_sysXML(builtInSysXML()), m_rings(new RingTones(this))
{
    UIText::setLookup(uiText);
    m_services.install();
    m_desktop = std::make_unique<DesktopShell>(*this);
    m_screenshot = std::make_unique<ScreenshotUpload>(*this);
    connect(this, &BaseApp::webConfigSuccess, this, &DOZoriDidiro::webConfigSuccessHandler);
    connect(this, &BaseApp::webConfigFault, this, &DOZoriDidiro::webConfigFaultHandler);
}

DOZoriDidiro::~DOZoriDidiro()
{
    UIText::setLookup({});
    if (m_window)
        delete m_window.data();
}

void DOZoriDidiro::start()
{
    if (!m_window) {
        m_window = new AppWindow;
        if (auto *qt = dynamic_cast<QtAppPlatform *>(&m_platform))
            qt->setNativeWindow(m_window);
        // A language picked on the login view renames the window too.
        connect(Lang::getInstance(), &Lang::langChange, m_window, [this] { showTitle(); });
    }
    PopUpManager::setApplication(m_window);
    initializeHandler();
    // The root view comes after "initialize": it reads the configuration holder, which
    // initializeHandler has created by now.
    m_uiMain = new UIMain(m_window);
    m_window->setRootView(m_uiMain);
    creationCompleteHandler();
    // The desktop's window starts maximised, as an entry maximises it, so that a start at the
    // login view looks like every other.
    if (m_model->currentPlatform() == QLatin1String("1"))
        m_window->showMaximized();
    else
        m_window->show();
    applicationCompleteHandler();
}

void DOZoriDidiro::initializeHandler()
{
    // The launch options come first, so that whatever the configuration load says (a failure
    // above all) speaks the language the user asked for.
    if (m_launchSource)
        LaunchParameters::readParameters(*m_model, m_launchSource, false);
    initWebConfig(m_configPrefix);
    m_model->setCurrentPlatform(QStringLiteral("0"));
    // Only tests whether a hosting page is there; outside a page the bridge is not available.
    if (!m_platform.pageBridge().call(QStringLiteral("function(){return document.location.href.toString()}")))
        initializeOtherHandler();
}

void DOZoriDidiro::initializeOtherHandler()
{
    m_model->setRoomID(QStringLiteral(""));
    m_model->setCurrentPlatform(QStringLiteral("1"));
    const QRect visible = m_platform.visibleBounds();
    const QSize start = AppWindow::startSizeOn(visible);
    m_model->setRoomWidth(start.width());
    m_model->setRoomHeight(start.height());
    if (QWidget *native = m_platform.nativeWindow()) {
        native->resize(int(m_model->roomWidth()), int(m_model->roomHeight()));
        if (auto *window = qobject_cast<AppWindow *>(native)) {
            window->keepSmallestSize(native->size());
            // The start-up sizes the hidden window from the room; from the first showing on the
            // room follows the window (a window manager may fit it to the screen, or maximise it).
            connect(window, &AppWindow::resized, this, [this, window] {
                if (window->isVisible())
                    onWinResizeHandler();
            });
            connect(window, &AppWindow::displayStateChanged, m_desktop.get(), &DesktopShell::stateChangeHandler);
            window->setClosingHandler([this] { m_desktop->closingHandler(); });
        }
        return;
    }
    const QString version = m_platform.runtimeVersion();
    const bool ios = version.startsWith(QLatin1String("IOS"));
    const bool android = !ios && version.startsWith(QLatin1String("AND"));
    if (!ios && !android)
        return;
    if (ios) {
        m_model->setCurrentPlatform(QStringLiteral("3"));
        const QRect full = m_platform.screenBounds();
        // Always landscape over the whole screen.
        const bool wide = visible.width() > visible.height();
        m_model->setRoomWidth(wide ? full.width() : full.height());
        m_model->setRoomHeight(wide ? full.height() : full.width());
    } else {
        m_model->setCurrentPlatform(QStringLiteral("2"));
        m_model->setRoomWidth(visible.width());
        m_model->setRoomHeight(visible.height());
    }
    // The Back key of the whole application goes through the Back-key rule.
    auto *keys = new BackKeyFilter([this](int key) { return handleKeys(key); }, this);
    QCoreApplication::instance()->installEventFilter(keys);
    m_platform.keepAwake();
}

void DOZoriDidiro::creationCompleteHandler()
{
    m_creationCompleteFlag = true;
    if (m_webConfigSuccessFlag)
        init();
}

void DOZoriDidiro::webConfigSuccessHandler()
{
    m_webConfigSuccessFlag = true;
    if (m_creationCompleteFlag)
        init();
}

void DOZoriDidiro::webConfigFaultHandler(const QString &reason)
{
    qWarning().noquote() << "web configuration not loaded:" << reason;
    if (m_model->currentPlatform() == QLatin1String("2"))
        m_backQuit = true;
    reportConfigFault();
}

void DOZoriDidiro::reportConfigFault()
{
    // Without a configuration there is no language list: load the chosen (or default)
    // language's file from the default place to say so, and offer to try again or to quit.
    settleLanguage();
    auto *loader = new LangLoader(Lang::getInstance(), this);
    connect(loader, &LangLoader::finished, this, [this, loader] {
        loader->deleteLater();
        Lang::getInstance()->init(m_model->currentLang());
        UIAlert::show(UIText::get(QStringLiteral("Public_WebConfigFault")), QString(), [this] { retryWebConfig(); },
                      [this] { quitAfterConfigFault(); }, &IcoTool::ICO_INFO_FAILED(), 0, UIText::get(QStringLiteral("Public_Retry")),
                      UIText::get(QStringLiteral("Public_TrayQuit")), true, false);
    });
    loader->start({m_model->currentLang()}, QStringLiteral("lang/"));
}

void DOZoriDidiro::retryWebConfig()
{
    ++m_configRetries;
    initWebConfig(m_configPrefix);
}

void DOZoriDidiro::quitAfterConfigFault()
{
    if (m_window)
        m_window->closeForExit();
    m_platform.exit(0);
}

void DOZoriDidiro::applicationCompleteHandler()
{
    if (m_model->currentPlatform() != QLatin1String("1") || !m_window)
        return;
    connect(m_window, &AppWindow::keyPressed, m_screenshot.get(), &ScreenshotUpload::onKDown, Qt::UniqueConnection);
}

void DOZoriDidiro::init()
{
    if (m_initFlag)
        return;
    m_initFlag = true;
    ++m_initCount;
    m_model->setApp(this);
    m_model->setFlashSysXML(m_sysXML);
    m_model->setRed5Method(m_sysXML[QStringLiteral("red5Method")].stringOr());
    const QvliveConfigIntake::Lookup config = [](const QString &key) {
        if (!WebConfig::exists() || !WebConfig::getInstance()->root().child(key.toUtf8().constData()))
            return QString();
        return WebConfig::getInstance()->key(key);
    };
    // The configuration keys first: the launch parameters need some of them (`actionName`)
    // and touch none of the others.
    QvliveConfigIntake::applyWebConfig(*m_model, config);
    getParameters();
    // The document goes to the console for developers only, without its secrets.
    if (m_model->debugFlag() == QLatin1String("true") && WebConfig::exists())
        qInfo().noquote() << "web configuration:" << WebConfig::getInstance()->redactedText();
    m_model->setMessageWidth(QvliveModelLocator::DEFAULT_RIGHT_WIDTH() - 15);
    m_desktop->loadClosingChoice();
    resizeHandler();
    initLang();
}

void DOZoriDidiro::getParameters()
{
    const QString platform = m_model->currentPlatform();
    if (platform == QLatin1String("0")) {
        PageBridge &bridge = m_platform.pageBridge();
        LaunchParameters::readParameters(*m_model, [&bridge](const QString &name) { return bridge.parameter(name); }, true);
        bridge.addCallback(QStringLiteral("onresize"), [this](int w, int h) { onresizeHandler(w, h); });
        getProxyUrl();
    } else if (platform == QLatin1String("1")) {
        QvliveModelLocator::setDEFAULT_AUDIO_GAIN(80);
        // The desktop takes its launch values from the command line.
        if (m_launchSource)
            LaunchParameters::readParameters(*m_model, m_launchSource, false);
        if (!m_invokeLink.isEmpty())
            doInvokeEvent({m_invokeLink});
    }
    settleLanguage();
}

void DOZoriDidiro::settleLanguage()
{
    if (!m_model->currentLang().isEmpty())
        return;     // named at launch (a command-line option, a link, a page parameter)
    QString code;
    // The desktop's language, where it is one the configuration offers. A hosting page and the
    // phones decide for themselves.
    if (m_model->currentPlatform() == QLatin1String("1")) {
        const QString locale = DesktopLanguage::requested([this](const char *name) { return m_platform.environmentValue(name); });
        code = DesktopLanguage::choose(locale, offeredLanguages());
    }
    m_model->setCurrentLang(code.isEmpty() ? QStringLiteral("zh_CN") : code);
}

QStringList DOZoriDidiro::offeredLanguages()
{
    QStringList codes;
    if (WebConfig::exists())
        for (const LangLoader::Item &item : LangLoader::languageList(WebConfig::getInstance()->root()))
            codes << item.data;
    return codes;
}

void DOZoriDidiro::getProxyUrl()
{
    const std::optional<QString> page = m_platform.pageBridge().call(QStringLiteral("function(){return document.location.href.toString()}"));
    if (!page)
        return;     // no page address: the configured address stays as it is
    QString url = m_model->httpUrl();
    // The scheme is kept as configured; only "www." after it follows the page's address.
    const int schemeEnd = url.indexOf(QLatin1String("://"));
    const int hostStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
    const bool urlHasWww = url.mid(hostStart).startsWith(QLatin1String("www."));
    const bool pageHasWww = page->contains(QLatin1String("://www."));
    if (!pageHasWww && urlHasWww)
        url.remove(hostStart, 4);
    else if (pageHasWww && !urlHasWww)
        url.insert(hostStart, QLatin1String("www."));
    if (schemeEnd < 0)
        url.prepend(QLatin1String("http://"));
    m_model->setHttpUrl(url);
}

void DOZoriDidiro::resizeHandler()
{
    const double width = m_model->roomWidth(), height = m_model->roomHeight();
    m_model->setRoomSize(width, height);
    // The window takes the room size when start-up sizes it; later the window's own size is
    // what the room follows.
    if (m_window && !m_window->isVisible() && finitePositive(width) && finitePositive(height))
        m_window->resize(int(width), int(height));
}

void DOZoriDidiro::onresizeHandler(int width, int height)
{
    if (width == 0 || height == 0)
        return;
    m_model->setRoomWidth(width);
    m_model->setRoomHeight(height);
    resizeHandler();
}

void DOZoriDidiro::onWinResizeHandler()
{
    QWidget *window = m_platform.nativeWindow();
    const QRect bounds = m_platform.visibleBounds();
    if (!window || bounds.width() <= 1 || window->height() <= 1)
        return;
    // The room fills the window's client area: Qt's size already leaves the frame and the
    // title bar out, so nothing is taken off for them.
    m_model->setRoomWidth(window->width());
    m_model->setRoomHeight(window->height());
    resizeHandler();
}

void DOZoriDidiro::initLang()
{
    m_langCount = 0;
    const QList<LangLoader::Item> items =
        WebConfig::exists() ? LangLoader::languageList(WebConfig::getInstance()->root()) : QList<LangLoader::Item>();
    QStringList codes;
    if (items.isEmpty()) {
        m_langFlag = true;
        codes << m_model->currentLang();
    } else {
        for (const LangLoader::Item &item : items) {
            platform::Value entry = platform::Value::object();
            entry.set(QStringLiteral("label"), item.label);
            entry.set(QStringLiteral("data"), item.data);
            m_model->langList()->append(entry);
            codes << item.data;
        }
    }
    m_langLoader = new LangLoader(Lang::getInstance(), this);
    connect(m_langLoader, &LangLoader::finished, this, &DOZoriDidiro::onLoadComplate);
    m_langLoader->start(codes, m_model->langDir());
}

void DOZoriDidiro::onLoadComplate()
{
    // Every file has ended, arrived or not: a missing file never holds start-up up.
    m_langCount = m_langLoader ? m_langLoader->arrivedCount() + m_langLoader->failedCount() : 0;
    Lang::getInstance()->init(m_model->currentLang());
    showTitle();
    const int tipSize = QvliveConfigIntake::integer(configText(QStringLiteral("tipSize")));
    m_model->rebuildTipsList(tipSize, [](const QString &key) { return Lang::getInstance()->getStrings(key); });
    // A file that did not arrive, or a language nobody offers a file for, leaves texts
    // missing: say so (in the built-in English where the tables have nothing to say it with).
    const bool failed = m_langLoader && m_langLoader->failedCount() > 0;
    if (failed || !Lang::getInstance()->hasLanguage(m_model->currentLang()))
        UIAlert::showFail(UIText::get(QStringLiteral("Public_LangFileFault")));
    loadResSwf();
}

void DOZoriDidiro::showTitle()
{
    if (m_window)
        m_window->setWindowTitle(UIText::get(QStringLiteral("Public_AppTitle")));
}

void DOZoriDidiro::loadResSwf()
{
    if (m_uiMain) {
        m_uiMain->initMain();
        m_uiMain->setSelectedIndex(int(QvliveModelLocator::STATE_VIEW_INITIALIZE()));
    }
    emit startupFinished();
}

void DOZoriDidiro::doInvokeEvent(const QStringList &arguments)
{
    LaunchParameters::readInvokeLink(*m_model, arguments);
}

void DOZoriDidiro::laterStartHandler(const QString &link)
{
    if (m_model->currentPlatform() == QLatin1String("1"))
        m_desktop->undockHandler();
    if (!link.isEmpty())
        doInvokeEvent({link});
}

void DOZoriDidiro::exitClient()
{
    if (m_model->currentPlatform() == QLatin1String("0"))
        return;
    if (m_window)
        m_window->closeForExit();
    m_platform.exit(0);
}

void DOZoriDidiro::maximizeWindow(bool restoreFromTray)
{
    if (m_model->currentPlatform() != QLatin1String("1"))
        return;
    if (restoreFromTray)
        m_desktop->undockHandler();
    // A window the user sized keeps its size and state, through every entry and screenshot.
    if (m_window && m_window->isVisible() && !m_window->sizedByUser())
        m_window->showMaximized();
}

void DOZoriDidiro::downloadFile(const QString &url, const QString &fileName)
{
    const QUrl address(url);
    if (!platform::http::isWebUrl(address))
        return;
    // The user's downloads folder, where people look for what they saved, not the folder the
    // program was started from.
    const QString proposed = QDir(UserFolder::of(QStandardPaths::DownloadLocation)).filePath(fileName);
    auto *dialog = new QFileDialog(m_window, QString(), proposed);
    dialog->setObjectName(QStringLiteral("downloadDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setProxyModel(new LocalisedFileColumns(dialog));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this, address](const QString &target) {
        if (!target.isEmpty())
            saveDownload(address, target);
    });
    dialog->open();
}

void DOZoriDidiro::saveDownload(const QUrl &url, const QString &target)
{
    if (!platform::http::isWebUrl(url))
        return;
    platform::http::HttpClient::instance().send(
        platform::http::HttpRequest::get(url), this,
        [target](const platform::http::HttpResult &result) {
            QSaveFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write(result.body) != result.body.size() || !file.commit())
                qWarning().noquote() << "download not saved:" << target;
        },
        [](const platform::http::HttpFault &fault) { qWarning().noquote() << "download failed:" << fault.message; });
}

void DOZoriDidiro::screenShot()
{
    m_screenshot->capture();
}

void DOZoriDidiro::sysLock()
{
    if (m_model->currentPlatform() == QLatin1String("1") && m_window && m_window->isHidden())
        m_desktop->undockHandler();
}

bool DOZoriDidiro::handleKeys(int key)
{
    if (key != Qt::Key_Back)
        return false;
    if (!m_backQuit) {
        m_backQuit = true;
        UIAlert::showAlert(UIText::get(QStringLiteral("Public_AgainExitProgram")), 3, true, false);
        return true;
    }
    m_desktop->leaveRoomAndExit();
    return false;
}
