/*
 * Reads guide times as UTC instants, derives an answer's lifetime and a programme's progress from
 * them, and builds the guide list for one stream. The build waits its turn in the request queue,
 * fills missing epoch fields from the panel's texts, then arms a timer that invalidates the cell.
 * The fill-in has to precede the lifetime step, because epgCacheDuration and shortEpgProgress pass
 * no panel offset and would read wall-clock text as device time.
 */
#include "short_epg_cells.h"

#include "core/api/xtream_providers.h"
#include "core/models/epg_text.h"
#include "live_replay_cells.h"

#include <algorithm>

namespace tavoro {

std::optional<QDateTime> guideInstant(const std::optional<QDateTime> &epoch, const std::optional<QString> &text,
                                      std::optional<qint64> panelOffsetSeconds)
{
    if (epoch && epoch->isValid())
        return epoch->toUTC();
    if (!text)
        return std::nullopt;
    const QString t = text->trimmed();
    bool digits = false;
    t.toLongLong(&digits);
    std::optional<QDateTime> parsed = parseEpgTimestamp(t);
    // Digits already name an instant, so the panel offset must not be applied to them.
    if (!parsed || digits || !panelOffsetSeconds)
        return parsed ? std::optional<QDateTime>(parsed->toUTC()) : std::nullopt;
    // the panel wrote its own wall clock: read the fields as UTC and take its offset away
    QString iso = t;
    iso.replace(iso.indexOf(QLatin1Char(' ')), 1, QLatin1Char('T'));
    QDateTime wall = QDateTime::fromString(iso, Qt::ISODate);
    // A text with its own zone is already exact; taking the offset away would shift it twice.
    if (!wall.isValid() || wall.timeSpec() != Qt::LocalTime)
        return parsed->toUTC();
    // Keeps the clock fields and changes only their meaning: 20:00 with an offset of 7200 s
    // becomes 18:00 UTC.
    wall.setTimeSpec(Qt::UTC);
    return wall.addSecs(-*panelOffsetSeconds);
}

std::optional<QDateTime> shortEpgStart(const ShortEpgListing &listing, std::optional<qint64> panelOffsetSeconds)
{
    return guideInstant(listing.startTimestamp, listing.start, panelOffsetSeconds);
}

std::optional<QDateTime> shortEpgEnd(const ShortEpgListing &listing, std::optional<qint64> panelOffsetSeconds)
{
    return guideInstant(listing.stopTimestamp, listing.end, panelOffsetSeconds);
}

std::chrono::milliseconds epgCacheDuration(const QList<ShortEpgListing> &listings, const QDateTime &now)
{
    using std::chrono::milliseconds;
    if (listings.isEmpty())
        return shortepg::kShortestLife;
    const std::optional<QDateTime> end = shortEpgEnd(listings.first());
    if (!end)
        return shortepg::kLongestLife;
    // Negative once the programme has ended, which the clamp lifts to 30 s; an end 90 s away gives
    // 90 s.
    const milliseconds left(now.msecsTo(*end));
    return std::clamp<milliseconds>(left, shortepg::kShortestLife, shortepg::kLongestLife);
}

std::optional<double> shortEpgProgress(const ShortEpgListing &listing, const QDateTime &now)
{
    const std::optional<QDateTime> start = shortEpgStart(listing);
    const std::optional<QDateTime> end = shortEpgEnd(listing);
    // Rejecting end <= start also keeps the division below from having a zero divisor. Both ends
    // count as inside: 20:00 to 21:00 gives 0.25 at 20:15 and 1.0 at 21:00.
    if (!start || !end || *end <= *start || now < *start || now > *end)
        return std::nullopt;
    return std::clamp(double(start->msecsTo(now)) / double(start->msecsTo(*end)), 0.0, 1.0);
}

QCoro::Task<QList<ShortEpgListing>> buildShortEpgForStream(fw::Ref &ref, qint64 streamId)
{
    const std::optional<Credential> &credential = ref.watch(credentialProvider);
    if (credential && credential->isM3u())
        co_return {};
    const std::shared_ptr<XtreamService> service = ref.watch(xtreamServiceProvider);
    if (!service)
        co_return {};

    // the cell's own life: a waiting request of a cell that went away is dropped by the queue
    auto alive = std::make_shared<bool>(true);
    auto refresh = std::make_shared<fw::Timer>();
    auto hold = std::make_shared<fw::KeepAliveLink>();
    // Registered before the first co_await, so a disposal during the wait is noticed; the shared
    // pointers are copied because the callback can run after this coroutine has finished.
    ref.onDispose([alive, refresh, hold] {
        *alive = false;
        refresh->stop();
        hold->close();
    });

    const std::shared_ptr<EpgRequestQueue> queue = ref.read(epgRequestQueueProvider);
    auto running = queue->run([alive] { return *alive; },
                              [service, streamId]() { return service->getShortEpg(streamId); });
    ShortGuideAnswer answer = co_await running;
    // After disposal ref must not be used again, so the coroutine leaves before its next use; the
    // same check follows the second wait.
    if (!*alive)
        co_return answer.listings;

    // times the panel gave only as wall-clock text are read with its clock offset, once here,
    // so every view that reads the listings places them alike
    const auto textOnly = [](const ShortEpgListing &l) { return (!l.startTimestamp && l.start) || (!l.stopTimestamp && l.end); };
    if (std::any_of(answer.listings.cbegin(), answer.listings.cend(), textOnly)) {
        const CatchupPanelInfo panel = co_await ref.watchAsync(catchupPanelInfoProvider);
        if (!*alive)
            co_return answer.listings;
        for (ShortEpgListing &l : answer.listings) {
            l.startTimestamp = shortEpgStart(l, panel.clockOffsetSeconds);
            l.stopTimestamp = shortEpgEnd(l, panel.clockOffsetSeconds);
        }
    }

    const QDateTime now = fw::Clock::instance().now();
    std::chrono::milliseconds life = epgCacheDuration(answer.listings, now);
    // A pause can only lengthen the life: 60 s left with retryAt 600 s away gives 600 s, and a
    // retryAt in the past changes nothing.
    if (answer.retryAt)
        life = std::max(life, std::chrono::milliseconds(now.msecsTo(*answer.retryAt)));
    // kept without views until the answer is due again; then fetched again only if still watched
    *hold = ref.keepAlive();
    fw::Ref *self = &ref;
    // The callback uses a raw pointer to ref and so depends on onDispose stopping the timer. The
    // hold is closed first, so that it no longer keeps an unwatched cell when the invalidation
    // comes.
    refresh->start(life, [self, hold] {
        hold->close();
        self->invalidateSelf();
    });
    co_return answer.listings;
}

} // namespace tavoro
