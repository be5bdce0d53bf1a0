#include "app/BaseApp.h"

#include "app/Lang.h"
#include "app/WebConfig.h"

#include <QPointer>

BaseApp::BaseApp(QObject *parent) : QObject(parent), m_lang(Lang::getInstance()) {}

void BaseApp::initWebConfig(const QString &prefix)
{
    QPointer<BaseApp> self(this);
    const auto success = [self] {
        if (self)
            emit self->webConfigSuccess();
    };
    const auto fault = [self](const QString &reason) {
        if (self)
            emit self->webConfigFault(reason);
    };
    // A second call after a failed load is the user's retry: the holder loads again.
    if (WebConfig::exists() && m_webConfig && !m_webConfig->xml()) {
        m_webConfig->reload(success, WebConfig::configAddress(prefix), fault);
        return;
    }
    m_webConfig = WebConfig::getInstance(success, WebConfig::configAddress(prefix), fault);
}
