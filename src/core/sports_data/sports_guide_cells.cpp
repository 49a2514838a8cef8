/*
 * Reorders matches using the TV guide without letting a slow guide hold up the screen, and finds
 * replays in the channels' archives. A request built from fixtures, channels and profile keys the
 * guide cell, whose reads go through one shared SportsGuideReads. sortMatchesOnGuide waits briefly
 * for that cell, then hands out the unsorted matches with a shared pending list that settles
 * later. Without a usable guide the matches stay as they were. Replays follow a separate path,
 * from started matches through their candidate channels to the archive listings.
 */
#include "sports_guide_cells.h"

#include "core/api/xtream_providers.h"
#include "core/api/xtream_throttle.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage.h"
#include "core/sports/sports_feed_order.h"
#include "core/sports/sports_guide_apply.h"
#include "core/updates/app_update_cells.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/time_limit.h"
#include "sports_data_cells.h"

#include <QCoreApplication>

namespace tavoro {

namespace {

// The two waits add up: the caller is held for 1 s at most, and the pending list settles 8 s after
// the wait began at the latest.
constexpr std::chrono::milliseconds kGuideWait{1000};
// after the first second's wait
constexpr std::chrono::milliseconds kGuidedWait{7000};

// Nothing is requested until the returned opener is called. It owns a share of the service, so it
// can be called after the cell's own reference is gone.
SportsXmltvOpener xmltvOf(std::shared_ptr<XtreamService> service)
{
    return [service]() -> QCoro::Task<std::shared_ptr<XtreamByteStream>> { co_return co_await service->getXmltvStream(); };
}

// The channels by guide id, grouped once per catalogue list (the lists share their data while
// unchanged) rather than once per screen and guide.
std::shared_ptr<const SportsChannelsByGuide> channelsByGuideOf(const QList<StreamItem> &streams)
{
    // The kept copy shares the list's buffer and so keeps it allocated. An equal address and size
    // therefore mean the same data, not a new list placed at a freed address.
    static QList<StreamItem> grouped;
    static std::shared_ptr<const SportsChannelsByGuide> last;
    if (!last || grouped.constData() != streams.constData() || grouped.size() != streams.size()) {
        last = std::make_shared<const SportsChannelsByGuide>(sportsChannelsByGuide(streams));
        grouped = streams;
    }
    return last;
}

// Wraps the shared object in a task that owns a reference to it, so a wait that is given up does
// not leave the task with a dangling object.
QCoro::Task<QList<SportsMatch>> guidedList(std::shared_ptr<SportsGuidedMatches> guided)
{
    co_return co_await *guided;
}

// Listens to the guide cell (which keeps it alive) until it settles or the whole wait is over,
// whichever comes first; the listener goes from a later turn, never inside its own call.
template<typename Cell, typename Sorted>
std::shared_ptr<SportsGuidedMatches> waitForGuide(fw::ProviderContainer &cells, const Cell &cell, Sorted sorted,
                                                  QList<SportsMatch> unchanged)
{
    auto guided = std::make_shared<SportsGuidedMatches>();
    auto listening = std::make_shared<fw::Subscription>();
    // The listener must not own the pending list: the list's settled handler owns the
    // subscription, and a strong reference here would close a cycle.
    std::weak_ptr<SportsGuidedMatches> weak = guided;
    *listening = cells.listen(cell, [weak, sorted, unchanged](const fw::AsyncValue<std::optional<SportsGuide>> &v) {
        const std::shared_ptr<SportsGuidedMatches> g = weak.lock();
        if (!g || v.isLoading())
            return;
        // An error settles with the unchanged matches, so those waiting get a list in either case.
        // The timer below is not cancelled, so settle() may be called a second time.
        g->settle(v.hasValue() ? sorted(v.value()) : unchanged);
    });
    // the whole wait runs on the app's clock, like every other wait of the sports data
    fw::Clock::instance().schedule(kGuideWait + kGuidedWait, [guided, unchanged] { guided->settle(unchanged); },
                                   QCoreApplication::instance());
    // The handler also keeps the subscription alive until then, as the local pointer ends with
    // this function.
    guided->whenSettled(QCoreApplication::instance(), [listening](const QList<SportsMatch> &) { listening->close(); });
    return guided;
}

} // namespace

// This cell is not auto-disposed, unlike the guide cells, so the reads and their store outlast a
// screen that closes.
const fw::Provider<std::shared_ptr<SportsGuideReads>> sportsGuideReadsProvider(
    [](fw::Ref &) { return std::make_shared<SportsGuideReads>(SportsGuideStore(LocalStorage::appDataDirectory().value_or(QString()))); },
    {.name = "sportsGuideReadsProvider"});

const fw::FutureProviderFamily<std::optional<SportsGuide>, SportsGuideRequest> sportsGuideProvider(
    [](fw::Ref &ref, const SportsGuideRequest &request) -> QCoro::Task<std::optional<SportsGuide>> {
        const std::optional<Credential> credential = ref.watch(credentialProvider);
        const std::shared_ptr<XtreamService> service = ref.watch(xtreamServiceProvider);
        // Having no guide is a normal value here, not an error: sortMatchesOnGuide then returns
        // the matches untouched.
        if (!credential || !service || credential->isM3u() || !request.rule)
            co_return std::nullopt;
        // before the channel list is known nothing could be kept, and an empty slice would be
        // held for hours under the same key
        if (request.guideIds.isEmpty())
            co_return std::nullopt;
        // The request is copied before the first co_await, since the reference may not outlive the
        // suspension.
        const SportsGuideRequest asked = request;
        const std::shared_ptr<SportsGuideReads> reads = ref.watch(sportsGuideReadsProvider);
        const QString account = xtreamAccountKey(*credential);
        const std::optional<QString> buildKey = co_await appBuildKey(ref.container());
        // The read receives a bare service pointer. The local shared pointer stays in the
        // coroutine's frame until this await ends and keeps the service alive.
        co_return co_await reads->read(asked, buildKey, service.get(), xmltvOf(service), account);
    },
    {.name = "sportsGuideProvider", .autoDispose = true});

const fw::FutureProvider<SportsGuideInput> sportsGuideInputProvider(
    [](fw::Ref &ref) -> QCoro::Task<SportsGuideInput> {
        const SportsFixtureWindow window = co_await ref.watchAsync(sportsFixturesProvider);
        const QList<SportsMatch> matches = co_await ref.watchAsync(sportsMatchesProvider);
        co_return SportsGuideInput{window.fixtures, matches, footballGuideRule()};
    },
    {.name = "sportsGuideInputProvider", .autoDispose = true});

QCoro::Task<SportsGuideRequest> sportsGuideRequest(fw::Ref &ref, SportsGuideInput input)
{
    const QList<StreamItem> streams = co_await ref.watchAsync(liveStreamsCatalogProvider);
    const std::optional<QString> profile = ref.watch(activeProfileIdProvider);
    co_return SportsGuideRequest::of(input, streams, profile.value_or(QString()));
}

QCoro::Task<QList<SportsMatch>> sortMatchesOnGuide(fw::Ref &ref, SportsGuideInput input)
{
    if (input.fixtures.isEmpty() || !input.rule)
        co_return input.matches;
    const SportsGuideRequest request = co_await sportsGuideRequest(ref, input);
    const QList<StreamItem> streams = co_await ref.watchAsync(liveStreamsCatalogProvider);
    // Everything is captured by value because the listener may call this after the coroutine has
    // returned. The time is read at each call, so a late guide is applied at its arrival time.
    const auto sorted = [byGuide = channelsByGuideOf(streams), input](const std::optional<SportsGuide> &guide) {
        if (!guide || guide->isEmpty())
            return input.matches;
        return applySportsGuide(*byGuide, input.fixtures, *guide, input.matches, fw::Clock::instance().now().toUTC(), *input.rule);
    };
    const auto cell = sportsGuideProvider(request);
    // Watching makes the calling cell depend on the guide and run again when it arrives. The
    // reference is used only before the next co_await.
    const fw::AsyncValue<std::optional<SportsGuide>> &now = ref.watch(cell);
    if (now.hasValue())
        co_return sorted(now.value());
    if (now.hasError())
        co_return input.matches;
    // the guided list outlives this build: the matches handed out below wait for it, and it
    // settles with the unchanged matches once the guide is later than its time
    const std::shared_ptr<SportsGuidedMatches> guided = waitForGuide(ref.container(), cell, sorted, input.matches);
    // An empty result means the second ran out, not that the guide failed; a failure within that
    // time settles the list with the unchanged matches.
    if (const std::optional<QList<SportsMatch>> inTime = co_await fw::atMost(guidedList(guided), kGuideWait, &fw::Clock::instance()))
        co_return *inTime;
    // the cell runs again when the guide comes, and sorts then; until then each match carries
    // the list that will replace it
    QList<SportsMatch> waiting = input.matches;
    // The matches share one pending list, so they are all replaced from the same sorting.
    for (SportsMatch &m : waiting)
        m.guided = guided;
    co_return waiting;
}

const fw::FutureProvider<QList<SportsMatch>> sportsScreenMatchesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<SportsMatch>> {
        SportsGuideInput input = co_await ref.watchAsync(sportsGuideInputProvider);
        co_return co_await sortMatchesOnGuide(ref, std::move(input));
    },
    {.name = "sportsScreenMatchesProvider", .autoDispose = true});

