/*
 * Looks up and replaces the process-wide credential store through Installed<CredentialStore>,
 * naming KeychainCredentialStore as the default type.
 */
#include "platform/device/CredentialStore.h"

#include "platform/device/KeychainCredentialStore.h"

namespace platform::device {

CredentialStore &CredentialStore::instance()
{
    return Installed<CredentialStore>::orDefault<KeychainCredentialStore>();
}

void CredentialStore::setInstance(CredentialStore *store)
{
    Installed<CredentialStore>::set(store);
}

} // namespace platform::device
