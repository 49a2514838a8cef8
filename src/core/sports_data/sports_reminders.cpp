/*
 * Stores match reminders, fires each at its kick-off and keeps an observable set of their ids in
 * step with the service that holds them. The local service owns the pending list, its JSON file
 * and a timer per id; the file is read on the first schedule(), cancel() or list(), so scheduled()
 * alone gives nothing before that. The notifier calls the service first and changes its own set
 * only once that has succeeded; shown reminders leave the set through the delivered callback.
 * Answered listings reach follow(), which moves or cancels pending reminders to match them.
 */
#include "sports_reminders.h"

#include "core/models/json_write.h"
#include "core/models/whole_number.h"
#include "core/prefs/preference_read.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "framework/caught.h"
#include "framework/utf8_data.h"
#include "formula1_cricket_cells.h"
#include "league_cells.h"
#include "sports_data_cells.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace tavoro {

// The two readers below split at the first colon, so the fixture id may hold colons of its own but
// the sport's wire name must not: football and 12:3 give football:12:3, which splits back into the
// same two parts.
QString sportsReminderId(SportKind sport, const QString &fixtureId)
{
    return sportWireName(sport) + u':' + fixtureId;
}

std::optional<SportKind> sportsReminderSport(const QString &id)
{
    const qsizetype colon = id.indexOf(u':');
    // Covers both a missing colon (-1) and a leading one (0), where no sport name stands before
    // it.
    if (colon <= 0)
        return std::nullopt;
    return sportFromWire(id.left(colon));
}

QString sportsReminderFixtureId(const QString &id)
{
    const qsizetype colon = id.indexOf(u':');
    // Without a colon the result is empty, and so it is for an id that ends at its colon; the
    // decoder drops both.
    return colon < 0 ? QString() : id.mid(colon + 1);
}

bool sportsReminderOffered(const SportsMatch &match, const QDateTime &now)
{
    return match.fixture.isUpcomingAt(now) && !match.offered().isEmpty();
}

QByteArray encodeSportsReminders(const QList<SportsReminderRequest> &reminders)
{
    QByteArray out("[");
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        const SportsReminderRequest &r = reminders[i];
        if (i > 0)
            out.append(',');
        out.append("{\"id\":");
        appendJsonString(out, r.id);
        // The time is written as whole milliseconds since the epoch, so it reads back as the same
        // instant whatever the time zone of the machine.
        out.append(",\"at\":").append(QByteArray::number(r.at.toMSecsSinceEpoch())).append(",\"title\":");
        appendJsonString(out, r.title);
        out.append(",\"body\":");
        appendJsonString(out, r.body);
        out.append(",\"channelName\":");
        appendJsonString(out, r.channelName);
        out.append('}');
    }
    out.append(']');
    return out;
}

QList<SportsReminderRequest> decodeSportsReminders(const QByteArray &json)
{
    QList<SportsReminderRequest> out;
    const QJsonDocument doc = fw::parseJsonData(json);
    if (!doc.isArray())
        return out;
    QSet<QString> seen;
    for (const QJsonValue &v : doc.array()) {
        // An element that is not an object becomes an empty one here, so it has no id and is
        // skipped below without ending the read.
        const QJsonObject o = v.toObject();
        const QString id = o.value("id").toString();
        const auto at = wholenumber::jsonInteger(o.value("at"));
        if (!sportsReminderSport(id) || sportsReminderFixtureId(id).isEmpty() || !at || seen.contains(id))
            continue;
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(*at, Qt::UTC);
        if (!when.isValid())
            continue;
        // Marked as seen only once the entry is accepted: the first usable entry of an id wins,
        // and one with a bad time does not block a later good one.
        seen.insert(id);
        out.append({id, when, o.value("title").toString(), o.value("body").toString(), o.value("channelName").toString()});
    }
    return out;
}

LocalSportsReminderService::LocalSportsReminderService(QString path, std::shared_ptr<SportsReminderDelivery> delivery,
                                                       std::function<void(const QString &)> tapped)
    : m_path(std::move(path)), m_delivery(std::move(delivery)), m_tapped(std::move(tapped))
{
}

