/*
 * Tests the keyring classes against a real gnome-keyring by running this same test program a
 * second time inside a private D-Bus session. The outer test writes a shell script and a throwaway
 * home directory, starts the child with a test filter, then judges it by its exit code and its
 * printed summary. An environment variable carries the mode, so in an ordinary run the inner tests
 * skip themselves. The inner tests go from the bare keyring up to the store, which has to keep
 * secrets in its file when the keyring is locked.
 */
#include "framework/keychain_secret_store.h"
#include "framework/secret_store_keyring.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tavoro::fw::KeychainSecretStore;
using tavoro::fw::QtSecretKeyring;
using tavoro::fw::SecretKeyring;
using tavoro::fw::SecretStoreFile;
using tavoro::testing::TempDir;
using tavoro::testing::runTask;

namespace {

constexpr auto kKeyringSessionVar = "TAVORO_KEYRING_SESSION";

// Starts a private D-Bus session with its own gnome-keyring (unlocked or locked) and runs the
// QtSecretKeyringInSession test of that mode in it; returns the child's output.
QString runInKeyringSession(const QString &mode, int *exitCode)
{
    TempDir home;
    QDir().mkpath(home.file("run"));
    // The XDG rules want a runtime directory that its owner alone can enter, so the mode is set to
    // 0700 whatever the umask left.
    QFile::setPermissions(home.file("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // With --unlock the daemon reads the keyring password from its standard input, hence the pipe.
    // Without it the service still answers on the bus, but the empty home has no unlocked keyring.
    const QString daemon = mode == "unlocked"
        ? "printf test | gnome-keyring-daemon --foreground --unlock --components=secrets"
        : "gnome-keyring-daemon --foreground --components=secrets";
    // In the piped form the redirection and $! both belong to the daemon, the last command of the
    // pipeline, so kill reaches the right process. The loop polls for the bus name up to 100 times
    // with 0.05 s between, about 5 s, and the tests start even if it never appears. rc is saved
    // before the cleanup, so the script ends with the test's own exit code and not that of wait.
    const QString script = daemon + QStringLiteral(
        " >/dev/null 2>&1 & KP=$!\n"
        "for i in $(seq 100); do\n"
        "  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true && break\n"
        "  sleep 0.05\n"
        "done\n"
        "\"$1\" --gtest_filter=\"$2\"; rc=$?\n"
        "kill $KP 2>/dev/null; wait $KP 2>/dev/null\n"
        "exit $rc\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The daemon finds its keyring files and control socket through these paths; pointing them
    // into the temporary directory keeps the user's own keyring out of the test.
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.file("data"));
    env.insert("XDG_RUNTIME_DIR", home.file("run"));
    env.insert(kKeyringSessionVar, mode);
    // No display: a locked keyring must not pop up an unlock prompt.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString filter = mode == "unlocked" ? "QtSecretKeyringInSession.Unlocked*" : "QtSecretKeyringInSession.Locked*";
    // The second "sh" fills $0, which makes the executable path $1 and the filter $2. Passed as
    // arguments and quoted in the script, a path with spaces stays whole.
    child.start("dbus-run-session", {"--", "sh", "-c", script, "sh", QCoreApplication::applicationFilePath(), filter});
    if (!child.waitForFinished(60000)) {
        child.kill();
        // Collects the killed process, so that exitStatus() below reports a crash and the caller
        // gets -1.
        child.waitForFinished();
    }
    *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return QString::fromLocal8Bit(child.readAll());
}

bool keyringSessionToolsPresent()
{
    for (const char *tool : {"dbus-run-session", "dbus-send", "gnome-keyring-daemon"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return false;
    }
    return true;
}

} // namespace

TEST(QtSecretKeyring, WithoutADbusSessionItReportsUnavailableQuickly)
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "a D-Bus session is present";
    QtSecretKeyring keyring("TavoroTV-test", 5s);
    QElapsedTimer timer;
    timer.start();
    // Unavailable is a different answer from NotFound: the first says there is no service to ask,
    // the second that the service has no such entry.
    EXPECT_EQ(runTask(keyring.read("probe")).status, SecretKeyring::Status::Unavailable);
    EXPECT_EQ(runTask(keyring.write("probe", "value")), SecretKeyring::Status::Unavailable);
    // The limit covers the read and the write together, so neither can have used up the 5 s given
    // to the constructor.
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(QtSecretKeyring, WorksWithARealKeyringAndFallsBackWhenItIsLocked)
{
    if (!keyringSessionToolsPresent())
        GTEST_SKIP() << "dbus-run-session, dbus-send or gnome-keyring-daemon missing";
    for (const QString mode : {"unlocked", "locked"}) {
        int exitCode = -1;
        const QString output = runInKeyringSession(mode, &exitCode);
        EXPECT_EQ(exitCode, 0) << mode.toStdString() << "\n" << output.toStdString();
        // Exit code 0 is not proof enough, since gtest also returns it when the one selected test
        // was skipped. The summary line has to count one passed test.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << mode.toStdString() << "\n" << output.toStdString();
        EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
    }
}

// The two below run only inside the private session started above.
TEST(QtSecretKeyringInSession, UnlockedKeyringStoresReadsAndRemoves)
{
    if (qEnvironmentVariable(kKeyringSessionVar) != "unlocked")
        GTEST_SKIP() << "runs inside a private keyring session";
    QtSecretKeyring keyring("TavoroTV-test");
    EXPECT_EQ(runTask(keyring.read("k")).status, SecretKeyring::Status::NotFound);
    EXPECT_EQ(runTask(keyring.write("k", QString::fromUtf8("v\u00e4lue"))), SecretKeyring::Status::Ok);
    const auto read = runTask(keyring.read("k"));
    EXPECT_EQ(read.status, SecretKeyring::Status::Ok);
    EXPECT_EQ(read.value, QString::fromUtf8("v\u00e4lue"));
    EXPECT_EQ(runTask(keyring.remove("k")), SecretKeyring::Status::Ok);
    // Removing an entry that is already gone counts as success, so callers need not check for it
    // first.
    EXPECT_EQ(runTask(keyring.remove("k")), SecretKeyring::Status::Ok);
    EXPECT_EQ(runTask(keyring.read("k")).status, SecretKeyring::Status::NotFound);

    TempDir dir;
    {
        // The inner scope destroys this store before the next one opens the same directory, as a
        // restart of the application would.
        KeychainSecretStore store(std::make_unique<QtSecretKeyring>("TavoroTV-test"), dir.path());
        EXPECT_TRUE(runTask(store.set("provider/password", "pw")));
        EXPECT_TRUE(store.usesKeyring());
    }
    KeychainSecretStore restarted(std::make_unique<QtSecretKeyring>("TavoroTV-test"), dir.path());
    // get() is a plain call that cannot wait for the keyring, so the value has to be fetched
    // beforehand.
    runTask(restarted.preload({"provider/password"}));
    EXPECT_EQ(restarted.get("provider/password"), QString("pw"));
    // Shows where the password came from: the file has no entry for it, so get() was answered from
    // the keyring.
    EXPECT_FALSE(restarted.file().contains("provider/password"));
}

TEST(QtSecretKeyringInSession, LockedKeyringFallsBackToTheFileQuickly)
{
    if (qEnvironmentVariable(kKeyringSessionVar) != "locked")
        GTEST_SKIP() << "runs inside a private keyring session";
    TempDir dir;
    QElapsedTimer timer;
    timer.start();
    {
        KeychainSecretStore store(std::make_unique<QtSecretKeyring>("TavoroTV-test"), dir.path());
        runTask(store.preload({"provider/password"}));
        EXPECT_TRUE(runTask(store.set("provider/password", "pw")));
        EXPECT_FALSE(store.usesKeyring());
    }
    // Read after the store's scope has closed, so the time its destructor takes counts too.
    EXPECT_LT(timer.elapsed(), 5000);
    // A separate reader loads the directory afresh, which proves the password reached the disk and
    // not just the store's memory.
    SecretStoreFile file(dir.path());
    file.load();
    ASSERT_TRUE(file.entry("provider/password").has_value());
    EXPECT_EQ(file.entry("provider/password")->value, "pw");
}
