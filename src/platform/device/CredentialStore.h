#pragma once

#include "platform/device/Installed.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform::device {

// The protected store of the platform for secrets (the system keyring). Product code keeps a
// password only here, never in a file, a local store or the console. Every call answers once,
// later, on the UI thread, and only while `context` lives. A store that cannot be reached
// answers as if nothing were there (reads) or as a failure (writes): the caller then simply
// does not remember the secret.
class CredentialStore
{
public:
    // The secret, or nothing when none is stored or the store cannot be reached.
    using ReadHandler = std::function<void(std::optional<QString> secret)>;
    using DoneHandler = std::function<void(bool ok)>;

    virtual ~CredentialStore() = default;

    virtual void read(const QString &key, QObject *context, ReadHandler onRead) = 0;
    virtual void write(const QString &key, const QString &secret, QObject *context, DoneHandler onDone = {}) = 0;
    virtual void remove(const QString &key, QObject *context, DoneHandler onDone = {}) = 0;

    // The process-wide store: the system keyring unless a test installed another one.
    static CredentialStore &instance();
    static void setInstance(CredentialStore *store);     // nullptr restores the system keyring
};

// Installs a store for the lifetime of the scope (tests).
using CredentialStoreScope = InstalledScope<CredentialStore>;

} // namespace platform::device
