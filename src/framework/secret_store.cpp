/*
 * Keeps the process-wide store as a non-owning pointer, which InstalledSecretStore sets and later
 * puts back; while it is null, a static memory store answers.
 */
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

bool SecretStore::isInstalled()
{
    return g_secretStore != nullptr;
}

InstalledSecretStore::InstalledSecretStore(std::unique_ptr<SecretStore> store)
    : m_store(std::move(store)), m_previous(g_secretStore)
{
    g_secretStore = m_store.get();
}

InstalledSecretStore::~InstalledSecretStore()
{
    // Restores only if its own store is still current, so a later setInstance() stays in force.
    if (g_secretStore == m_store.get())
        g_secretStore = m_previous;
}

} // namespace tavoro::fw
