#pragma once

#include "model/ModelServices.h"

#include <QPointer>

class DOZoriDidiro;

// The application's services as the room model sees them: the web configuration, the language
// tables, the request utility, and the application object's exit, download and ring tones. The
// application installs one at start-up; tests install one without an application object, where
// exit, download and ring tones do nothing.
class AppModelServices : public ModelServices
{
public:
    explicit AppModelServices(DOZoriDidiro *application = nullptr);
    ~AppModelServices() override;

    // Makes this the model's services until it is destroyed or another is installed.
    void install();

    QString config(const QString &key) const override;
    QString lang(const QString &key) const override;
    QString langs(const QString &key, const QList<platform::Value> &values) const override;
    void changeLanguage(const QString &code) override;
    void exitClient() override;
    bool downloadFile(const QUrl &url, const QString &fileName) override;
    void drawAttention() override;
    void playSound(const QUrl &url, int loop) override;
    void httpLoader(const QString &url, const platform::Value &params, ResultHandler onResult, FaultHandler onFault,
                    const QString &method, bool busyCursor, QObject *context) override;
    void requestURL(const QString &url, ResultHandler onResult, bool busyCursor) override;
    bool forwardURL(const QString &url, const platform::Value &data, const QString &method,
                    const QString &window) override;

private:
    QPointer<DOZoriDidiro> m_application;
};
