#include "desktop_motion_preference.h"

#ifdef TAVORO_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#endif

namespace tavoro {

namespace {

const QString kGnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");

#ifdef TAVORO_HAVE_DBUS
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// the portal's Read wraps the value in one variant more than its SettingChanged does
QVariant unwrapPortalValue(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// Receives the portal's change signal; QtDBus only connects to slots.
class PortalSettingsListener : public QObject {
    Q_OBJECT

public:
    explicit PortalSettingsListener(DesktopMotionPreference *owner) : QObject(owner), m_owner(owner) {}

public Q_SLOTS:
    // the whole message: QtDBus refuses a slot that takes the variant argument by reference
    void settingChanged(const QDBusMessage &message)
    {
        const QList<QVariant> args = message.arguments();
        if (args.size() == 3)
            m_owner->applySetting(args.at(0).toString(), args.at(1).toString(), unwrapPortalValue(args.at(2)));
    }

private:
    DesktopMotionPreference *m_owner;
};
#endif

} // namespace

bool reducedMotionFromDesktop(std::optional<bool> gnomeAnimationsEnabled, std::optional<double> kdeAnimationFactor)
{
    return (gnomeAnimationsEnabled && !*gnomeAnimationsEnabled) || (kdeAnimationFactor && *kdeAnimationFactor <= 0);
}

DesktopMotionPreference::DesktopMotionPreference(QObject *parent) : QObject(parent) {}

void DesktopMotionPreference::applySetting(const QString &group, const QString &key, const QVariant &value)
{
    if (group == kGnomeGroup && key == kGnomeKey) {
        if (value.typeId() == QMetaType::Bool)
            m_gnomeAnimations = value.toBool();
    } else if (group == kKdeGroup && key == kKdeKey) {
        // KDE's portal hands the file's text; a value that is no number says nothing
        bool ok = false;
        const double factor = value.toString().trimmed().toDouble(&ok);
        if (ok && factor >= 0)
            m_kdeFactor = factor;
    } else {
        return;
    }
    const bool reduced = reducedMotionFromDesktop(m_gnomeAnimations, m_kdeFactor);
    if (reduced == m_reduced)
        return;
    m_reduced = reduced;
    Q_EMIT reducedChanged(reduced);
}

void DesktopMotionPreference::watch()
{
#ifdef TAVORO_HAVE_DBUS
    // without an address libdbus would try to autolaunch a bus of its own
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                new PortalSettingsListener(this), SLOT(settingChanged(QDBusMessage)));
    const std::pair<QString, QString> settings[] = {{kGnomeGroup, kGnomeKey}, {kKdeGroup, kKdeKey}};
    for (const auto &[group, key] : settings) {
        QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
        call << group << key;
        // a missing portal or setting is an error reply: the desktop asks nothing
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, group, key](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *w;
            if (!reply.isError())
                applySetting(group, key, unwrapPortalValue(reply.value().variant()));
        });
    }
#endif
}

} // namespace tavoro

#ifdef TAVORO_HAVE_DBUS
#include "desktop_motion_preference.moc"
#endif