void forgetSportsGuides(fw::ProviderContainer &container)
{
    // Unfinished reads are forgotten before the cells are invalidated, so that a cell that runs
    // again does not meet them. The whole family is invalidated, whatever the request.
    container.read(sportsGuideReadsProvider)->forgetUnfinished();
    container.invalidate(sportsGuideProvider);
}

void retrySportsGuide(fw::ProviderContainer &container)
{
    forgetSportsGuides(container);
    retrySportsData(container);
}

} // namespace tavoro

namespace tavoro {

// Finds the channels that could hold a recording, reads each archive once and leaves the choice to
// resolveSportsReplays. The matches come by value, so the filter below does not touch the caller's
// list. One reading of the time serves every step.
QCoro::Task<QHash<QString, SportsReplay>> settleSportsReplays(fw::Ref &ref, QList<SportsMatch> matches,
                                                              std::shared_ptr<const SportsReplayRule> rule)
{
    const QDateTime now = fw::Clock::instance().now().toUTC();
    matches.removeIf([&now](const SportsMatch &m) { return m.fixture.kickoff > now; });
    if (matches.isEmpty())
        co_return QHash<QString, SportsReplay>{};
    const std::shared_ptr<XtreamService> service = ref.watch(xtreamServiceProvider);
    if (!service)
        co_return QHash<QString, SportsReplay>{};
    // A channel may carry several matches or be both a main and an alternate feed. Collecting ids
    // without repeats gives one archive request per channel.
    QList<qint64> candidates;
    for (const SportsMatch &m : matches)
        for (const auto &feeds : {replayableFeeds(m.offered(), m.fixture.kickoff, now), replayableFeeds(m.alsoOffered(), m.fixture.kickoff, now)})
            for (const BroadcasterFeed &f : feeds)
                for (const StreamItem &s : f.streams)
                    if (!candidates.contains(s.streamId))
                        candidates.append(s.streamId);
    // every archive is asked for at once; the decision waits for all
    std::vector<QCoro::Task<QList<CatchupProgramme>>> reads;
    // The lambda captures nothing and takes its data as parameters, which are copied into the
    // coroutine's frame. Captures would die with the temporary lambda while the read is still
    // suspended.
    for (const qint64 id : candidates)
        reads.push_back([](std::shared_ptr<XtreamService> s, qint64 streamId) -> QCoro::Task<QList<CatchupProgramme>> {
            // Failures are caught per channel, so one broken archive counts as empty and the
            // others still take part.
            try {
                co_return co_await s->getArchiveEpg(streamId);
            } catch (const std::exception &) {
                fw::logCaught("tavoro.sports", "reading a channel's archive");
                co_return QList<CatchupProgramme>{};
            }
        }(service, id));
    QHash<qint64, QList<CatchupProgramme>> programmes;
    // reads and candidates share their indexes, so each result goes back to its channel whatever
    // order the replies come in.
    for (size_t i = 0; i < reads.size(); ++i)
        programmes.insert(candidates[qsizetype(i)], co_await std::move(reads[i]));
    co_return resolveSportsReplays(programmes, matches, rule.get(), now);
}

const fw::FutureProviderFamily<QHash<QString, SportsReplay>, bool> sportsReplaysProvider(
    [](fw::Ref &ref, const bool &includePast) -> QCoro::Task<QHash<QString, SportsReplay>> {
        // The key is copied before the first co_await, because it is needed again after the
        // suspension.
        const bool withPast = includePast;
        QList<SportsMatch> matches = co_await ref.watchAsync(sportsMatchesProvider);
        if (withPast)
            matches += co_await ref.watchAsync(sportsPastMatchesProvider);
        co_return co_await settleSportsReplays(ref, std::move(matches));
    },
    {.name = "sportsReplaysProvider", .autoDispose = true});

} // namespace tavoro
