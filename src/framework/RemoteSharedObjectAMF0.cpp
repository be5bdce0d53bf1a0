/*
 * Opens a shared object and turns its signals into events of this service. getRemote has to run
 * first: it creates the object and hooks up its sync and asyncError signals, while the other
 * operations reach the object through a check that throws std::logic_error as long as there is
 * none. A later getRemote replaces the object, so a pointer taken from sharedObject() before it is
 * no longer valid.
 */
#include "framework/RemoteSharedObjectAMF0.h"

#include "platform/net/NetConnection.h"
#include "platform/net/SharedObject.h"

#include <stdexcept>

using platform::Value;

namespace {

// Turns a call made too early into an exception instead of a null dereference; a valid pointer
// comes back unchanged, so callers can chain on it.
platform::net::SharedObject *required(platform::net::SharedObject *object)
{
    if (!object)
        throw std::logic_error("the shared object is not open: call getRemote first");
    return object;
}

} // namespace

RemoteSharedObjectAMF0::RemoteSharedObjectAMF0() = default;
RemoteSharedObjectAMF0::~RemoteSharedObjectAMF0() = default;

void RemoteSharedObjectAMF0::getRemote(const QString &objectName, const QString &address, bool persistence, bool)
{
    name = objectName;
    uri = address;
    // Deleting the former object also ends its signal connections, so its events cannot mix with
    // those of the new one. Before the first call the pointer is null and the delete does nothing.
    delete m_sharedObject;
    m_sharedObject = platform::net::SharedObject::getRemote(objectName, address, persistence, this);
    QObject::connect(m_sharedObject, &platform::net::SharedObject::sync, this, [this](const QList<Value> &changes) {
        dispatchEvent(std::make_shared<platform::events::Event>(SYNC, Value(changes)));
    });
    QObject::connect(m_sharedObject, &platform::net::SharedObject::asyncError, this, [this](const QString &text) {
        dispatchEvent(std::make_shared<platform::events::Event>(ASYNC_ERROR, Value(text)));
    });
}

bool RemoteSharedObjectAMF0::connect(platform::net::NetConnection *connection)
{
    return required(m_sharedObject)->connect(connection);
}

void RemoteSharedObjectAMF0::close() { required(m_sharedObject)->close(); }

bool RemoteSharedObjectAMF0::send(const QString &handler, const QList<Value> &arguments)
{
    return required(m_sharedObject)->send(handler, arguments);
}

void RemoteSharedObjectAMF0::setProperty(const QString &slot, const Value &value)
{
    required(m_sharedObject)->setProperty(slot, value);
}

void RemoteSharedObjectAMF0::setDirty(const QString &slot) { required(m_sharedObject)->setDirty(slot); }

Value RemoteSharedObjectAMF0::sharedObjectData() const { return required(m_sharedObject)->data(); }

void RemoteSharedObjectAMF0::setClient(std::shared_ptr<platform::net::ClientObject> client)
{
    required(m_sharedObject)->setClient(std::move(client));
}
