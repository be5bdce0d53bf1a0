#include "platform/device/CredentialStore.h"

#include "platform/device/KeychainCredentialStore.h"

namespace platform::device {

namespace {
CredentialStore *g_installedStore = nullptr;
}

CredentialStore &CredentialStore::instance()
{
    static KeychainCredentialStore keyring;
    return g_installedStore ? *g_installedStore : keyring;
}

void CredentialStore::setInstance(CredentialStore *store)
{
    g_installedStore = store;
}

} // namespace platform::device
