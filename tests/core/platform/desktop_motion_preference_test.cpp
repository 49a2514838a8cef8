// The desktop's wish for less motion: what the portal's settings mean, and the portal itself
// played on a private session bus (its Read answers a variant inside a variant, its change
// signal a plain one).
#include "core/platform/desktop_motion_preference.h"
#include "test_support.h"

#include <QSignalSpy>

#ifdef TAVORO_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#endif

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::waitUntil;

namespace {

const QString kGnomeInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kKdeGlobalsGroup = QStringLiteral("org.kde.kdeglobals.KDE");

struct MotionSettingCase {
    const char *name;
    QString group;
    QString key;
    QVariant value;
    bool reduced;
};

TEST(DesktopMotionPreference, EachDesktopsSettingDecides)
{
    const std::vector<MotionSettingCase> cases{
        {"gnome off", kGnomeInterfaceGroup, QStringLiteral("enable-animations"), false, true},
        {"gnome on", kGnomeInterfaceGroup, QStringLiteral("enable-animations"), true, false},
        {"gnome text is not a switch", kGnomeInterfaceGroup, QStringLiteral("enable-animations"), QStringLiteral("false"), false},
        {"kde instant", kKdeGlobalsGroup, QStringLiteral("AnimationDurationFactor"), QStringLiteral("0"), true},
        {"kde instant as a number", kKdeGlobalsGroup, QStringLiteral("AnimationDurationFactor"), 0.0, true},
        {"kde slower", kKdeGlobalsGroup, QStringLiteral("AnimationDurationFactor"), QStringLiteral("1.5"), false},
        {"kde garbage", kKdeGlobalsGroup, QStringLiteral("AnimationDurationFactor"), QStringLiteral("fast"), false},
        {"kde negative", kKdeGlobalsGroup, QStringLiteral("AnimationDurationFactor"), QStringLiteral("-1"), false},
        {"another key", kGnomeInterfaceGroup, QStringLiteral("gtk-theme"), false, false},
    };
    for (const MotionSettingCase &c : cases) {
        DesktopMotionPreference preference;
        preference.applySetting(c.group, c.key, c.value);
        EXPECT_EQ(preference.reduced(), c.reduced) << c.name;
    }
}

TEST(DesktopMotionPreference, EitherDesktopAskingIsEnoughAndOnlyChangesAreSignalled)
{
    DesktopMotionPreference preference;
    QSignalSpy changes(&preference, &DesktopMotionPreference::reducedChanged);
    preference.applySetting(kGnomeInterfaceGroup, QStringLiteral("enable-animations"), true);
    EXPECT_EQ(changes.count(), 0);
    preference.applySetting(kKdeGlobalsGroup, QStringLiteral("AnimationDurationFactor"), QStringLiteral("0"));
    EXPECT_TRUE(preference.reduced());
    preference.applySetting(kGnomeInterfaceGroup, QStringLiteral("enable-animations"), true);
    EXPECT_EQ(changes.count(), 1);
    preference.applySetting(kKdeGlobalsGroup, QStringLiteral("AnimationDurationFactor"), QStringLiteral("0.5"));
    EXPECT_FALSE(preference.reduced());
    ASSERT_EQ(changes.count(), 2);
    EXPECT_FALSE(changes.last().at(0).toBool());
}

#ifdef TAVORO_HAVE_DBUS

// The settings portal as the desktop runs it, with GNOME's animations switched off.
class FakeSettingsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariantMap values;

public Q_SLOTS:
    QDBusVariant Read(const QString &group, const QString &key)
    {
        const QString name = group + QLatin1Char('/') + key;
        if (!values.contains(name)) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(values.value(name))));
    }
};

TEST(DesktopMotionPreference, ReadsAndFollowsThePortal)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to play the session bus";
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return bus.canReadLine(); }));
    const QByteArray address = bus.readLine().trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    // the portal on a connection of its own, as another process would be
    FakeSettingsPortal portal;
    portal.values.insert(QStringLiteral("org.gnome.desktop.interface/enable-animations"), false);
    QDBusConnection connection = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("fake-portal"));
    ASSERT_TRUE(connection.isConnected());
    ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    DesktopMotionPreference preference;
    preference.watch();
    EXPECT_TRUE(waitUntil([&] { return preference.reduced(); })) << "read at start";

    QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    changed << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations")
            << QVariant::fromValue(QDBusVariant(true));
    connection.send(changed);
    EXPECT_TRUE(waitUntil([&] { return !preference.reduced(); })) << "followed when switched back on";

    connection.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    bus.kill();
    bus.waitForFinished();
}

#endif

} // namespace

#ifdef TAVORO_HAVE_DBUS
#include "desktop_motion_preference_test.moc"
#endif
