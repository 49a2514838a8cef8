// Tells the user that a download finished or failed through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), only where one runs; nothing otherwise.
#pragma once

#include <QString>

namespace tavoro {

class OfflineDesktopNotifications {
public:
    // Whether a notification service answers on the session bus.
    static bool available();
    // Fire and forget; the title of the download is the body.
    static void notify(const QString &summary, const QString &body);
};

} // namespace tavoro
