// The real SecretStore: the system keyring when one answers, else the user-only fallback file.
// The keyring is tried once; after its first failure (no D-Bus session, locked, refused, hung)
// this process keeps to the file. Values written to the file while the keyring was down win over
// the keyring's older copies and are moved into the keyring when it answers again, so a secret is
// neither lost nor brought back after removal when the keyring comes and goes.
// Reads are served from memory; preload() fills it. Operations run one at a time, in call order.
// Lives on the UI thread. createDefault() needs the application's name set first (it names the
// keyring service and the application data folder).
#pragma once

#include "secret_store.h"
#include "secret_store_file.h"
#include "secret_store_keyring.h"

#include <QSet>

#include <coroutine>
#include <deque>
#include <memory>

namespace tavoro::fw {

class KeychainSecretStore final : public SecretStore {
public:
    // keyring may be null: the file alone. fileFolder is where the fallback file lives.
    KeychainSecretStore(std::unique_ptr<SecretKeyring> keyring, QString fileFolder);
    // The desktop keyring under the application's name and the file in the application data folder.
    static std::unique_ptr<KeychainSecretStore> createDefault();
    // The same with the file in "secrets" of appDataFolder; without the keyring when useKeyring is false.
    static std::unique_ptr<KeychainSecretStore> createDefault(const QString &appDataFolder, bool useKeyring = true);

    QCoro::Task<> preload(QStringList keys) override;
    std::optional<QString> get(const QString &key) const override;
    // Memory takes the value at once; false when neither keyring nor file could keep it.
    QCoro::Task<bool> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // False once the keyring failed in this process (or when there is none).
    bool usesKeyring() const { return m_keyring && m_keyringUp; }
    const SecretStoreFile &file() const { return m_file; }

private:
    // Serialises operations across their waits on the keyring.
    class OpLock {
    public:
        struct Awaiter {
            OpLock *lock;
            bool await_ready() const noexcept;
            void await_suspend(std::coroutine_handle<> waiter);
            void await_resume() const noexcept {}
        };
        struct Held {
            OpLock *lock;
            Held(OpLock *l) : lock(l) {}
            Held(const Held &) = delete;
            ~Held() { lock->release(); }
        };
        Awaiter acquire() { return Awaiter{this}; }
        void release();

    private:
        bool m_held{false};
        std::deque<std::coroutine_handle<>> m_waiters;
    };

    QCoro::Task<std::optional<QString>> loadOne(QString key);
    void keyringFailed();

    std::unique_ptr<SecretKeyring> m_keyring;
    bool m_keyringUp{true};
    SecretStoreFile m_file;
    QHash<QString, QString> m_values;
    // Keys whose current value (or absence) memory knows: preloaded, set or removed.
    QSet<QString> m_known;
    OpLock m_lock;
};

} // namespace tavoro::fw