LocalSportsReminderService::~LocalSportsReminderService() = default;

void LocalSportsReminderService::load()
{
    if (m_loaded)
        return;
    // Set before the file is opened, so a missing or unreadable file is not tried again, and a
    // later call cannot append the stored reminders a second time.
    m_loaded = true;
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QDateTime now = fw::Clock::instance().now();
    bool dropped = false;
    for (const SportsReminderRequest &r : decodeSportsReminders(file.readAll())) {
        // missed while the app was closed: only worth showing while the match may still run
        if (r.at.addSecs(kLateDeliverySecs) <= now) {
            dropped = true;
            continue;
        }
        m_pending.append(r);
        arm(r);
    }
    // Rewrites the file only when overdue entries were left out, so they do not come back at the
    // next start. With the two-hour limit, a kick-off at 18:00 is still armed at 19:59 and dropped
    // from 20:00 on.
    if (dropped)
        save();
}

void LocalSportsReminderService::save() const
{
    // Without a path this counts as success, so schedule() and cancel() still work on the list in
    // memory.
    if (m_path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The list goes to a neighbouring file first and takes the real name only when complete, so a
    // failed write leaves the previous list readable.
    const QString tmp = m_path + QStringLiteral(".tmp");
    QFile file(tmp);
    const QByteArray body = encodeSportsReminders(m_pending);
    // A short write counts as a failure too, and flush() brings out errors that buffering would
    // hide until after the rename.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(body) == body.size() && file.flush();
    file.close();
    if (!written || std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(m_path).constData()) != 0) {
        QFile::remove(tmp);
        throw std::runtime_error("the reminders could not be stored");
    }
}

void LocalSportsReminderService::arm(const SportsReminderRequest &request)
{
    // A kick-off already past gives a wait of 0 rather than a negative one, which is how a late
    // reminder from load() gets shown at once; one 90 seconds ahead waits 90000 ms.
    const qint64 wait = std::max<qint64>(0, fw::Clock::instance().now().msecsTo(request.at));
    const QString id = request.id;
    m_timers[id].start(fw::Millis(wait), [this, id] { fire(id); });
}

void LocalSportsReminderService::fire(const QString &id)
{
    m_timers.erase(id);
    const auto it = std::find_if(m_pending.begin(), m_pending.end(), [&id](const auto &r) { return r.id == id; });
    if (it == m_pending.end())
        return;
    // Copied before the erase, because the delivery below still needs the request after its list
    // entry is gone.
    const SportsReminderRequest request = *it;
    m_pending.erase(it);
    try {
        save();
    } catch (...) {
        // A storage failure does not stop the reminder from being shown. The file then still lists
        // it until a later save succeeds, so a restart within the late-delivery time can show it
        // again.
        fw::logCaught("tavoro.sports", "storing the reminders");
    }
    if (m_delivery)
        m_delivery->deliver(request, m_tapped);
    // Announced even when there is no delivery, since the request has left the pending list either
    // way and the notifier's set must follow.
    announceDelivered(id);
}

// Replaces a pending request with the same id, so an id is pending at most once. The timer is
// armed only after the save: when storing fails, the old list is put back, the old timer is left
// as it was and the caller gets the exception.
QCoro::Task<> LocalSportsReminderService::schedule(SportsReminderRequest request)
{
    load();
    const auto previous = m_pending;
    m_pending.removeIf([&request](const auto &r) { return r.id == request.id; });
    m_pending.append(request);
    try {
        save();
    } catch (...) {
        m_pending = previous;
        throw;
    }
    arm(request);
    co_return;
}

// Cancelling an id that is not pending succeeds and changes nothing in the list. The timer goes
// only after the save, so a failed cancel leaves the reminder both listed and armed.
QCoro::Task<> LocalSportsReminderService::cancel(QString id)
{
    load();
    const auto previous = m_pending;
    m_pending.removeIf([&id](const auto &r) { return r.id == id; });
    try {
        save();
    } catch (...) {
        m_pending = previous;
        throw;
    }
    m_timers.erase(id);
    co_return;
}

