#pragma once

#include "platform/net/ClientObject.h"
#include "platform/net/MessageHandler.h"
#include "platform/rtmp/SharedObjectMessage.h"
#include "platform/value/Value.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace platform::net {

class NetConnection;

// A remote shared object: named slots that the server keeps and copies to every client that
// has the object open, and broadcast calls to handler methods on every such client.
//
// `sync` carries the change list of each server message, one Value object per entry:
//   {code: "clear"}                         the slots were reset; the server's contents follow
//   {code: "success", name, oldValue}       the server accepted this client's write
//   {code: "reject",  name, oldValue}       the server kept another value for this client's write
//   {code: "change",  name, oldValue}       another client changed the slot
//   {code: "delete",  name, oldValue}       the slot was deleted
// Slot values are read from `data()` (they are already in place when `sync` is sent).
//
// Writes (`setProperty`, `setDirty`) change the local copy at once and are sent together
// after the current event has been handled, so a value set and then marked dirty goes out
// once. Writes made while the object is not connected are sent after the next connect.
//
// A reconnection: after the connection has come back, `connect` again. The object asks with
// its stored version and the server answers with "clear" and every slot.
class SharedObject : public QObject, public MessageHandler
{
    Q_OBJECT
public:
    SharedObject(const QString &name, const QString &uri, bool persistent, QObject *parent = nullptr);
    ~SharedObject() override;
    // The usual way to make one: the object for `name` at `uri` (normally the connection's
    // own address).
    static SharedObject *getRemote(const QString &name, const QString &uri, bool persistent = false,
                                   QObject *parent = nullptr);

    QString name() const { return m_name; }
    QString uri() const { return m_uri; }
    bool isPersistent() const { return m_persistent; }
    quint32 version() const { return m_version; }
    // True from the server's confirmation of `connect` until `close` or the connection's loss.
    bool isConnected() const { return m_connected; }

    // Opens the object over `connection`; false when the connection is not up.
    bool connect(NetConnection *connection);
    void close();

    // The receiver of broadcast calls: `send("onDrawMove", ...)` by any client runs the
    // method "onDrawMove" of every client's object. Calls to names it lacks are dropped.
    void setClient(std::shared_ptr<ClientObject> client) { m_client = std::move(client); }

    // The slots as an object (field per slot) and one slot (undefined when there is none).
    Value data() const { return m_data; }
    Value data(const QString &slot) const { return m_data.get(slot); }
    // Writes a slot; undefined deletes it. A write of the value already held sends nothing.
    void setProperty(const QString &slot, const Value &value);
    // Sends the slot's current value (or its deletion) even when it did not change.
    void setDirty(const QString &slot);

    // Calls `handler` with `arguments` on every client that has the object open, this one too
    // (the server echoes it back). False when not connected or the arguments cannot be sent.
    bool send(const QString &handler, const QList<Value> &arguments = {});
    template <typename... Args>
    bool send(const QString &handler, const Value &first, const Args &...rest)
    {
        return send(handler, QList<Value>{first, Value(rest)...});
    }

    void handleMessage(const rtmp::Message &message) override;
    // An object whose connect was not confirmed yet reports "SharedObject.Connect.Failed".
    void connectionLost() override;
    Activity activity() const override
    {
        return m_opening || !m_awaiting.isEmpty() ? Activity::Awaiting : Activity::None;
    }

Q_SIGNALS:
    void sync(const QList<platform::Value> &changeList);
    // Every broadcast call received, after the client object's method of that name has run.
    void messageReceived(const QString &handler, const QList<platform::Value> &arguments);
    // Server status about the object ({code, level}), e.g. a refused persistence.
    void netStatus(const platform::Value &info);
    void asyncError(const QString &text);

private:
    rtmp::SharedObjectMessage header() const;
    bool sendEvents(const QList<rtmp::SharedObjectEvent> &events);
    void scheduleFlush();
    void flush();
    void apply(const rtmp::SharedObjectEvent &event, QList<Value> &changes);
    void deliver(QList<Value> &changes);
    void detach();
    void markDirty(const QString &slot, const Value &oldValue);
    void reapplyUnsent();
    void forgetSentWrites();
    Value takeAwaiting(const QString &slot);

    QString m_name;
    QString m_uri;
    bool m_persistent;
    quint32 m_version = 0;
    bool m_connected = false;
    bool m_opening = false;                 // asked to open, no confirmation yet
    bool m_flushScheduled = false;
    QPointer<NetConnection> m_connection;
    std::shared_ptr<ClientObject> m_client;
    Value m_data = Value::object();
    QStringList m_dirty;                    // slots to send, in the order they were written
    QHash<QString, Value> m_unsent;         // their values (undefined: delete), kept apart from
                                            // m_data, which the server's clear wipes
    QHash<QString, Value> m_unsentOld;      // their value before the first of those writes
    // Writes sent and not yet answered, per slot in the order sent: the value each replaced.
    // The server answers every write with a success or, refused, with its own value.
    QHash<QString, QList<Value>> m_awaiting;
};

} // namespace platform::net
