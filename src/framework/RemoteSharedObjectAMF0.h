#pragma once

#include "framework/IListener.h"
#include "platform/value/Value.h"

#include <QObject>
#include <QString>

#include <memory>

namespace platform::net {
class ClientObject;
class NetConnection;
class SharedObject;
}

// A remote-shared-object service: the shared object opened with getRemote, whose sync events
// ("sync", data: the change list) and asynchronous errors ("asyncError") it dispatches again.
// The other operations pass through to the shared object and need getRemote first.
class RemoteSharedObjectAMF0 : public QObject, public IListener
{
    Q_OBJECT
public:
    static inline const QString SYNC = QStringLiteral("sync");
    static inline const QString ASYNC_ERROR = QStringLiteral("asyncError");

    RemoteSharedObjectAMF0();
    ~RemoteSharedObjectAMF0() override;

    QString name;
    QString uri;
    QString concurrency = QStringLiteral("single");
    bool showBusyCursor = false;

    void getRemote(const QString &objectName, const QString &address = QString(), bool persistence = false,
                   bool secure = false);
    bool connect(platform::net::NetConnection *connection);
    void close();
    bool send(const QString &handler, const QList<platform::Value> &arguments = {});
    void setProperty(const QString &slot, const platform::Value &value = platform::Value::null());
    void setDirty(const QString &slot);
    platform::Value sharedObjectData() const;
    void setClient(std::shared_ptr<platform::net::ClientObject> client);

    platform::net::SharedObject *sharedObject() const { return m_sharedObject; }

private:
    platform::net::SharedObject *m_sharedObject = nullptr;
};