QCoro::Task<QStringList> LocalSportsReminderService::list()
{
    load();
    QStringList ids;
    for (const auto &r : m_pending)
        ids.append(r.id);
    co_return ids;
}

// Returns an empty set at once and queues load(), so the stored ids appear only after a later turn
// of the event loop.
QSet<QString> SportsRemindersNotifier::build()
{
    // after the build: a build may not change its own state
    std::weak_ptr<fw::detail::NotifierBase> weak = retainSelf();
    // a shown reminder no longer lights its bell
    ref().read(sportsReminderServiceProvider)->setDelivered([this, weak](const QString &id) {
        // The service may still hold this callback when the notifier is gone, so the lock has to
        // succeed before any member is touched.
        const auto self = weak.lock();
        if (!self || !mounted() || !state().contains(id))
            return;
        QSet<QString> next = state();
        next.remove(id);
        setState(std::move(next));
    });
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, weak] {
            if (const auto self = weak.lock(); self && mounted())
                load();
        },
        Qt::QueuedConnection);
    return {};
}

QCoro::Task<> SportsRemindersNotifier::load()
{
    // Holds the notifier alive while the coroutine is suspended; mounted() must still be checked
    // afterwards, since being alive does not mean being in use.
    auto self = retainSelf();
    try {
        const QStringList ids = co_await ref().read(sportsReminderServiceProvider)->list();
        if (!mounted() || ids.isEmpty())
            co_return;
        // Merges into the current set instead of replacing it, as a reminder may have been added
        // during the wait: football:7 in the set and football:1 from the service give both.
        QSet<QString> next = state();
        for (const QString &id : ids)
            next.insert(id);
        setState(std::move(next));
    } catch (const std::exception &e) {
        qWarning().noquote() << "[SportsReminder] list failed:" << e.what();
    }
}

namespace {

const QString kRemindersAllowedKey = QStringLiteral("sports_reminders_allowed");

} // namespace

bool SportsRemindersAllowedNotifier::build()
{
    try {
        // A preference that is absent or does not read as a bool counts as on, as does a failed
        // read below.
        return prefread::boolOf(prefread::device(*ref().watch(localStorageProvider), kRemindersAllowedKey)).value_or(true);
    } catch (const std::exception &) {
        fw::logCaught("tavoro.sports", "reading whether reminders may notify");
        return true;
    }
}

QCoro::Task<> SportsRemindersAllowedNotifier::set(bool allowed)
{
    auto self = retainSelf();
    try {
        ref().read(localStorageProvider)->writePreference(kRemindersAllowedKey, BoxValue(allowed));
    } catch (const std::exception &) {
        // still applies for this run
        fw::logCaught("tavoro.sports", "storing whether reminders may notify");
    }
    // Set before the cancels start, so ensurePermission() already refuses new reminders while they
    // are awaited.
    setState(allowed);
    if (allowed)
        co_return;
    // nothing notifies once they are turned off
    SportsRemindersNotifier &reminders = ref().read(sportsRemindersProvider.notifier());
    // A copy, because each successful cancel() replaces the set being walked. A cancel that fails
    // is logged there, keeps its id and does not stop the loop.
    const QSet<QString> ids = ref().read(sportsRemindersProvider);
    for (const QString &id : ids)
        co_await reminders.cancel(id);
}

const fw::NotifierProvider<SportsRemindersAllowedNotifier> sportsRemindersAllowedProvider({.name = "sportsRemindersAllowedProvider"});

QCoro::Task<bool> SportsRemindersNotifier::ensurePermission()
{
    auto self = retainSelf();
    // The app's own switch comes first: while it is off the service is not asked at all.
    if (!ref().read(sportsRemindersAllowedProvider))
        co_return false;
    try {
        co_return co_await ref().read(sportsReminderServiceProvider)->requestPermission();
    } catch (const std::exception &e) {
        qWarning().noquote() << "[SportsReminder] permission failed:" << e.what();
        co_return false;
    }
}

