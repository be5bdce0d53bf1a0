#pragma once

#include <QObject>
#include <QString>

class Lang;
class WebConfig;

// The application base: starts the one load of the web configuration file and turns its outcome
// into exactly one of webConfigSuccess (the document is set by then) or webConfigFault.
class BaseApp : public QObject
{
    Q_OBJECT
public:
    explicit BaseApp(QObject *parent = nullptr);

    WebConfig *webConfig() const { return m_webConfig; }
    Lang *lang() const { return m_lang; }

    // prefix + "webConfig.xml?rnd=" + a random number, relative to the program's location.
    // Called again after a failed load, it loads again.
    void initWebConfig(const QString &prefix);

Q_SIGNALS:
    void webConfigSuccess();
    void webConfigFault(const QString &reason);

private:
    WebConfig *m_webConfig = nullptr;
    Lang *m_lang;
};
