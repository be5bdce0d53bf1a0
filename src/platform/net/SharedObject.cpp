/*
 * Keeps a local copy of a named object's slots in step with a server's copy. A local write changes
 * the data immediately and marks the slot dirty; a queued flush then sends the dirty slots in one
 * message and moves their old values to a list that awaits answers. Incoming events update the
 * data, match answers to those old values and build the change list that sync reports. Writes made
 * while the object is not open stay queued and go out once the server confirms the open.
 */
#include "platform/net/SharedObject.h"

#include "platform/net/NetConnection.h"

#include <QMetaObject>

#include <utility>

namespace platform::net {

namespace {

using rtmp::SharedObjectEvent;
using Type = SharedObjectEvent::Type;

// A null slot name marks an entry about the whole object, such as "clear", which carries only a
// code.
Value changeEntry(const char *code, const QString &slot = {}, const Value &oldValue = {})
{
    Value entry = Value::object();
    entry.set(QStringLiteral("code"), QString::fromLatin1(code));
    if (!slot.isNull()) {
        entry.set(QStringLiteral("name"), slot);
        entry.set(QStringLiteral("oldValue"), oldValue);
    }
    return entry;
}

} // namespace

SharedObject::SharedObject(const QString &name, const QString &uri, bool persistent, QObject *parent)
    : QObject(parent), m_name(name), m_uri(uri), m_persistent(persistent)
{
}

SharedObject::~SharedObject()
{
    close();
}

SharedObject *SharedObject::getRemote(const QString &name, const QString &uri, bool persistent, QObject *parent)
{
    return new SharedObject(name, uri, persistent, parent);
}

// True means that the open request went out or is already out. The object is usable only once the
// server's UseSuccess arrives.
bool SharedObject::connect(NetConnection *connection)
{
    if (!connection || !connection->isConnected())
        return false;
    // Leaving the old connection first sends the release there, while m_connection still points to
    // it.
    if (m_connection && m_connection != connection)
        close();
    // An open asked on this connection is answered once: a second would bring the contents
    // (and the calls since) twice.
    if (m_connection == connection && m_opening)
        return true;
    m_connection = connection;
    m_connected = false;
    connection->addSharedObjectHandler(this);
    m_opening = sendEvents({SharedObjectEvent::of(Type::Use)});
    return m_opening;
}

void SharedObject::close()
{
    if (m_opening && m_connection)
        m_connection->abandonSharedObjectOpen(m_name);
    // The release has to go out before detach(), which clears the connection that sendEvents()
    // needs.
    if (m_connected || m_opening)
        sendEvents({SharedObjectEvent::of(Type::Release)});
    detach();
}

// The data and the unsent writes are kept, so a later connect can still send them.
void SharedObject::detach()
{
    if (m_connection)
        m_connection->removeSharedObjectHandler(this);
    m_connection = nullptr;
    m_connected = false;
    m_opening = false;
    forgetSentWrites();
}

// An undefined value deletes the slot. Deleting an absent slot or storing an equal value changes
// nothing and sends nothing.
void SharedObject::setProperty(const QString &slot, const Value &value)
{
    const bool present = m_data.has(slot);
    if (value.isUndefined() ? !present : (present && m_data.get(slot) == value))
        return;
    const Value old = m_data.get(slot);
    if (value.isUndefined())
        m_data.remove(slot);
    else
        m_data.set(slot, value);
    markDirty(slot, old);
}

void SharedObject::setDirty(const QString &slot)
{
    // This skips the equality test in setProperty(), so the slot is sent even if its value is
    // unchanged. The current value also stands as the old one.
    markDirty(slot, m_data.get(slot));
}

void SharedObject::markDirty(const QString &slot, const Value &oldValue)
{
    if (!m_dirty.contains(slot))
        m_dirty.append(slot);
    m_unsent.insert(slot, m_data.get(slot));
    // Only the first old value since the last flush is kept. A slot going from 1 to 2 to 3 before
    // a flush sends a single change to 3, with 1 as its old value.
    if (!m_unsentOld.contains(slot))
        m_unsentOld.insert(slot, oldValue);
    scheduleFlush();
}

void SharedObject::forgetSentWrites()
{
    // Writes that went out on a connection now gone get no answer; the server's contents
    // after the next connect tell what became of them. Unsent ones stay queued.
    m_awaiting.clear();
}

Value SharedObject::takeAwaiting(const QString &slot)
{
    const auto it = m_awaiting.find(slot);
    if (it == m_awaiting.end())
        return {};
    // Answers are matched to a slot's writes oldest first. An emptied list is erased because
    // apply() takes the mere presence of the slot as a sign of a write still waiting.
    const Value oldValue = it->takeFirst();
    if (it->isEmpty())
        m_awaiting.erase(it);
    return oldValue;
}

void SharedObject::reapplyUnsent()
{
    // Writes not yet sent stay this client's view of their slots until the server answers.
    for (const QString &slot : std::as_const(m_dirty)) {
        // An undefined value stands for a removal not yet sent, so the slot is taken out again
        // even if the server has just set it.
        const Value value = m_unsent.value(slot);
        if (value.isUndefined())
            m_data.remove(slot);
        else
            m_data.set(slot, value);
    }
}

bool SharedObject::send(const QString &handler, const QList<Value> &arguments)
{
    // Unlike slot writes, calls are not queued: one made while the object is not open is refused.
    if (!m_connected)
        return false;
    return sendEvents({SharedObjectEvent::of(Type::SendMessage, handler, {}, arguments)});
}

rtmp::SharedObjectMessage SharedObject::header() const
{
    rtmp::SharedObjectMessage message;
    message.name = m_name;
    // The version is the one from the last message received, as handleMessage() stored it.
    message.version = m_version;
    message.persistent = m_persistent;
    return message;
}

bool SharedObject::sendEvents(const QList<SharedObjectEvent> &events)
{
    if (!m_connection || !m_connection->isConnected())
        return false;
    rtmp::SharedObjectMessage message = header();
    message.events = events;
    const std::optional<rtmp::Message> encoded = message.encode(m_connection->objectEncoding());
    return encoded && m_connection->sendMessage(*encoded);
}

void SharedObject::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    // Further writes before the event loop runs join the same flush, so three setProperty() calls
    // in a row make one message.
    m_flushScheduled = true;
    QMetaObject::invokeMethod(this, &SharedObject::flush, Qt::QueuedConnection);
}

