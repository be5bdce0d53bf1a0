#pragma once

#include "model/ModelServices.h"
#include "platform/value/Value.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// What the room model's room logic asks of the rest of the program: configuration keys,
// language texts, the hosting page, the application's exit and file download, the web
// application's requests, fetching an address ahead of use and ring tones. The application
// installs its services at start-up; the hooks let the shell plug in what only it has and let
// tests watch what happened.
class ModelNeighbours
{
public:
    ModelNeighbours() = delete;

    // The application's services (not owned; null uninstalls). Without them there is no
    // configuration, every text is empty, exit and download do nothing and requests fail.
    static void install(ModelServices *services);
    static ModelServices *services();

    // A web configuration key as text: empty when the key or the document is missing, and
    // "null"/"undefined" read as empty.
    static QString config(const QString &key);
    // A language text by key, and with "{0}", "{1}", ... replaced by the values.
    static QString lang(const QString &key);
    static QString langs(const QString &key, const QList<platform::Value> &values);
    // Makes `code` the language of every text.
    static void changeLanguage(const QString &code);

    // Replaces the web configuration for lookups (tests; the application leaves it empty).
    static inline std::function<QString(const QString &key)> configLookup;
    // Calls a function of the hosting web page; false where there is no page.
    static inline std::function<bool(const QString &function, const QString &argument)> pageCall;
    // Ends the application (the application's exit by default).
    static inline std::function<void()> exitClient;
    // Asks for the user's attention, as the application does for a docked, minimised or
    // inactive window (its tray blink and taskbar flash by default).
    static inline std::function<void()> attention;
    // Offers to save `url` under the suggested name (the application's download by default);
    // false when nothing was offered.
    static inline std::function<bool(const QUrl &url, const QString &fileName)> saveFile;
    // Fetches an address ahead of its use and keeps nothing of it.
    static inline std::function<void(const QUrl &url)> prefetch;
    // Plays a ring tone `loop` times (the application's ring tones by default).
    static inline std::function<void(const QUrl &url, int loop)> playSound;

    // The services, through their hook when one is set.
    static bool callPage(const QString &function, const QString &argument = QString());
    static void exitApplication();
    static void drawAttention();
    static bool offerDownload(const QUrl &url, const QString &fileName);
    static void fetchAhead(const QUrl &url);
    static void ring(const QUrl &url, int loop);

    // A request to the web application; exactly one of the handlers runs (the fault one, at
    // once, without installed services).
    static void httpLoader(const QString &url, const platform::Value &params, ModelServices::ResultHandler onResult,
                           ModelServices::FaultHandler onFault, const QString &method = QStringLiteral("POST"),
                           bool busyCursor = false, QObject *context = nullptr);
    // Opens `url` in a browser window; false when nothing was opened.
    static bool forwardURL(const QString &url, const platform::Value &data = platform::Value::null(),
                           const QString &method = QStringLiteral("GET"), const QString &window = QStringLiteral("_blank"));

    // Empties every hook (tests); the installed services stay.
    static void reset();
};
