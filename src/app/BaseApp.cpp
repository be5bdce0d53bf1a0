#include "app/BaseApp.h"

#include "app/Lang.h"
#include "app/WebConfig.h"

#include <QPointer>

BaseApp::BaseApp(QObject *parent) : QObject(parent), m_lang(Lang::getInstance()) {}

void BaseApp::initWebConfig(const QString &prefix)
{
    QPointer<BaseApp> self(this);
    m_webConfig = WebConfig::getInstance(
        [self] {
            if (self)
                emit self->webConfigSuccess();
        },
        WebConfig::configAddress(prefix),
        [self](const QString &reason) {
            if (self)
                emit self->webConfigFault(reason);
        });
}
