#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace platform::http {
struct HttpFault;
}

// What the room model needs of the application above it: configuration keys, language texts,
// the application's exit, download and ring tones, and the web application's requests. The application
// installs its implementation at start-up (ModelNeighbours::install), so the model never
// includes the application.
class ModelServices
{
public:
    using ResultHandler = std::function<void(const QString &data)>;
    using FaultHandler = std::function<void(const platform::http::HttpFault &fault)>;

    virtual ~ModelServices() = default;

    // A web configuration key as text; empty when the key or the document is missing.
    virtual QString config(const QString &key) const = 0;
    // A language text by key, and with "{0}", "{1}", ... replaced by the values.
    virtual QString lang(const QString &key) const = 0;
    virtual QString langs(const QString &key, const QList<platform::Value> &values) const = 0;
    // Makes `code` the current language of the tables and announces it to the views.
    virtual void changeLanguage(const QString &code) = 0;

    // Ends the application.
    virtual void exitClient() = 0;
    // Offers to save `url` under the suggested name; false when nothing was offered.
    virtual bool downloadFile(const QUrl &url, const QString &fileName) = 0;
    // Asks for the user's attention; nothing where the application has no way to.
    virtual void drawAttention() {}
    // Plays the ring tone at `url` (http or https) `loop` times.
    virtual void playSound(const QUrl &url, int loop) = 0;

    // A request to the web application: `params`' named fields become the form variables.
    // Exactly one of the handlers runs; they are dropped when `context` dies first.
    virtual void httpLoader(const QString &url, const platform::Value &params, ResultHandler onResult,
                            FaultHandler onFault, const QString &method, bool busyCursor, QObject *context) = 0;
    // A plain GET whose reply text goes to `onResult`; failures are only logged.
    virtual void requestURL(const QString &url, ResultHandler onResult, bool busyCursor) = 0;
    // Opens `url` in a browser window; false when nothing was opened.
    virtual bool forwardURL(const QString &url, const platform::Value &data, const QString &method,
                            const QString &window) = 0;
};
