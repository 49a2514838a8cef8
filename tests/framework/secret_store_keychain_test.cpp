/*
 * Drives KeychainSecretStore with an in-memory keyring to check when secrets live in the keyring,
 * when the fallback file takes over, and how the two are merged later. The keyring's contents sit
 * in a shared state object that outlives the stores, so calling start() again acts as a program
 * restart with the same keyring and folder. Tests flip the state's flags between steps to make the
 * keyring fail or answer late, then inspect its items, its call log and the file.
 */
#include "framework/keychain_secret_store.h"
#include "framework/secret_store_keyring.h"
#include "test_support.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace std::chrono_literals;
using tavoro::fw::KeychainSecretStore;
using tavoro::fw::SecretKeyring;
using tavoro::fw::SecretStoreFile;
using tavoro::testing::TempDir;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// What a keyring holds across "restarts" of the store, and how it behaves.
struct FakeKeyringState {
    QHash<QString, QString> items;
    bool up{true};
    bool slow{false}; // answers after a trip through the event loop
    int calls{0};
    std::vector<QString> log; // "write k=v", "remove k", "read k"
};

class FakeKeyring final : public SecretKeyring {
public:
    explicit FakeKeyring(std::shared_ptr<FakeKeyringState> state) : m_state(std::move(state)) {}

    // The key is taken by value because the coroutine may still be suspended after the caller's
    // argument is gone. The pause comes first, so the flag and items are looked at when the answer
    // is due, not when the call was made.
    QCoro::Task<ReadResult> read(QString key) override
    {
        co_await pause();
        // Counting and logging come before the availability check, so failed attempts are visible
        // to the tests too.
        ++m_state->calls;
        m_state->log.push_back("read " + key);
        if (!m_state->up)
            co_return ReadResult{Status::Unavailable, {}};
        auto it = m_state->items.constFind(key);
        if (it == m_state->items.cend())
            co_return ReadResult{Status::NotFound, {}};
        co_return ReadResult{Status::Ok, *it};
    }
    QCoro::Task<Status> write(QString key, QString value) override
    {
        co_await pause();
        ++m_state->calls;
        m_state->log.push_back("write " + key + "=" + value);
        if (!m_state->up)
            co_return Status::Unavailable;
        m_state->items.insert(key, value);
        co_return Status::Ok;
    }
    // Removing a key that isn't there still gives Ok, unlike read, which reports NotFound.
    QCoro::Task<Status> remove(QString key) override
    {
        co_await pause();
        ++m_state->calls;
        m_state->log.push_back("remove " + key);
        if (!m_state->up)
            co_return Status::Unavailable;
        m_state->items.remove(key);
        co_return Status::Ok;
    }

private:
    // Without slow this finishes without suspending, so a keyring call completes on the spot. With
    // it, the call waits 1 ms in the event loop, which lets other operations start in between.
    QCoro::Task<> pause()
    {
        if (m_state->slow) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(1ms);
            co_await timer;
        }
    }
    std::shared_ptr<FakeKeyringState> m_state;
};

struct KeychainFixture : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so no keyring contents or files carry over
    // between tests.
    std::shared_ptr<FakeKeyringState> keyring = std::make_shared<FakeKeyringState>();
    TempDir dir;

    std::unique_ptr<KeychainSecretStore> start()
    {
        return std::make_unique<KeychainSecretStore>(std::make_unique<FakeKeyring>(keyring), dir.path());
    }
    // Opens the folder with an instance of its own, so the answer is what is on disk and not what
    // a running store remembers.
    std::optional<SecretStoreFile::Entry> fileEntry(const QString &key)
    {
        SecretStoreFile file(dir.path());
        file.load();
        return file.entry(key);
    }
};

// Collects every log line written while it lives.
struct SecretLogCapture {
    // Static because Qt's handler is a plain function pointer, so the lambda can't capture an
    // object. Two captures alive at once would share these lines.
    static inline QStringList lines;
    QtMessageHandler previous;
    SecretLogCapture()
    {
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
            lines.append(msg);
        });
    }
    ~SecretLogCapture() { qInstallMessageHandler(previous); }
};

} // namespace

TEST_F(KeychainFixture, AnsweringKeyringHoldsSecretsAndTheFileStaysOutOfIt)
{
    auto store = start();
    EXPECT_TRUE(runTask(store->set("provider/password", "hunter2")));
    EXPECT_EQ(store->get("provider/password"), QString("hunter2"));
    EXPECT_EQ(keyring->items.value("provider/password"), "hunter2");
    EXPECT_FALSE(fileEntry("provider/password").has_value());
    EXPECT_TRUE(store->usesKeyring());

    auto restarted = start();
    runTask(restarted->preload({"provider/password", "tmdb/key"}));
    EXPECT_EQ(restarted->get("provider/password"), QString("hunter2"));
    EXPECT_FALSE(restarted->get("tmdb/key").has_value());
}

