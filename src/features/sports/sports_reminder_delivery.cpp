/*
 * Delivers a due reminder by trying the desktop's notification service first and showing a toast
 * in the app when that fails. The two routes lead back differently: a click on a desktop
 * notification arrives as a D-Bus signal and ends in the stored callback, while the toast carries
 * a location that holds the reminder's id. The map from notification number to reminder id links a
 * click to its reminder.
 */
#include "sports_reminder_delivery.h"

#include "app_localizations.h"
#include "l10n/language_controller.h"
#include "shared/router/app_routes.h"
#include "shared/toast_service.h"

#ifdef TAVORO_HAS_QT_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#endif

#include <QUrlQuery>

namespace tavoro {

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// long enough to be seen when it comes while the viewer looks elsewhere
constexpr int kNoteMs = 12000;

} // namespace

// The id is encoded as a query value, so "m 1" gives "?reminder=m%201" after the sports route.
QString sportsReminderNoteLocation(const QString &id)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("reminder"), id);
    return QString(approutes::sports) + u'?' + query.toString(QUrl::FullyEncoded);
}

DesktopSportsReminderDelivery::DesktopSportsReminderDelivery() = default;
DesktopSportsReminderDelivery::~DesktopSportsReminderDelivery() = default;

bool DesktopSportsReminderDelivery::usesDesktopNotifications() const
{
#ifdef TAVORO_HAS_QT_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first because interface() is null on a bus that is not connected. A
    // failed query yields false, which leads to the toast.
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(QLatin1String(kService)).value();
#else
    return false;
#endif
}

void DesktopSportsReminderDelivery::deliver(const SportsReminderRequest &request, std::function<void(const QString &)> tapped)
{
    // Stored before the notification goes out, so a click finds it. Each delivery replaces the
    // callback, and the newest one also serves notifications shown earlier.
    m_tapped = std::move(tapped);
    if (!notifyOnDesktop(request))
        noteInApp(request);
}

bool DesktopSportsReminderDelivery::notifyOnDesktop(const SportsReminderRequest &request)
{
#ifdef TAVORO_HAS_QT_DBUS
    if (!usesDesktopNotifications())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_connected) {
        // Connected before Notify is sent, and only once, as a second connection would run the
        // slot twice for one click. After a failed attempt the flag stays false and the next
        // delivery tries again.
        m_connected = bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface), QStringLiteral("ActionInvoked"),
                                  this, SLOT(onActionInvoked(uint, QString)));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                                                       QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions, hints, timeout (-1: the server's)
    call << QStringLiteral("TavoroTV") << uint(0) << QString() << request.title << request.body
         << QStringList{QStringLiteral("default"), request.channelName} << QVariantMap{{QStringLiteral("category"), QStringLiteral("im.received")}}
         << int(-1);
    // Blocks the calling thread for at most two seconds. A timeout or an error reply makes this
    // return false, and deliver falls back to the toast.
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, 2000);
    if (!reply.isValid())
        return false;
    m_shown.insert(reply.value(), request.id);
    return true;
#else
    Q_UNUSED(request);
    return false;
#endif
}

void DesktopSportsReminderDelivery::onActionInvoked(uint notification, const QString &)
{
    // The signal also reports clicks on other programs' notifications; their numbers are not in
    // the map, so take gives an empty id and nothing happens. Taking the entry out also means one
    // notification opens its match once.
    const QString id = m_shown.take(notification);
    if (!id.isEmpty() && m_tapped)
        m_tapped(id);
}

void DesktopSportsReminderDelivery::noteInApp(const SportsReminderRequest &request)
{
    // the note's action opens the sports hub with the reminder, which the family hands on
    Toast toast;
    // The callback plays no part here: the toast's action works through its location alone.
    toast.text = request.title + QStringLiteral(" · ") + request.body;
    toast.actionText = LanguageController::instance()->catalogue().sportsHubWatch();
    toast.actionLocation = sportsReminderNoteLocation(request.id);
    toast.durationMs = kNoteMs;
    ToastService::instance()->show(toast);
}

} // namespace tavoro
