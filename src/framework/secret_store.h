// Secrets (provider passwords, account tokens, API keys) behind one interface.
// Writes go to the system keyring when one answers, else to a file only the user can read;
// reads are served from memory once preload() has run at start-up.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro::fw {

class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Reads the named secrets into memory; call once before synchronous get()s.
    virtual QCoro::Task<> preload(QStringList keys) = 0;
    // From memory: a secret written or preloaded in this process.
    virtual std::optional<QString> get(const QString &key) const = 0;
    // Returns false when the secret could not be stored anywhere.
    virtual QCoro::Task<bool> set(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;

    // The process-wide store. Start-up installs a KeychainSecretStore on its data folder for the
    // run (InstalledSecretStore); tests install a MemorySecretStore. Without an install, a memory
    // store answers and nothing outlives the process.
    static SecretStore &instance();
    static void setInstance(SecretStore *store);
    static bool isInstalled();
};

// Installs a store for as long as it lives, then puts back the one installed before.
class InstalledSecretStore {
public:
    explicit InstalledSecretStore(std::unique_ptr<SecretStore> store);
    ~InstalledSecretStore();
    InstalledSecretStore(const InstalledSecretStore &) = delete;
    InstalledSecretStore &operator=(const InstalledSecretStore &) = delete;

    SecretStore &store() const { return *m_store; }

private:
    std::unique_ptr<SecretStore> m_store;
    SecretStore *m_previous{nullptr};
};

// Keeps secrets in memory only; for tests.
class MemorySecretStore final : public SecretStore {
public:
    QCoro::Task<> preload(QStringList) override { co_return; }
    std::optional<QString> get(const QString &key) const override
    {
        auto it = m_values.constFind(key);
        return it == m_values.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<bool> set(QString key, QString value) override
    {
        m_values.insert(key, value);
        co_return true;
    }
    QCoro::Task<> remove(QString key) override
    {
        m_values.remove(key);
        co_return;
    }

private:
    QHash<QString, QString> m_values;
};

} // namespace tavoro::fw
