/*
 * Turns fixtures into the broadcasters, competitions and matchups to look for, has their feeds
 * computed off the calling thread, and joins the answer with the fixtures. A request is written
 * out as text, which is the key under which its shared task is remembered, so an identical request
 * awaits the same task. The task first awaits the catalogue's flat payload, then the gated
 * computation, and last turns the returned ids back into channels. The memory and both counters
 * are plain statics without a lock, so all but the pure computing functions must stay on one
 * thread.
 */
#include "sports_feeds.h"

#include "competition_channel_index.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "framework/shared_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <qcoro/qcorotimer.h>

#include <deque>
#include <memory>

namespace tavoro {

namespace {

constexpr qsizetype kRememberedRequests = 16;
// A catalogue of 1200 channels gives way to the event loop twice, after 500 and after 1000.
constexpr qsizetype kPayloadYieldEvery = 500;

int g_jobsStarted = 0;
quint64 g_nextSerial = 0;

// One remembered request. The serial tells two runs of the same request text apart, so that a
// caller whose run failed removes that run's entry and not a newer one.
struct RememberedFeeds {
    quint64 serial{0};
    fw::SharedTask<SportsFeeds> task;
};

// Everything remembered for the latest catalogue list. The list itself is held so that its
// storage, the identity compared, cannot be reused by another list while remembered.
struct CatalogMemory {
    QList<StreamItem> catalog;
    fw::SharedTask<SportsChannelsPayload> payload;
    std::shared_ptr<const QHash<qint64, StreamItem>> byId;
    QHash<QString, RememberedFeeds> resolved;
    // The keys of resolved, first requested in front. Both must change together, since eviction
    // counts this queue and removes from the hash what it finds at the front.
    std::deque<QString> order;
};

CatalogMemory &sportsCatalogMemory()
{
    static CatalogMemory memory;
    return memory;
}

// Compares storage address and size, not contents: a copy that still shares its storage finds the
// memory, while an equal list with storage of its own replaces everything remembered. The
// reference stays valid, but a call with another catalogue swaps what is behind it, so what is
// needed after a co_await must be copied or asked for again.
CatalogMemory &memoryFor(const QList<StreamItem> &channels)
{
    CatalogMemory &memory = sportsCatalogMemory();
    if (memory.catalog.constData() != channels.constData() || memory.catalog.size() != channels.size()) {
        memory = CatalogMemory{};
        memory.catalog = channels;
    }
    return memory;
}

// Takes the list by value, as the coroutine reads it again after suspending, when the caller's own
// list may be gone.
QCoro::Task<SportsChannelsPayload> buildChannelsPayload(QList<StreamItem> channels)
{
    SportsChannelsPayload p;
    p.ids.reserve(channels.size());
    p.names.reserve(channels.size());
    p.categories.reserve(channels.size());
    p.archives.reserve(channels.size());
    for (qsizetype i = 0; i < channels.size(); ++i) {
        const StreamItem &s = channels[i];
        p.ids.append(s.streamId);
        p.names.append(s.name);
        p.categories.append(s.categoryId);
        p.archives.append(s.tvArchive);
        // a large playlist must not hold input and drawing for long
        if ((i + 1) % kPayloadYieldEvery == 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    // every job of this catalogue reads these; normalising 100,000 titles belongs on a worker
    auto texts = gatedCatalogCompute([](QStringList names) { return computeSportsChannelTexts(names); }, p.names,
                                     QStringLiteral("sports_channel_texts"));
    p.texts = co_await std::move(texts);
    co_return p;
}

// Gives the key of a request within one catalogue; the channels are left out because the memory
// already belongs to one list. A missing scope becomes null and so differs from an empty one.
// QJsonObject sorts its keys, so the order in which the category names are iterated does not
// change the text.
QString sportsRequestText(const SportsFeedsJob &job)
{
    QJsonArray brands;
    for (const SportsBroadcasterKey &b : job.brands)
        brands.append(QJsonObject{{"brand", b.brand}, {"scope", b.scope ? QJsonValue(*b.scope) : QJsonValue()}});
    QJsonObject names;
    for (auto it = job.categoryNames.begin(); it != job.categoryNames.end(); ++it)
        names.insert(it.key(), it.value());
    QJsonArray matchups;
    for (const SportsMatchup &m : job.matchups)
        matchups.append(QJsonObject{{"id", m.id}, {"home", m.home}, {"away", m.away}});
    // brands, competitions and matchups keep their order in the text: another order is another request
    const QJsonArray request{brands, job.strictBrands, names, QJsonArray::fromStringList(job.competitions), matchups};
    return QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
}

QList<StreamItem> channelsFromPayload(const SportsChannelsPayload &p)
{
    QList<StreamItem> out;
    // The lists are read by index, so the shortest of the three sets the count. Archives may be
    // shorter still; channels past their end have no archive value. Fields other than these four
    // keep their defaults, which is why feeds go back as ids.
    const qsizetype n = std::min({p.ids.size(), p.names.size(), p.categories.size()});
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        StreamItem s;
        s.streamId = p.ids[i];
        s.name = p.names[i];
        s.categoryId = p.categories[i];
        if (i < p.archives.size())
            s.tvArchive = p.archives[i];
        out.append(std::move(s));
    }
    return out;
}

QList<SportsFeedRecord> feedRecords(const QList<BroadcasterFeed> &feeds)
{
    QList<SportsFeedRecord> out;
    out.reserve(feeds.size());
    for (const BroadcasterFeed &f : feeds)
        out.append(sportsFeedToRecord(f));
    return out;
}

QCoro::Task<SportsFeeds> runSportsFeedsJob(SportsFeedsJob job, QList<StreamItem> channels)
{
    CatalogMemory &memory = memoryFor(channels);
    if (!memory.payload.isValid())
        memory.payload = fw::SharedTask<SportsChannelsPayload>::start(buildChannelsPayload(channels));
    // Copied out before waiting: the memory may be reset for another catalogue during the
    // co_await, and the copy keeps this task at hand.
    const fw::SharedTask<SportsChannelsPayload> payload = memory.payload;
    job.channels = co_await payload;
    // Counted when the payload is ready and the job is about to go to the gate, so requests
    // answered from memory add nothing.
    ++g_jobsStarted;
    auto computed = gatedCatalogCompute([](SportsFeedsJob j) { return computeSportsFeeds(j); }, std::move(job), QStringLiteral("sports_feeds"));
    const SportsFeedsResult result = co_await std::move(computed);

    // Asked for again because another catalogue may have taken over the memory during the two
    // waits; the id table must come from this job's own channels.
    CatalogMemory &after = memoryFor(channels);
    // Built once per catalogue and shared by its later jobs. If two channels have the same id, the
    // later one wins.
    if (!after.byId) {
        auto byId = std::make_shared<QHash<qint64, StreamItem>>();
        byId->reserve(channels.size());
        for (const StreamItem &s : channels)
            byId->insert(s.streamId, s);
        after.byId = std::move(byId);
    }
    const auto byId = after.byId;
    co_return SportsFeeds{rebuildSportsFeeds(result.brandFeeds, *byId), rebuildSportsFeeds(result.competitionFeeds, *byId),
                          rebuildSportsFeeds(result.fixtureFeeds, *byId)};
}

} // namespace

// Rebuilds the channels, derives their keys once, then fills the three result tables. Repeated
// brands and competitions are computed once, while a repeated matchup id overwrites the earlier
// result.
SportsFeedsResult computeSportsFeeds(const SportsFeedsJob &job)
{
    SportsFeedsResult result;
    const QList<StreamItem> channels = channelsFromPayload(job.channels);
    // Texts belong to channels by index, so they are used only when both lists have exactly one
    // entry per channel; otherwise they are computed here from the names.
    const bool textsSent = job.channels.texts.matchKeys.size() == channels.size() &&
                           job.channels.texts.comparisonTitles.size() == channels.size();
    QStringList titles;
    if (!textsSent) {
        titles.reserve(channels.size());
        for (const StreamItem &s : channels)
            titles.append(s.name);
    }
    // every channel's texts once for all broadcasters, competitions and matchups of the job
    const SportsChannelTexts texts = textsSent ? job.channels.texts : computeSportsChannelTexts(titles);
    const SportsChannelKeys keys(channels, job.categoryNames, texts);
    for (const SportsBroadcasterKey &b : job.brands) {
        // An empty scope counts as none, so a brand sent once with "" and once without a scope
        // ends in one entry.
        const std::optional<QString> scope = b.scope && !b.scope->isEmpty() ? b.scope : std::nullopt;
        const QString key = sportsBrandFeedKey(b.brand, scope);
        if (result.brandFeeds.contains(key))
            continue;
        result.brandFeeds.insert(key, feedRecords(resolveBroadcasterFeeds(b.brand, keys, scope, job.strictBrands)));
    }
    // A job with broadcasters only is finished here and is spared building the competition index.
    if (job.competitions.isEmpty() && job.matchups.isEmpty())
        return result;
    CompetitionChannelIndex index(channels, texts.comparisonTitles);
    for (const SportsMatchup &m : job.matchups)
        result.fixtureFeeds.insert(m.id, feedRecords(index.eventFeedsNaming(m.home, m.away)));
    for (const QString &competition : job.competitions) {
        if (competition.isEmpty() || result.competitionFeeds.contains(competition))
            continue;
        result.competitionFeeds.insert(competition, feedRecords(index.feedsFor(competition)));
    }
    return result;
}

// Keeps the ids in the order of the feed's streams, which rebuildSportsFeeds follows when it looks
// the channels up again.
SportsFeedRecord sportsFeedToRecord(const BroadcasterFeed &feed)
{
    SportsFeedRecord r{feed.brand, feed.label, feed.number, {}};
    r.streamIds.reserve(feed.streams.size());
    for (const StreamItem &s : feed.streams)
        r.streamIds.append(s.streamId);
    return r;
}

QHash<QString, QList<BroadcasterFeed>> rebuildSportsFeeds(const SportsFeedRecords &records, const QHash<qint64, StreamItem> &byId)
{
    QHash<QString, QList<BroadcasterFeed>> out;
    for (auto it = records.begin(); it != records.end(); ++it) {
        QList<BroadcasterFeed> feeds;
        for (const SportsFeedRecord &r : it.value()) {
            QList<StreamItem> streams;
            for (const qint64 id : r.streamIds) {
                const auto s = byId.constFind(id);
                if (s != byId.constEnd())
                    streams.append(*s);
            }
            if (!streams.isEmpty())
                feeds.append({r.brand, r.label, r.number, std::move(streams)});
        }
        // A key whose feeds were all dropped is still entered with an empty list, so an answer
        // without feeds differs from a name that was not asked for.
        out.insert(it.key(), std::move(feeds));
    }
    return out;
}

QCoro::Task<SportsFeeds> resolveSportsFeedsInBackground(QList<SportsBroadcasterKey> brands, SportsCategoryNames categoryNames,
                                                        QList<StreamItem> channels, QStringList competitions,
                                                        QList<SportsMatchup> matchups, bool strict)
{
    SportsFeedsJob job{std::move(brands), strict, std::move(categoryNames), std::move(competitions), std::move(matchups), {}};
    // Must be taken before the job is moved into its task below, which leaves its lists
    // unspecified.
    const QString requestText = sportsRequestText(job);
    CatalogMemory &memory = memoryFor(channels);
    auto found = memory.resolved.constFind(requestText);
    if (found == memory.resolved.constEnd()) {
        // Eviction follows the first request, not the last use: a hit does not move its entry
        // back, so with 16 entries the 17th new request drops the oldest one. Callers already
        // waiting hold their own copy of the task.
        while (qsizetype(memory.order.size()) >= kRememberedRequests) {
            memory.resolved.remove(memory.order.front());
            memory.order.pop_front();
        }
        const quint64 serial = ++g_nextSerial;
        found = memory.resolved.insert(requestText, {serial, fw::SharedTask<SportsFeeds>::start(runSportsFeedsJob(std::move(job), channels))});
        memory.order.push_back(requestText);
    }
    // A copy, because other requests may insert or evict during the co_await and leave the
    // iterator dangling.
    const RememberedFeeds remembered = *found;
    try {
        co_return co_await remembered.task;
    } catch (...) {
        // a failed job is not remembered: the next identical request computes again
        CatalogMemory &now = sportsCatalogMemory();
        // Reads the current memory directly; memoryFor would throw away what a newer catalogue has
        // remembered just to look for this entry.
        const auto still = now.resolved.constFind(requestText);
        // Two callers share run 7 and it fails: the first removes the entry, a new request starts
        // run 8, and the second caller then finds 8 and leaves it alone.
        if (still != now.resolved.constEnd() && still->serial == remembered.serial) {
            now.resolved.remove(requestText);
            std::erase(now.order, requestText);
        }
        throw;
    }
}

// Gathers each brand and scope pair and each competition once, in the order of the fixtures, so
// the same fixtures give the same request text and meet the remembered result. Matchups are sent
// only when event feeds are wanted, which makes that a different request.
QCoro::Task<QList<SportsMatch>> resolveSportsMatches(bool strict, SportsCategoryNames categoryNames, QList<StreamItem> channels,
                                                     QList<SportsFixture> fixtures, bool keepUnserved, bool matchEventFeeds)
{
    if (fixtures.isEmpty())
        co_return QList<SportsMatch>{};
    QList<SportsBroadcasterKey> brands;
    QSet<QString> seenBrands;
    QStringList competitions;
    QList<SportsMatchup> matchups;
    for (const SportsFixture &f : fixtures) {
        for (const SportsBroadcaster &b : f.broadcasters) {
            const QString key = sportsBrandFeedKey(b.brand, b.scope);
            if (seenBrands.contains(key))
                continue;
            seenBrands.insert(key);
            brands.append({b.brand, b.scope});
        }
        if (!competitions.contains(f.competition))
            competitions.append(f.competition);
        if (matchEventFeeds)
            matchups.append({f.id, f.home, f.away});
    }
    const SportsFeeds feeds = co_await resolveSportsFeedsInBackground(std::move(brands), std::move(categoryNames), std::move(channels),
                                                                      std::move(competitions), std::move(matchups), strict);
    // The clock is read after the wait, so the join uses the time at which the feeds arrived and
    // not that of the call.
    co_return sportsMatchesFromFeeds(fixtures, feeds, QDateTime::currentDateTimeUtc(), keepUnserved, matchEventFeeds);
}

namespace sportsfeeds {

int jobsStarted()
{
    return g_jobsStarted;
}

void forgetCatalogs()
{
    // The serial counter runs on, so a job started before this cannot be mistaken for a later run
    // of the same request.
    sportsCatalogMemory() = CatalogMemory{};
}

} // namespace sportsfeeds

} // namespace tavoro
