/*
 * Shows download progress as desktop notifications over D-Bus. The presenter turns task updates
 * into notifications, remembers what it last showed for each task and limits how often progress is
 * posted. The D-Bus side first finds out in the background whether a notification service runs and
 * what it supports, drops posts until that is known, and then keeps the service's ids so that
 * later posts replace the earlier bubble of the same task.
 */
#include "offline_desktop_notifications.h"

#include "l10n/app_language.h"
#include "l10n/app_localizations_lookup.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QThreadPool>
#include <QVariantMap>

#include <cmath>

namespace tavoro {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// the nine catalogue languages, in the order the first match is taken
const QStringList kNotificationLanguages{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                                         QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("it"),
                                         QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("tr")};
} // namespace

QString offlineNotificationLanguage(const QString &systemLocaleName)
{
    const QString code = canonicalLanguageCode(systemLocaleName);
    for (const QString &language : kNotificationLanguages)
        if (language == code)
            return language;
    // Used for a system language outside the list.
    return QStringLiteral("fr");
}

OfflineNotificationTexts offlineNotificationTexts(const QString &language)
{
    const auto texts = lookupAppLocalizations(language);
    // The placeholder is added here and filled in by onUpdate, with "42%" or, while no percentage
    // is known, with nothing.
    return {texts->downloadNotificationRunning() + QStringLiteral(" {progress}"), texts->downloadNotificationComplete(),
            texts->downloadNotificationError(), texts->downloadNotificationPaused()};
}

OfflineNotificationPresenter::OfflineNotificationPresenter(OfflineNotificationTexts texts, Post post)
    : m_texts(std::move(texts)), m_post(std::move(post))
{
}

void OfflineNotificationPresenter::post(const QString &taskId, OfflineNotification::Kind kind, const QString &title, int percent)
{
    // The name comes from m_shown, so the task's entry must still exist when this is called.
    m_post(OfflineNotification{taskId, kind, title, m_shown.value(taskId).name, percent});
}

void OfflineNotificationPresenter::onUpdate(const OfflineTaskUpdate &update)
{
    using Kind = OfflineNotification::Kind;
    const QString &key = update.taskId;
    if (update.status == OfflineTaskStatus::enqueued || update.status == OfflineTaskStatus::running) {
        Shown &s = m_shown[key];
        s.name = update.displayName;
        // -2 marks a task whose running notification is due and -1 one shown without a percentage.
        // Repeated running statuses therefore post nothing.
        if (update.status == OfflineTaskStatus::running && s.percent == -2) {
            s.percent = -1;
            s.at = fw::Clock::instance().monotonic();
            post(key, Kind::running, QString(m_texts.running).replace(QStringLiteral("{progress}"), QString()).trimmed());
        }
        return;
    }
    // Only tasks seen as enqueued or running have an entry, so late updates after the end of a
    // task are ignored.
    const auto it = m_shown.find(key);
    if (it == m_shown.end())
        return;
    // An update without a status carries progress only.
    if (!update.status) {
        if (update.progress < 0)
            return;
        // Progress 0.426 gives 43; values above 1 are held at 100.
        const int percent = int(std::lround(std::clamp(update.progress, 0.0, 1.0) * 100.0));
        const fw::Millis now = fw::Clock::instance().monotonic();
        // Skips an unchanged percentage and one that follows the last post too closely. Nothing is
        // recorded for a skipped value, so the next update after the interval posts the current
        // figure.
        if (percent == it->percent || (it->at && now - *it->at < kRunningInterval))
            return;
        it->percent = percent;
        it->at = now;
        post(key, Kind::running, QString(m_texts.running).replace(QStringLiteral("{progress}"), QString::number(percent) + u'%'),
             percent);
        return;
    }
    switch (*update.status) {
    case OfflineTaskStatus::paused:
        it->percent = -2; // the next running status shows again at once
        post(key, Kind::paused, m_texts.paused);
        return;
    case OfflineTaskStatus::complete:
        post(key, Kind::complete, m_texts.complete);
        break;
    case OfflineTaskStatus::failed:
    case OfflineTaskStatus::notFound:
        post(key, Kind::error, m_texts.error);
        break;
    case OfflineTaskStatus::canceled:
        post(key, Kind::close, QString());
        break;
    case OfflineTaskStatus::enqueued:
    case OfflineTaskStatus::running:
    // Keeps the entry and the notification as they are, since the task may go on. The two statuses
    // above were already handled before the switch.
    case OfflineTaskStatus::waitingToRetry:
        return;
    }
    // Comes after the post, which reads the name from this entry. A paused task returns earlier
    // and keeps its entry.
    m_shown.erase(it);
}

