#pragma once

#include "platform/device/CredentialStore.h"

#include <QHash>

namespace platform::device {

// A credential store for tests: secrets in memory, answers delivered at once. Switched
// unavailable it behaves as a machine without a keyring: reads find nothing, writes fail.
class MemoryCredentialStore : public CredentialStore
{
public:
    void read(const QString &key, QObject *context, ReadHandler onRead) override;
    void write(const QString &key, const QString &secret, QObject *context, DoneHandler onDone = {}) override;
    void remove(const QString &key, QObject *context, DoneHandler onDone = {}) override;

    void setAvailable(bool available) { m_available = available; }
    bool contains(const QString &key) const { return m_secrets.contains(key); }
    QString secret(const QString &key) const { return m_secrets.value(key); }
    int size() const { return int(m_secrets.size()); }

private:
    bool m_available = true;
    QHash<QString, QString> m_secrets;
};

} // namespace platform::device