// Does not check permission itself; remind() does so beforehand, while follow() comes here
// directly to move a reminder that is already set.
QCoro::Task<bool> SportsRemindersNotifier::schedule(SportsReminderRequest request)
{
    auto self = retainSelf();
    try {
        co_await ref().read(sportsReminderServiceProvider)->schedule(request);
    } catch (const std::exception &e) {
        qWarning().noquote() << "[SportsReminder] schedule failed:" << e.what();
        co_return false;
    }
    if (mounted()) {
        QSet<QString> next = state();
        next.insert(request.id);
        setState(std::move(next));
    }
    // True even when the notifier was unmounted during the wait, because the service has accepted
    // the reminder by then.
    co_return true;
}

QCoro::Task<> SportsRemindersNotifier::cancel(QString id)
{
    auto self = retainSelf();
    try {
        co_await ref().read(sportsReminderServiceProvider)->cancel(id);
    } catch (const std::exception &e) {
        qWarning().noquote() << "[SportsReminder] cancel failed:" << e.what();
        co_return;
    }
    if (mounted()) {
        QSet<QString> next = state();
        next.remove(id);
        setState(std::move(next));
    }
}

QCoro::Task<bool> SportsRemindersNotifier::remind(SportKind sport, SportsMatch match, std::optional<QString> label, QString body,
                                                  QString channelName)
{
    auto self = retainSelf();
    if (!co_await ensurePermission())
        co_return false;
    // Refers into the coroutine's own copy of the match, so it stays valid across the awaits.
    const SportsFixture &f = match.fixture;
    SportsReminderRequest request{sportsReminderId(sport, f.id), f.kickoff.toUTC(),
                                  label ? *label : f.home + QStringLiteral(" - ") + f.away, body, channelName};
    co_return co_await schedule(std::move(request));
}

QCoro::Task<> SportsRemindersNotifier::follow(SportKind sport, QList<SportsFixture> listed)
{
    auto self = retainSelf();
    const std::shared_ptr<SportsReminderService> service = ref().read(sportsReminderServiceProvider);
    // An empty listing reaches no time, so it cannot show that a match was removed and no reminder
    // is touched.
    if (listed.isEmpty())
        co_return;
    // The pointers lead into the by-value parameter, which lives as long as the coroutine and must
    // not be changed while they are in use.
    QHash<QString, const SportsFixture *> byId;
    QDateTime reach;
    for (const SportsFixture &f : listed) {
        byId.insert(f.id, &f);
        if (!reach.isValid() || f.kickoff > reach)
            reach = f.kickoff;
    }
    // Walks a copy of the requests, so the schedule() and cancel() calls inside can change the
    // service's list without disturbing the loop.
    for (SportsReminderRequest r : service->scheduled()) {
        if (sportsReminderSport(r.id) != sport)
            continue;
        const SportsFixture *f = byId.value(sportsReminderFixtureId(r.id));
        if (f && f->kickoff != r.at) {
            r.at = f->kickoff.toUTC();
            // With listings reaching Sunday 20:00, an unlisted reminder for Sunday 15:00 is
            // cancelled below, while one for Tuesday stays because the listings say nothing about
            // that day yet.
            co_await schedule(r); // follows the new kick-off
        } else if (!f && r.at <= reach) {
            co_await cancel(r.id); // the listings reach its time and no longer have it
        }
    }
}

void SportsRemindersNotifier::followLater(SportKind sport, QList<SportsFixture> listed)
{
    std::weak_ptr<fw::detail::NotifierBase> weak = retainSelf();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, weak, sport, listed = std::move(listed)] {
            if (const auto self = weak.lock(); self && mounted())
                follow(sport, listed);
        },
        Qt::QueuedConnection);
}