OfflineDesktopNotifications &OfflineDesktopNotifications::instance()
{
    static OfflineDesktopNotifications notifications;
    return notifications;
}

bool OfflineDesktopNotifications::available()
{
    // without an address libdbus would fork to autolaunch a bus of its own, which runs no service
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // Asks for a running service only, and waits for the answer. A failed call yields false.
    return bus.interface()->isServiceRegistered(kService).value();
}

void OfflineDesktopNotifications::ask()
{
    // One question per process: the first flag covers a finished answer, the second one still on
    // its way.
    if (m_support.asked || m_asking)
        return;
    m_asking = true;
    // connecting to the session bus and asking it wait for answers; the downloads start with the app
    QThreadPool::globalInstance()->start([this] {
        const bool found = available();
        // The result goes back to the application object's thread, where the support data is
        // changed. With the application object already gone it is dropped.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [this, found] { askCapabilities(found); }, Qt::QueuedConnection);
    });
}

void OfflineDesktopNotifications::askCapabilities(bool serviceFound)
{
    if (!serviceFound) {
        m_asking = false;
        m_support = {.asked = true, .available = false, .capabilities = {}};
        return;
    }
    const QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message));
    // The watcher has no parent, so it deletes itself once the reply is handled. An error reply
    // marks the service as unavailable.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QStringList> reply = *w;
        m_asking = false;
        m_support.asked = true;
        m_support.available = !reply.isError();
        m_support.capabilities = reply.isError() ? QStringList() : reply.value();
        w->deleteLater();
    });
}

void OfflineDesktopNotifications::post(const OfflineNotification &notification)
{
    if (!m_support.available)
        return;
    const QString &key = notification.taskId;
    if (notification.kind == OfflineNotification::Kind::close) {
        // take() also forgets the id. Zero means no notification is known for the task, as the
        // service never hands out 0.
        if (const uint id = m_ids.take(key))
            QDBusConnection::sessionBus().asyncCall(
                QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("CloseNotification")) << id);
        return;
    }
    const bool running = notification.kind == OfflineNotification::Kind::running;
    QVariantMap hints;
    // The notification protocol wants urgency as a byte, so an int would have the wrong D-Bus
    // type. 0 is low, for running progress, and 1 is normal.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(running ? 0 : 1)));
    if (running && notification.percent >= 0)
        hints.insert(QStringLiteral("value"), notification.percent);
    // a service without body text gets the title of the download in the summary
    const bool body = m_support.has(QStringLiteral("body"));
    // Without body support a film at 42% reads as its title, a dash and the running text in one
    // line.
    const QString summary = body ? notification.title : notification.title + QStringLiteral(" — ") + notification.body;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // The id after the application name replaces an existing notification, and 0 opens a new one.
    // The last argument is the timeout: 0 keeps running progress on screen, -1 leaves the time to
    // the service.
    message << QStringLiteral("TavoroTV") << m_ids.value(key, 0) << QString() << summary << (body ? notification.body : QString())
            << QStringList() << hints << int(running ? 0 : -1);
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message));
    // After a final notification the id is forgotten, so a new download under the same task id
    // opens its own bubble instead of replacing the old result.
    const bool final = notification.kind == OfflineNotification::Kind::complete || notification.kind == OfflineNotification::Kind::error;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [this, key, final](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        // The id is known only once the reply arrives. If a progress post fails, the id stored
        // before stays in use.
        if (!reply.isError() && !final)
            m_ids.insert(key, reply.value());
        else if (final)
            m_ids.remove(key);
        w->deleteLater();
    });
}

} // namespace tavoro