void SharedObject::flush()
{
    // Cleared even when nothing can be sent yet, so that later writes can schedule a flush again.
    m_flushScheduled = false;
    // Writes wait for the object to be open; the next connect sends them.
    if (!m_connected || m_dirty.isEmpty())
        return;
    QList<SharedObjectEvent> events;
    for (const QString &slot : std::as_const(m_dirty)) {
        const Value value = m_unsent.value(slot);
        if (value.isUndefined())
            events.append(SharedObjectEvent::of(Type::RequestRemove, slot));
        else
            events.append(SharedObjectEvent::of(Type::RequestChange, slot, value));
    }
    // A failed send leaves the writes queued. After a successful one, each slot's old value joins
    // the end of its waiting list: a slot sent as 2 and then as 3, starting from 1, waits with 1
    // and 2.
    if (sendEvents(events)) {
        for (const QString &slot : std::as_const(m_dirty))
            m_awaiting[slot].append(m_unsentOld.take(slot));
        m_dirty.clear();
        m_unsent.clear();
    }
}

void SharedObject::handleMessage(const rtmp::Message &message)
{
    const rtmp::SharedObjectMessage::DecodeResult decoded = rtmp::SharedObjectMessage::decode(message);
    if (decoded.message.name != m_name)
        return;
    if (!decoded.ok()) {
        // The events read before the damage still apply; the rest is lost.
        Q_EMIT asyncError(QStringLiteral("Bad shared-object message for %1: %2").arg(m_name, decoded.error));
    }
    // Slots and client handlers called below may delete this object, so the guard is tested before
    // members are touched again.
    QPointer<SharedObject> self(this);
    m_version = decoded.message.version;
    const bool wasConnected = m_connected;
    QList<Value> changes;
    for (const SharedObjectEvent &event : decoded.message.events) {
        if (event.type == Type::SendMessage) {
            // Changes that came before the call are announced before it runs.
            deliver(changes);
            Value ignored;
            if (self && m_client && !m_client->invoke(event.name, event.arguments, ignored))
                Q_EMIT asyncError(QStringLiteral("Shared object %1 has no handler %2").arg(m_name, event.name));
            if (self)
                Q_EMIT messageReceived(event.name, event.arguments);
        } else {
            apply(event, changes);
        }
        if (!self)
            return;
    }
    // This runs before the final sync, so its listeners read this client's unsent values rather
    // than the server's for those slots.
    reapplyUnsent();
    deliver(changes);
    // Writes queued before the open are sent here, since flush() held them back until now.
    if (self && m_connected && !wasConnected)
        flush();
}

