/*
 * Keeps secrets in memory and carries each change on to a keyring or, failing that, to a file.
 * set() and remove() change memory before their first wait, then queue on the lock to bring the
 * stored copy in line. preload() takes the same lock and fills memory through loadOne(), which
 * relies on its caller holding it. get() looks at memory alone, so a key that was neither
 * preloaded nor set reads as absent. The first keyring failure clears a flag that is not set again
 * here, and storage then goes to the file.
 */
#include "keychain_secret_store.h"

#include <QCoreApplication>
#include <QDebug>

namespace tavoro::fw {

bool KeychainSecretStore::OpLock::Awaiter::await_ready() const noexcept
{
    // A free lock is taken right here and the coroutine goes on without suspending; a held one
    // sends it to await_suspend().
    if (lock->m_held)
        return false;
    lock->m_held = true;
    return true;
}

void KeychainSecretStore::OpLock::Awaiter::await_suspend(std::coroutine_handle<> waiter)
{
    lock->m_waiters.push_back(waiter);
}

void KeychainSecretStore::OpLock::release()
{
    if (m_waiters.empty()) {
        m_held = false;
        return;
    }
    // Handed straight to the next operation; the lock stays held.
    auto next = m_waiters.front();
    // Taken off the queue before it is resumed: the operation may run to its end inside resume()
    // and call release() itself, which must not find the same handle again.
    m_waiters.pop_front();
    next.resume();
}

KeychainSecretStore::KeychainSecretStore(std::unique_ptr<SecretKeyring> keyring, QString fileFolder)
    : m_keyring(std::move(keyring))
    , m_file(std::move(fileFolder))
{
}

namespace {
std::unique_ptr<SecretKeyring> desktopKeyring()
{
    QString service = QCoreApplication::applicationName();
    if (service.isEmpty())
        service = QStringLiteral("TavoroTV");
    return std::make_unique<QtSecretKeyring>(service);
}
} // namespace

std::unique_ptr<KeychainSecretStore> KeychainSecretStore::createDefault()
{
    return std::make_unique<KeychainSecretStore>(desktopKeyring(), SecretStoreFile::defaultFolder());
}

std::unique_ptr<KeychainSecretStore> KeychainSecretStore::createDefault(const QString &appDataFolder, bool useKeyring)
{
    return std::make_unique<KeychainSecretStore>(useKeyring ? desktopKeyring() : nullptr,
                                                 SecretStoreFile::folderIn(appDataFolder));
}

void KeychainSecretStore::keyringFailed()
{
    if (!m_keyringUp)
        return;
    m_keyringUp = false;
    qWarning() << "[SECRETS] keyring unavailable; secrets are kept in the user-only file";
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::loadOne(QString key)
{
    // The file is asked first because its entry, even a mere removal mark, outranks what the
    // keyring holds.
    const auto fromFile = m_file.entry(key);
    if (fromFile) {
        if (usesKeyring()) {
            // The file copy is the newer one: move it into the keyring.
            SecretKeyring::Status status;
            if (fromFile->removed)
                status = co_await m_keyring->remove(key);
            else
                status = co_await m_keyring->write(key, fromFile->value);
            // The file entry goes only after the keyring has accepted the change; after a failure
            // it remains the valid copy.
            if (status == SecretKeyring::Status::Ok)
                m_file.erase(key);
            else
                keyringFailed();
        }
        co_return fromFile->removed ? std::nullopt : std::optional<QString>(fromFile->value);
    }
    if (!usesKeyring())
        co_return std::nullopt;
    const auto read = co_await m_keyring->read(key);
    if (read.status == SecretKeyring::Status::Ok)
        co_return read.value;
    // Only Unavailable gives up the keyring; another status just means no value for this key.
    if (read.status == SecretKeyring::Status::Unavailable)
        keyringFailed();
    co_return std::nullopt;
}

QCoro::Task<> KeychainSecretStore::preload(QStringList keys)
{
    auto turn = m_lock.acquire();
    co_await turn;
    // Built after the wait, since its destructor releases the lock and must not do so before this
    // operation owns it.
    OpLock::Held held(&m_lock);
    m_file.ensureLoaded();
    for (const QString &key : keys) {
        if (m_known.contains(key))
            continue;
        auto value = co_await loadOne(key);
        // A set() or remove() during the wait knows better.
        if (m_known.contains(key))
            continue;
        // Absent keys are marked too, so a later preload() does not ask for them again.
        m_known.insert(key);
        if (value)
            m_values.insert(key, *value);
    }
}

std::optional<QString> KeychainSecretStore::get(const QString &key) const
{
    auto it = m_values.constFind(key);
    return it == m_values.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<bool> KeychainSecretStore::set(QString key, QString value)
{
    // Done before waiting for the lock, so get() answers with the new value at once and a
    // preload() in progress leaves this key alone.
    m_values.insert(key, value);
    m_known.insert(key);
    auto turn = m_lock.acquire();
    co_await turn;
    OpLock::Held held(&m_lock);
    m_file.ensureLoaded();
    if (usesKeyring()) {
        const auto status = co_await m_keyring->write(key, value);
        if (status == SecretKeyring::Status::Ok) {
            // An older file copy would win over the keyring at the next start.
            if (!m_file.erase(key))
                m_file.put(key, value);
            // The keyring has the value, so the result does not depend on the file calls above.
            co_return true;
        }
        keyringFailed();
    }
    co_return m_file.put(key, value);
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    m_values.remove(key);
    m_known.insert(key);
    auto turn = m_lock.acquire();
    co_await turn;
    OpLock::Held held(&m_lock);
    m_file.ensureLoaded();
    if (usesKeyring()) {
        const auto status = co_await m_keyring->remove(key);
        if (status == SecretKeyring::Status::Ok) {
            // If the old entry cannot be erased, a removal mark replaces it; otherwise the next
            // start would bring the secret back.
            if (!m_file.erase(key))
                m_file.putRemoved(key);
            co_return;
        }
        keyringFailed();
    }
    if (m_keyring) {
        // The keyring may still hold a copy from a run where it answered.
        m_file.putRemoved(key);
    } else {
        m_file.erase(key);
    }
}

} // namespace tavoro::fw
