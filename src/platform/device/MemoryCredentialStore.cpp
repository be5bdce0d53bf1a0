/*
 * Calls the handler before read, write or remove returns, so the context's lifetime is not looked
 * at.
 */
#include "platform/device/MemoryCredentialStore.h"

namespace platform::device {

void MemoryCredentialStore::read(const QString &key, QObject *, ReadHandler onRead)
{
    if (!onRead)
        return;
    // Being unavailable only hides the secrets: they stay in the hash and can be read again once
    // switched back.
    if (!m_available || !m_secrets.contains(key))
        onRead(std::nullopt);
    else
        onRead(m_secrets.value(key));
}

void MemoryCredentialStore::write(const QString &key, const QString &secret, QObject *, DoneHandler onDone)
{
    if (m_available)
        m_secrets.insert(key, secret);
    if (onDone)
        onDone(m_available);
}

void MemoryCredentialStore::remove(const QString &key, QObject *, DoneHandler onDone)
{
    if (m_available)
        m_secrets.remove(key);
    // Removing an unknown key still reports true while available.
    if (onDone)
        onDone(m_available);
}

} // namespace platform::device