TEST_F(KeychainFixture, MissingKeyringIsProbedOnceAndTheFileTakesOver)
{
    keyring->up = false;
    auto store = start();
    runTask(store->preload({"a", "b", "c"}));
    // Three keys are asked for but one call is made: the first Unavailable answer stops the store
    // from trying the keyring for b and c.
    EXPECT_EQ(keyring->calls, 1);
    EXPECT_FALSE(store->usesKeyring());
    EXPECT_TRUE(runTask(store->set("a", "1")));
    runTask(store->remove("b"));
    // Still 1, so set and remove also went straight to the file.
    EXPECT_EQ(keyring->calls, 1);
    EXPECT_EQ(fileEntry("a")->value, "1");

    auto restarted = start();
    runTask(restarted->preload({"a", "b"}));
    EXPECT_EQ(restarted->get("a"), QString("1"));
    EXPECT_FALSE(restarted->get("b").has_value());
}

TEST_F(KeychainFixture, KeyringFailingMidwayLosesNothingAndTheNewerValueWinsLater)
{
    SecretLogCapture logs;
    auto store = start();
    ASSERT_TRUE(runTask(store->set("session/access", "token-old")));
    keyring->up = false;
    // The set counts as a success although the keyring refused it, because the file took the
    // value.
    EXPECT_TRUE(runTask(store->set("session/access", "token-new")));
    EXPECT_EQ(store->get("session/access"), QString("token-new"));
    EXPECT_EQ(fileEntry("session/access")->value, "token-new");
    EXPECT_EQ(keyring->items.value("session/access"), "token-old");

    // Next start the keyring answers again: the file's newer value wins and moves into it.
    keyring->up = true;
    auto restarted = start();
    runTask(restarted->preload({"session/access"}));
    EXPECT_EQ(restarted->get("session/access"), QString("token-new"));
    EXPECT_EQ(keyring->items.value("session/access"), "token-new");
    // The file's copy has to go once the keyring has the value, or it would win again over a newer
    // keyring value at a later start.
    EXPECT_FALSE(fileEntry("session/access").has_value());

    // Both values begin with "token-", so this one search catches either of them in the log.
    for (const QString &line : SecretLogCapture::lines)
        EXPECT_FALSE(line.contains("token-")) << line.toStdString();
    EXPECT_FALSE(SecretLogCapture::lines.isEmpty()); // the fallback was reported
}

TEST_F(KeychainFixture, SecretRemovedWhileTheKeyringWasDownDoesNotComeBack)
{
    keyring->items.insert("tmdb/key", "k-old");
    keyring->up = false;
    auto store = start();
    runTask(store->remove("tmdb/key"));
    // The removal has to be written down, since k-old is still in the keyring and the next preload
    // would otherwise bring it back.
    EXPECT_TRUE(fileEntry("tmdb/key")->removed);

    keyring->up = true;
    auto restarted = start();
    runTask(restarted->preload({"tmdb/key"}));
    EXPECT_FALSE(restarted->get("tmdb/key").has_value());
    EXPECT_FALSE(keyring->items.contains("tmdb/key"));
    // With the keyring cleaned up, the removal mark has done its work and is dropped as well.
    EXPECT_FALSE(fileEntry("tmdb/key").has_value());
}

TEST_F(KeychainFixture, OperationsReachTheKeyringInCallOrderAndPreloadNeverUndoesASet)
{
    // Slow answers keep the first operation pending while the others are issued, so the order in
    // the log comes from the store's own queueing.
    keyring->slow = true;
    keyring->items.insert("k", "stored");
    auto store = start();
    auto preload = store->preload({"k"});
    auto s1 = store->set("k", "1");
    auto s2 = store->set("k", "2");
    auto r = store->remove("k");
    auto s3 = store->set("k", "3");
    EXPECT_EQ(store->get("k"), QString("3")); // memory answers at once
    // The tasks were started by the calls above; waiting for them one by one only collects their
    // results. They are moved because a task can't be copied.
    runTask(std::move(preload));
    EXPECT_TRUE(runTask(std::move(s1)));
    EXPECT_TRUE(runTask(std::move(s2)));
    runTask(std::move(r));
    EXPECT_TRUE(runTask(std::move(s3)));
    // Both overwritten values are still sent, as nothing is merged or skipped. The read comes
    // first and returns "stored", which must not replace the 3 already in memory.
    EXPECT_EQ(keyring->log, (std::vector<QString>{"read k", "write k=1", "write k=2", "remove k", "write k=3"}));
    EXPECT_EQ(store->get("k"), QString("3"));
    EXPECT_EQ(keyring->items.value("k"), "3");
}

TEST_F(KeychainFixture, SetReportsFailureWhenNeitherKeyringNorFileCanHoldIt)
{
    keyring->up = false;
    // The folder's place is taken by a plain file, so the folder cannot be made.
    const QString blocked = dir.file("blocked");
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The path names an existing plain file, so the fallback has no folder to write in, and with
    // the keyring down set has to return false.
    KeychainSecretStore store(std::make_unique<FakeKeyring>(keyring), blocked);
    EXPECT_FALSE(runTask(store.set("a", "1")));
}
