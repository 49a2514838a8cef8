#include "secret_store.h"

namespace tavoro::fw {

namespace {
SecretStore *g_secretStore = nullptr;
MemorySecretStore &fallbackSecretStore()
{
    static MemorySecretStore store;
    return store;
}
} // namespace

SecretStore &SecretStore::instance()
{
    return g_secretStore ? *g_secretStore : fallbackSecretStore();
}

void SecretStore::setInstance(SecretStore *store)
{
    g_secretStore = store;
}

} // namespace tavoro::fw