// Empty by default: a due reminder then leaves the list and is announced, but nothing is shown.
const fw::Provider<std::shared_ptr<SportsReminderDelivery>> sportsReminderDeliveryProvider(
    [](fw::Ref &) { return std::shared_ptr<SportsReminderDelivery>(); }, {.name = "sportsReminderDeliveryProvider"});

const fw::Provider<std::shared_ptr<SportsReminderService>> sportsReminderServiceProvider(
    [](fw::Ref &ref) -> std::shared_ptr<SportsReminderService> {
        const auto folder = LocalStorage::appDataDirectory();
        // The tap callback can run long after this build, so it keeps the container and not the
        // ref; the container must outlive whoever still holds the callback.
        fw::ProviderContainer *container = &ref.container();
        return std::make_shared<LocalSportsReminderService>(
            folder ? *folder + QStringLiteral("/sports_reminders.json") : QString(), ref.watch(sportsReminderDeliveryProvider),
            [container](const QString &id) { container->read(sportsReminderTapPendingProvider.notifier()).set(id); });
    },
    {.name = "sportsReminderServiceProvider"});

const fw::NotifierProvider<SportsRemindersNotifier> sportsRemindersProvider({.name = "sportsRemindersProvider"});
const fw::NotifierProvider<SportsReminderValue> sportsReminderTapPendingProvider({.name = "sportsReminderTapPendingProvider"});
const fw::NotifierProvider<SportsReminderValue> sportsReminderToOpenProvider({.name = "sportsReminderToOpenProvider"});

namespace {

// A sport's answered listings, as far as reminders reach them; none before an answer.
std::optional<QList<SportsFixture>> listedFixtures(fw::Ref &ref, SportKind sport)
{
    // Each branch watches its source, so new listings run the caller again. An answer still
    // outstanding gives none rather than an empty list.
    switch (sport) {
    case SportKind::football: {
        const fw::AsyncValue<SportsFixtureWindow> &window = ref.watch(sportsFixturesProvider);
        if (!window.hasValue() || !window.value().answered)
            return std::nullopt;
        return window.value().fixtures;
    }
    case SportKind::formula1: {
        const fw::AsyncValue<Formula1WeekendAnswer> &answer = ref.watch(formula1WeekendProvider);
        if (!answer.hasValue() || !answer.value().answered || !answer.value().weekend)
            return std::nullopt;
        const Formula1Weekend &weekend = *answer.value().weekend;
        QList<SportsFixture> sessions;
        // Both weekends are taken, where present: with the current one alone, a reminder for a
        // session of the previous one would lie within the reach, look removed and be cancelled.
        for (const auto *gp : {&weekend.previousGrandPrix, &weekend.grandPrix})
            if (*gp)
                sessions += formula1SessionFixtures(weekend, **gp);
        return sessions;
    }
    case SportKind::cricket: {
        const fw::AsyncValue<CricketFixtures> &fixtures = ref.watch(cricketFixturesProvider);
        if (!fixtures.hasValue() || !fixtures.value().answered)
            return std::nullopt;
        return fixtures.value().fixtures;
    }
    default: {
        const fw::AsyncValue<LeagueFixtures> &fixtures = ref.watch(leagueFixturesProvider(sport));
        if (!fixtures.hasValue() || !fixtures.value().answered)
            return std::nullopt;
        return fixtures.value().fixtures;
    }
    }
}

} // namespace

const fw::ProviderFamily<bool, SportKind> sportsRemindersFollowProvider(
    [](fw::Ref &ref, const SportKind &sport) {
        const std::optional<QList<SportsFixture>> listed = listedFixtures(ref, sport);
        if (!listed)
            return false;
        // The notifier is read, not watched, so the changes follow() makes to the reminders do not
        // run this build again. The result tells whether there were answered listings to go by,
        // not whether a reminder changed.
        ref.read(sportsRemindersProvider.notifier()).followLater(sport, *listed);
        return true;
    },
    {.name = "sportsRemindersFollowProvider", .autoDispose = true});

} // namespace tavoro
