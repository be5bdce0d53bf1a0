#pragma once

#include "framework/AsyncToken.h"
#include "framework/IListener.h"
#include "framework/Method.h"
#include "framework/ResponderAMF0.h"
#include "platform/value/Value.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform::net {
class ClientObject;
class NetConnection;
}

// A remote-object proxy over one media-server connection (AMF0): any method called on it is a
// remote call of that name with a call token; answers come back as "result" or "fault" events
// from the proxy and from the declaration of the same name in `methods`. The connection's
// status events are dispatched again from the proxy as "netStatus" events carrying the info,
// and a refused connection attempt as a "securityError" event.
class RemoteObjectFMS : public QObject, public IListener
{
    Q_OBJECT
public:
    static inline const QString NET_STATUS = QStringLiteral("netStatus");
    static inline const QString SECURITY_ERROR = QStringLiteral("securityError");

    RemoteObjectFMS();
    ~RemoteObjectFMS() override;

    QString source = QStringLiteral("");
    QString concurrency = QStringLiteral("single");
    bool makeObjectsBindable = false;
    bool showBusyCursor = false;
    QList<std::shared_ptr<Method>> methods;

    // Shows (true) or removes (false) the busy cursor while a call is out, for proxies with
    // `showBusyCursor`; the widget layer provides it.
    static inline std::function<void(bool)> busyCursor;

    // The connection: opened to `source` (set from `url` when given) with args[0] as the one
    // connect argument when there is none yet, or reopened when it is down and a new address
    // is given; a connection that is up, or down with no new address, is returned as it is.
    std::shared_ptr<platform::net::NetConnection> gatewayConnection(const QString &url = QString(),
                                                                    const QList<platform::Value> &args = {});

    // A remote call named `name`; "connect" only opens the connection (first argument the
    // address, the rest the connect argument) and returns null.
    std::shared_ptr<AsyncToken> callProperty(const QString &name, const QList<platform::Value> &args = {});

    platform::Value getProperty(const QString &name) const;
    void setProperty(const QString &name, const platform::Value &value);

    void setQueryResult(const QString &methodName, const platform::Value &result);
    void setQueryFault(const QString &methodName, const platform::Value &info);

    std::shared_ptr<platform::net::ClientObject> client();
    void setClient(std::shared_ptr<platform::net::ClientObject> client);
    QString uri();

private:
    void dispatchEventHandler(const platform::events::EventPtr &event, const QString &methodName);
    void attachStatusListener();
    void checkRemoveBusyCursor();

    std::shared_ptr<platform::net::NetConnection> m_gatewayConnection;
    QMetaObject::Connection m_statusConnection;
    QHash<QString, platform::Value> m_methodResultLookup;
    QHash<QString, std::shared_ptr<ResponderAMF0>> m_methodResponderLookup;
};
