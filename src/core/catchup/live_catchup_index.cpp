#include "live_catchup_index.h"

#include "core/catalog/channel_brand_match.h"
#include "core/catalog/live_channel_grouping.h"
#include "core/catalog/live_channel_title.h"
#include "core/catalog/live_title_clusters.h"
#include "core/catalog/variant_order.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/models/title_normalization.h"

#include <QSet>

namespace tavoro {

namespace {

constexpr int kYieldEvery = 750;

QString liveTitleKey(const QString &name) { return normalizeForComparison(normalizeLiveChannelTitle(name)); }

// Keeps the first occurrence of a stream id, so the order of the calls sets the priority of the
// sources.
void appendOnce(QList<StreamItem> &out, QSet<qint64> &seen, const StreamItem &channel)
{
    if (!seen.contains(channel.streamId)) {
        seen.insert(channel.streamId);
        out << channel;
    }
}

} // namespace

// The brand alone is too broad, so a channel with neither scope tags nor a category gets no key.
// Sorting makes the order of tags in the name irrelevant. The "category:" prefix keeps a category
// id from colliding with a tag: category 12 gives "category:12|canalplus".
std::optional<QString> liveCatchupBrandKey(const StreamItem &channel)
{
    const QString brand = channelBrandMatchKey(channel.name);
    if (brand.isEmpty())
        return std::nullopt;
    QStringList tags = liveChannelScopeTags(channel.name);
    if (!tags.isEmpty()) {
        tags.sort();
        return tags.join(QLatin1Char(',')) + QLatin1Char('|') + brand;
    }
    const QString category = channel.categoryId.value_or(QString()).trimmed();
    if (!category.isEmpty())
        return QStringLiteral("category:") + category + QLatin1Char('|') + brand;
    return std::nullopt;
}

// Channels without catch-up are left out here, so whatever a lookup finds can serve as a source.
// One channel may sit in both tables, which is why the lookup removes duplicates.
void LiveCatchupIndex::add(const StreamItem &channel)
{
    if (!channel.hasCatchup())
        return;
    if (const auto guide = liveChannelGuideId(channel))
        m_byGuide[*guide] << channel;
    if (const auto brand = liveCatchupBrandKey(channel))
        m_byBrand[*brand] << channel;
}

LiveCatchupIndex LiveCatchupIndex::buildNow(const QList<StreamItem> &channels)
{
    LiveCatchupIndex index;
    for (const auto &channel : channels)
        index.add(channel);
    return index;
}

// The list is taken by value because the coroutine suspends midway: the copy lives in its frame
// and stays valid whatever the caller does with its own list. The index is handed over only when
// complete.
QCoro::Task<LiveCatchupIndex> LiveCatchupIndex::build(QList<StreamItem> channels)
{
    LiveCatchupIndex index;
    int walked = 0;
    for (const auto &channel : std::as_const(channels)) {
        index.add(channel);
        if (++walked % kYieldEvery == 0)
            co_await yieldToEventLoop();
    }
    co_return index;
}

QList<StreamItem> LiveCatchupIndex::sourcesFor(const StreamItem &channel) const
{
    QList<StreamItem> out;
    QSet<qint64> seen;
    if (channel.hasCatchup())
        appendOnce(out, seen, channel);
    // A shared guide id is not enough, since differing channels can carry the same one; the titles
    // must be compatible as well. Brand matches below get no such check, as their key already
    // comes from the name.
    if (const auto guide = liveChannelGuideId(channel)) {
        const QString own = liveTitleKey(channel.name);
        for (const auto &candidate : m_byGuide.value(*guide))
            if (livegrouping::liveTitlesCompatible(own, liveTitleKey(candidate.name)))
                appendOnce(out, seen, candidate);
    }
    if (const auto brand = liveCatchupBrandKey(channel))
        for (const auto &candidate : m_byBrand.value(*brand))
            appendOnce(out, seen, candidate);
    return out;
}

// Gives the same answer as asking whether sourcesFor is non-empty, but stops at the first hit and
// builds no result list. A change to the matching rules in one must be made in the other.
bool LiveCatchupIndex::hasReplay(const StreamItem &channel) const
{
    if (channel.hasCatchup())
        return true;
    if (const auto guide = liveChannelGuideId(channel)) {
        const QString own = liveTitleKey(channel.name);
        for (const auto &candidate : m_byGuide.value(*guide))
            if (livegrouping::liveTitlesCompatible(own, liveTitleKey(candidate.name)))
                return true;
    }
    const auto brand = liveCatchupBrandKey(channel);
    return brand && !m_byBrand.value(*brand).isEmpty();
}

QList<StreamItem> liveCatchupVariants(const QList<StreamItem> &channels, qint64 streamId, const CatalogProfilePreferences &prefs,
                                      const DevicePlaybackCaps &caps, const LiveCatchupIndex &index)
{
    QList<StreamItem> candidates;
    // With raw sources shown, channels are not grouped, so only entries with exactly this stream
    // id are candidates.
    if (prefs.showRawIptvSources) {
        for (const auto &c : channels)
            if (c.streamId == streamId)
                candidates << c;
    } else {
        candidates = sortedLiveVariantsForPlayback(channels, streamId, prefs, caps);
    }
    QList<StreamItem> out;
    QSet<qint64> seen;
    for (const auto &c : std::as_const(candidates))
        if (c.hasCatchup())
            appendOnce(out, seen, c);
    if (index.isEmpty())
        return out;
    // The index is queried with the channel's own entry, as its name and category make up the
    // keys. If the id is not in the list, the variants found so far are the result.
    const auto own = std::find_if(channels.begin(), channels.end(), [&](const StreamItem &c) { return c.streamId == streamId; });
    if (own == channels.end())
        return out;
    // The seen set carries over, so a source that is already a variant keeps its earlier place.
    for (const auto &source : index.sourcesFor(*own))
        appendOnce(out, seen, source);
    return out;
}

std::optional<StreamItem> pickLiveCatchupSource(const QList<StreamItem> &channels, qint64 streamId,
                                                const CatalogProfilePreferences &prefs, const DevicePlaybackCaps &caps,
                                                const LiveCatchupIndex &index)
{
    const QList<StreamItem> variants = liveCatchupVariants(channels, streamId, prefs, caps, index);
    // Playback order may rank another variant ahead of the channel, so its own id is looked for
    // before falling back to the first.
    for (const StreamItem &s : variants)
        if (s.streamId == streamId)
            return s;
    if (variants.isEmpty())
        return std::nullopt;
    return variants.first();
}

} // namespace tavoro
