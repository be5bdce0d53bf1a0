#pragma once

#include "platform/device/CredentialStore.h"

namespace platform::device {

// The system keyring through QtKeychain, under the service "classroom". It never falls back to
// a plain file: where no keyring answers, nothing is remembered.
class KeychainCredentialStore : public CredentialStore
{
public:
    static constexpr const char *kService = "classroom";

    void read(const QString &key, QObject *context, ReadHandler onRead) override;
    void write(const QString &key, const QString &secret, QObject *context, DoneHandler onDone = {}) override;
    void remove(const QString &key, QObject *context, DoneHandler onDone = {}) override;
};

} // namespace platform::device
