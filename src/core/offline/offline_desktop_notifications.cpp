#include "offline_desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace tavoro {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
}

bool OfflineDesktopNotifications::available()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(kService).value();
}

void OfflineDesktopNotifications::notify(const QString &summary, const QString &body)
{
    if (!available())
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"), kService,
                                                          QStringLiteral("Notify"));
    message << QStringLiteral("TavoroTV") << uint(0) << QString() << summary << body << QStringList() << QVariantMap() << int(-1);
    QDBusConnection::sessionBus().asyncCall(message);
}

} // namespace tavoro
