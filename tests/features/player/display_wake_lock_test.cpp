/*
 * Runs DisplayWakeLock in two settings: with no session bus address, and with a private
 * dbus-daemon the test starts itself. In the second, a fake screen saver is registered on that bus
 * through a connection of its own and logs the calls that arrive. The calls come over the bus, not
 * directly, so the test polls the log before checking it. Both tests change
 * DBUS_SESSION_BUS_ADDRESS, which is shared by the whole process.
 */
#include "features/player/engine/display_wake_lock.h"
#include "test_support.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::waitUntil;

namespace {

// Stands in for the desktop's screen saver on a private session bus.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;
public Q_SLOTS:
    uint Inhibit(const QString &application, const QString & /*reason*/)
    {
        calls << QStringLiteral("Inhibit ") + application;
        // A fixed cookie, so the release can be checked for handing back the same number: the log
        // must end in "UnInhibit 42".
        return 42;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit ") + QString::number(cookie); }
};

} // namespace

TEST(DisplayWakeLock, WithoutSessionBusHoldingDoesNothing)
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    DisplayWakeLock lock;
    lock.setHeld(true);
    EXPECT_TRUE(lock.held());
    lock.setHeld(false);
    EXPECT_FALSE(lock.held());
}

TEST(DisplayWakeLock, InhibitsScreenSaverWhileHeldAndReleasesWithCookie)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QProcess bus;
    // --print-address=1 sends the address to standard output, where readLine() picks it up;
    // --nofork keeps the daemon as this child process, so kill() really ends it.
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    {
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-screensaver"));
        ASSERT_TRUE(service.isConnected());
        FakeScreenSaver saver;
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

        DisplayWakeLock lock;
        lock.setHeld(true);
        ASSERT_TRUE(waitUntil([&] { return saver.calls.size() == 1; }));
        EXPECT_EQ(saver.calls.first(), QStringLiteral("Inhibit TavoroTV"));
        lock.setHeld(false);
        ASSERT_TRUE(waitUntil([&] { return saver.calls.size() == 2; }));
        EXPECT_EQ(saver.calls.last(), QStringLiteral("UnInhibit 42"));
        // Qt keeps a named connection open until it is disconnected by name, so `service` going
        // out of scope would not close it.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screensaver"));
    }
    bus.kill();
    bus.waitForFinished(3000);
}

#include "display_wake_lock_test.moc"
