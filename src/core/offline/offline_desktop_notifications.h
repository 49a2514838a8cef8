// Download notifications on the desktop: the engine's updates (offline_transfer_updates.h) become
// one notification per download, replaced in place as it runs, pauses, ends or fails, through
// the freedesktop notification service (org.freedesktop.Notifications on the session bus).
// Linux has no permission prompt: "asking" means finding out once whether a service answers and
// what it offers; without one (tests, a bare session) nothing is posted and downloads run as
// before. The texts follow the device's language, not the in-app choice.
#pragma once

#include "offline_transfer_updates.h"

#include "framework/clock.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavoro {

// The device language the notifications speak: the first of the nine catalogue languages equal
// to the locale's language (deprecated codes such as "iw" read as their current ones), French
// when none is.
QString offlineNotificationLanguage(const QString &systemLocaleName);

// Titles of the four notification kinds; running holds "{progress}", which the presenter fills.
struct OfflineNotificationTexts {
    QString running;
    QString complete;
    QString error;
    QString paused;
};
OfflineNotificationTexts offlineNotificationTexts(const QString &language);

struct OfflineNotification {
    enum class Kind { running, complete, error, paused, close };
    QString taskId;
    Kind kind{Kind::running};
    QString title;
    QString body;    // the download's display name
    int percent{-1}; // running: 0..100, -1 while the size is not known
    bool operator==(const OfflineNotification &) const = default;
};

// Turns updates into notifications: a running one shows its percentage at most once a second
// (and whenever the whole percent changes after that second), complete, error and paused
// replace it, a cancel closes it. Only tasks it has seen enqueued or running are followed.
class OfflineNotificationPresenter {
public:
    using Post = std::function<void(const OfflineNotification &)>;
    static constexpr fw::Millis kRunningInterval{1000};

    OfflineNotificationPresenter(OfflineNotificationTexts texts, Post post);
    void onUpdate(const OfflineTaskUpdate &update);

private:
    struct Shown {
        QString name;
        int percent{-2};
        std::optional<fw::Millis> at;
    };
    void post(const QString &taskId, OfflineNotification::Kind kind, const QString &title, int percent = -1);

    OfflineNotificationTexts m_texts;
    Post m_post;
    QHash<QString, Shown> m_shown;
};

// What the desktop's notification service offers, asked once.
struct OfflineNotificationSupport {
    bool asked{false};
    bool available{false};
    QStringList capabilities; // GetCapabilities: "body", "persistence", ...
    bool has(const QString &capability) const { return capabilities.contains(capability); }
};

class OfflineDesktopNotifications {
public:
    static OfflineDesktopNotifications &instance();

    // Whether a notification service answers on the session bus.
    static bool available();
    // Asks the service for its capabilities once, without blocking; until it answers (or when
    // none runs) posting does nothing. Any failure counts as "no service".
    void ask();
    const OfflineNotificationSupport &support() const { return m_support; }

    // Shows, replaces or closes the task's notification.
    void post(const OfflineNotification &notification);

private:
    void askCapabilities(bool serviceFound);

    OfflineNotificationSupport m_support;
    bool m_asking{false};
    QHash<QString, uint> m_ids; // task id -> the service's notification id
};

} // namespace tavoro
