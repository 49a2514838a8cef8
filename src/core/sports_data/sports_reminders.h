// Match reminders: the set of scheduled reminder ids, the service that schedules them, and the
// pending values of a tapped reminder. On this desktop the service is the application's own: it
// keeps the pending reminders in "sports_reminders.json" of the data folder (so they survive a
// restart), fires each at its kick-off on the app's clock and hands it to a delivery (a desktop
// notification, or an in-app note when no notification service runs). A reminder whose match
// moves follows the new kick-off; one whose match left the listings is cancelled.
//   [{"id": "football:123", "at": <ms>, "title": "...", "body": "...", "channelName": "..."}, ...]
#pragma once

#include "core/sports/sports_interests.h"
#include "core/sports/sports_match.h"
#include "framework/cells.h"
#include "framework/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tavoro {

QString sportsReminderId(SportKind sport, const QString &fixtureId);
// The sport before the first ":", when that ":" exists and is not the first character.
std::optional<SportKind> sportsReminderSport(const QString &id);
// The fixture id after the first ":".
QString sportsReminderFixtureId(const QString &id);
// Upcoming at now with something to play.
bool sportsReminderOffered(const SportsMatch &match, const QDateTime &now);

struct SportsReminderRequest {
    QString id;
    QDateTime at; // the kick-off, UTC
    QString title;
    QString body;
    QString channelName;
    bool operator==(const SportsReminderRequest &) const = default;
};

QByteArray encodeSportsReminders(const QList<SportsReminderRequest> &reminders);
// Entries without an id of a known sport or without a time are dropped; text that is not a list
// gives none.
QList<SportsReminderRequest> decodeSportsReminders(const QByteArray &json);

// The native side of reminders. Failures are exceptions.
class SportsReminderService {
public:
    virtual ~SportsReminderService() = default;
    virtual QCoro::Task<bool> requestPermission() = 0;
    virtual QCoro::Task<> schedule(SportsReminderRequest request) = 0;
    virtual QCoro::Task<> cancel(QString id) = 0;
    virtual QCoro::Task<QStringList> list() = 0;
    // The scheduled requests (the app's own service knows them; others may not).
    virtual QList<SportsReminderRequest> scheduled() const { return {}; }
    // Told each id the service has shown, which is no longer scheduled (a service that cannot
    // tell never calls it).
    void setDelivered(std::function<void(const QString &id)> delivered) { m_delivered = std::move(delivered); }

protected:
    void announceDelivered(const QString &id) const
    {
        if (m_delivered)
            m_delivered(id);
    }

private:
    std::function<void(const QString &)> m_delivered;
};

// Shows a due reminder; tapped() is called with its id when the viewer opens it.
class SportsReminderDelivery {
public:
    virtual ~SportsReminderDelivery() = default;
    virtual void deliver(const SportsReminderRequest &request, std::function<void(const QString &id)> tapped) = 0;
};

// The application's own reminder service: a file of pending reminders and a timer per reminder.
class LocalSportsReminderService final : public SportsReminderService {
public:
    // A reminder found overdue at start is still shown while its match may run (this long).
    static constexpr qint64 kLateDeliverySecs = 2 * 3600;

    // path empty: nothing survives a restart.
    LocalSportsReminderService(QString path, std::shared_ptr<SportsReminderDelivery> delivery,
                               std::function<void(const QString &id)> tapped);
    ~LocalSportsReminderService() override;

    QCoro::Task<bool> requestPermission() override { co_return true; }
    QCoro::Task<> schedule(SportsReminderRequest request) override;
    QCoro::Task<> cancel(QString id) override;
    QCoro::Task<QStringList> list() override;
    QList<SportsReminderRequest> scheduled() const override { return m_pending; }

private:
    void load();
    void save() const;
    void arm(const SportsReminderRequest &request);
    void fire(const QString &id);

    QString m_path;
    std::shared_ptr<SportsReminderDelivery> m_delivery;
    std::function<void(const QString &)> m_tapped;
    QList<SportsReminderRequest> m_pending;
    // each on the clock it was armed on, which a test may replace or free before it ends
    std::map<QString, fw::Timer> m_timers;
    bool m_loaded{false};
};

// The set of scheduled reminder ids; ids join only after a successful schedule and leave after a
// successful cancel or once the service has shown the reminder.
class SportsRemindersNotifier : public fw::Notifier<QSet<QString>> {
public:
    QSet<QString> build() override;
    QCoro::Task<bool> ensurePermission();
    QCoro::Task<bool> schedule(SportsReminderRequest request);
    QCoro::Task<> cancel(QString id);
    // Sets a reminder for the match at its kick-off; the title is the label, or "home - away".
    QCoro::Task<bool> remind(SportKind sport, SportsMatch match, std::optional<QString> label, QString body, QString channelName);
    // Moved matches: their reminders follow the new kick-off. Removed matches (not listed
    // although the answered listings reach past their time): their reminders are cancelled.
    QCoro::Task<> follow(SportKind sport, QList<SportsFixture> listed);
    // The same after the current turn (from a cell's build, which may not change cells).
    void followLater(SportKind sport, QList<SportsFixture> listed);

private:
    QCoro::Task<> load();
};

// Whether match reminders may notify on this device (the settings' switch; on unless turned
// off). Turning it off cancels the reminders that are set; while off, setting one is refused.
class SportsRemindersAllowedNotifier : public fw::Notifier<bool> {
public:
    bool build() override;
    QCoro::Task<> set(bool allowed);
};
extern const fw::NotifierProvider<SportsRemindersAllowedNotifier> sportsRemindersAllowedProvider;

// How a due reminder is shown: served by the app (desktop notifications or an in-app note).
extern const fw::Provider<std::shared_ptr<SportsReminderDelivery>> sportsReminderDeliveryProvider;
// The app's own service on the data folder by default; a tap sets the pending tap.
extern const fw::Provider<std::shared_ptr<SportsReminderService>> sportsReminderServiceProvider;
extern const fw::NotifierProvider<SportsRemindersNotifier> sportsRemindersProvider;

class SportsReminderValue : public fw::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return std::nullopt; }
    void set(std::optional<QString> id) { setState(std::move(id)); }
};
// The id of a tapped reminder waiting for the app to handle it.
extern const fw::NotifierProvider<SportsReminderValue> sportsReminderTapPendingProvider;
// The id of the reminder whose match a sports hub screen should open.
extern const fw::NotifierProvider<SportsReminderValue> sportsReminderToOpenProvider;

// Keeps a sport's reminders on its listings (football's fixture window, the Formula 1 weekend's
// sessions, the cricket and league fixtures): reschedules moved matches and cancels removed ones
// whenever the listings change. Watched by the app while a reminder of the sport is set, and by
// the sport's screen.
extern const fw::ProviderFamily<bool, SportKind> sportsRemindersFollowProvider;

} // namespace tavoro
