/*
 * Holds the fallback cells for a channel's short guide and catch-up source, and decides when the
 * guides of a match's feeds are kept loaded. Watching creates the guide cells and keeps them
 * alive, while the lookup only collects what those cells already hold.
 */
#include "sports_live_links.h"

#include "core/catalog_state/catalog_list_cells.h"

namespace tavoro {

namespace {

constexpr qint64 kFeedGuidesLeadSecs = 1800;

} // namespace

const fw::FutureProviderFamily<QList<ShortEpgListing>, qint64> sportsShortGuideProvider(
    [](fw::Ref &, const qint64 &) -> QCoro::Task<QList<ShortEpgListing>> { co_return QList<ShortEpgListing>{}; },
    {.name = "sportsShortGuideProvider", .autoDispose = true});

const fw::FutureProviderFamily<std::optional<StreamItem>, qint64> sportsCatchupSourceProvider(
    [](fw::Ref &ref, const qint64 &streamId) -> QCoro::Task<std::optional<StreamItem>> {
        const qint64 id = streamId;
        const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogProvider);
        // The id alone is not enough: a channel without an archive is passed over, and the answer
        // is then nothing.
        for (const StreamItem &s : channels)
            if (s.streamId == id && s.tvArchive >= 1)
                co_return s;
        co_return std::nullopt;
    },
    {.name = "sportsCatchupSourceProvider", .autoDispose = true});

bool sportsFeedGuidesWanted(const SportsFixture &fixture, qsizetype feedCount, const QDateTime &now)
{
    // With fewer than two feeds there is no order to choose, so no guide is needed.
    if (feedCount < 2)
        return false;
    // The start is included and the end is not: for a 20:00 kick-off the guides are wanted from
    // 19:30 until just before the match's end.
    return now >= fixture.kickoff.addSecs(-kFeedGuidesLeadSecs) && now < fixture.end();
}

std::vector<fw::Subscription> watchSportsFeedGuides(fw::ProviderContainer &cells, const SportsFixture &fixture,
                                                    const QList<BroadcasterFeed> &feeds, const QDateTime &now)
{
    std::vector<fw::Subscription> out;
    if (!sportsFeedGuidesWanted(fixture, feeds.size(), now))
        return out;
    // The callback is empty because the subscription itself does the work, keeping the
    // auto-disposed cell alive. Dropping the returned vector releases the guides.
    for (const BroadcasterFeed &feed : feeds)
        if (!feed.streams.isEmpty())
            out.push_back(cells.listen(sportsShortGuideProvider(feed.primary().streamId), [](const auto &) {}));
    return out;
}

QHash<qint64, QList<ShortEpgListing>> loadedSportsFeedGuides(fw::ProviderContainer &cells, const QList<BroadcasterFeed> &feeds)
{
    QHash<qint64, QList<ShortEpgListing>> out;
    for (const BroadcasterFeed &feed : feeds) {
        if (feed.streams.isEmpty())
            continue;
        const qint64 id = feed.primary().streamId;
        // a cell that does not exist is not made here
        if (!cells.exists(sportsShortGuideProvider(id)))
            continue;
        const auto &value = cells.read(sportsShortGuideProvider(id));
        // Guides still loading or failed are left out, so a missing id means not loaded, while an
        // empty list means loaded without programmes.
        if (value.hasValue())
            out.insert(id, value.value());
    }
    return out;
}

} // namespace tavoro