void SharedObject::apply(const SharedObjectEvent &event, QList<Value> &changes)
{
    switch (event.type) {
    case Type::UseSuccess:
        m_connected = true;
        m_opening = false;
        break;
    case Type::Clear:
        m_data = Value::object();
        changes.append(changeEntry("clear"));
        break;
    case Type::Change: {
        // Say a slot goes from 1 to 2 locally, the write is sent, and the server answers with a
        // change to 5. The slot becomes 5 and the entry is "reject" with old value 1. With no
        // write waiting, it would be "change" with old value 2.
        const Value old = m_data.get(event.name);
        m_data.set(event.name, event.value);
        // A change for a slot this client is still waiting on means the server kept
        // someone else's value.
        if (m_awaiting.contains(event.name))
            changes.append(changeEntry("reject", event.name, takeAwaiting(event.name)));
        else
            changes.append(changeEntry("change", event.name, old));
        break;
    }
    case Type::Success:
        // The data needs no update, as setProperty() stored the value when it was written.
        changes.append(changeEntry("success", event.name, takeAwaiting(event.name)));
        break;
    case Type::Remove: {
        const Value old = m_data.get(event.name);
        m_data.remove(event.name);
        // A removal settles every write of the slot still waiting, so a later change to it is
        // reported as "change" and not "reject".
        m_awaiting.remove(event.name);
        changes.append(changeEntry("delete", event.name, old));
        break;
    }
    case Type::Status: {
        Value info = Value::object();
        info.set(QStringLiteral("code"), event.name);
        info.set(QStringLiteral("level"), event.value.toString());
        Q_EMIT netStatus(info);
        break;
    }
    default:
        // Requests travel from clients to the server only.
        break;
    }
}

void SharedObject::deliver(QList<Value> &changes)
{
    if (changes.isEmpty())
        return;
    // The caller's list is emptied before the signal, so entries are reported once and the list
    // can collect what follows.
    const QList<Value> list = std::exchange(changes, {});
    Q_EMIT sync(list);
}

void SharedObject::connectionLost()
{
    // The flag is cleared before the status goes out, so a slot that calls connect() again is not
    // taken for an open already in progress. An object that was already open reports nothing here.
    const bool wasConnecting = std::exchange(m_opening, false);
    m_connected = false;
    forgetSentWrites();
    if (wasConnecting)
        Q_EMIT netStatus(rtmp::statusInfo(QStringLiteral("SharedObject.Connect.Failed"), QStringLiteral("error"),
                                          QStringLiteral("The connection was lost before the object was opened.")));
}

} // namespace platform::net
