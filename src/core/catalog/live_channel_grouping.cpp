/*
 * Gives live streams a text key each, so that streams with equal keys count as one channel, then
 * buckets them by key and sorts each channel's streams best first. A key comes from the guide id
 * plus a title cluster, from the title when there is no guide id, or from the stream id when
 * neither is usable. Guide keys can be settled only after the whole list is read, since a cluster
 * depends on the titles under its guide id. Two routes lead to the same channels: one keeps keys
 * by stream id and copes with repeated ids, the other keeps them by list position and gives up on
 * a repeat. Facts drawn from a name are shared by the streams of that name, so the costly title
 * reading and scoring run once per name within a call.
 */
#include "live_channel_grouping.h"

#include "live_channel_title.h"
#include "live_title_clusters.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include "framework/background_job.h"

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <vector>

namespace tavoro {

namespace {

// Streams copied into the worker's message between two returns to the event loop; a larger value
// means longer stretches without one.
constexpr qsizetype kLiveGroupsYieldEvery = 1000;

// What one distinct channel name gives; playlists list a channel under the same name in several
// categories, so each name is read once.
struct LiveNameFacts {
    // The name after normalizeLiveChannelTitle; the comparison key is made from it, and the
    // variant scoring takes it along with the full name.
    QString bare;
    // May be empty, in which case a stream without guide id falls back to a key made from its own
    // id.
    QString titleKey;
    // the no-guide key, shared by every stream of that name
    QString titleChannelKey;
    // variant score parts, filled when a group of several streams needs them
    bool scored{false};
    // This and the two fields below hold real values only once scored is true. They depend on the
    // preferences of the running call, so they must not outlive it.
    qint64 score{0};
    qint64 qualityRank{0};
    bool backupSource{false};
};

// Keys are held by stream id, facts by distinct name. factOfStream stores indexes rather than
// pointers because facts grows while the list is read and may move its elements.
struct LiveKeyWork {
    QHash<qint64, QString> keyById;
    std::vector<LiveNameFacts> facts;
    // per stream index, its entry in facts
    std::vector<qsizetype> factOfStream;
};

// The streams of one guide id in order of first appearance, each with the title key of its last
// row. Most guide ids have a stream or two: they are looked up in the list until it grows.
class LiveGuideBucket {
public:
    explicit LiveGuideBucket(QString guide) : m_guide(std::move(guide)) {}

    // As given by liveChannelGuideId, so already trimmed and lower-cased.
    const QString &guide() const { return m_guide; }
    const std::vector<std::pair<qint64, QString>> &members() const { return m_members; }

    // A repeated id keeps the place of its first appearance but takes the newest title key: adding
    // (5, "a"), (6, "b"), (5, "c") leaves (5, "c"), (6, "b").
    void add(qint64 id, const QString &titleKey)
    {
        // Up to 8 members are searched one by one and m_indexOf stays empty, which is also the
        // sign that scanning is still in use. The 9th distinct id makes the size exceed 8, and all
        // nine positions are then indexed at once.
        constexpr size_t kScanned = 8;
        if (m_indexOf.isEmpty()) {
            for (auto &member : m_members) {
                if (member.first == id) {
                    member.second = titleKey;
                    return;
                }
            }
            m_members.emplace_back(id, titleKey);
            if (m_members.size() > kScanned) {
                // Twice the current size leaves room for further ids before the hash has to grow
                // again.
                m_indexOf.reserve(qsizetype(m_members.size()) * 2);
                for (size_t k = 0; k < m_members.size(); ++k)
                    m_indexOf.insert(m_members[k].first, k);
            }
            return;
        }
        const auto it = m_indexOf.constFind(id);
        if (it != m_indexOf.constEnd()) {
            m_members[*it].second = titleKey;
            return;
        }
        // The size before the append is the position the new member will get, so the index entry
        // has to be written first.
        m_indexOf.insert(id, m_members.size());
        m_members.emplace_back(id, titleKey);
    }

private:
    QString m_guide;
    std::vector<std::pair<qint64, QString>> m_members;
    // Empty, or holding an entry for every member; a partly filled index would let an id be added
    // twice.
    QHash<qint64, size_t> m_indexOf;
};

// Sorted so that the order of the tags in a name doesn't matter: tags B, A and tags A, B both give
// "A+B". A name without tags gives an empty key.
QString liveScopeKey(QStringView name)
{
    QStringList codes = liveChannelScopeTags(name);
    std::sort(codes.begin(), codes.end());
    return codes.join(u'+');
}

// The key of a stream without guide id and with a non-empty title key.
QString liveTitleChannelKey(QStringView name, const QString &titleKey)
{
    const QString scope = liveScopeKey(name);
    // Without a scope the middle part is left out altogether, so title key "x" gives "title:x",
    // and with scope "A+B" it gives "title:A+B:x".
    if (scope.isEmpty())
        return QStringLiteral("title:") + titleKey;
    return QStringLiteral("title:") + scope + u':' + titleKey;
}

// Takes the facts from known when the name is there, otherwise derives them. In the second case
// titleChannelKey stays empty, and the caller fills it when the first stream without a guide id
// needs it, since guide streams never use it.
LiveNameFacts readLiveName(const QString &name, const LiveChannelNameFactsIndex *known)
{
    LiveNameFacts facts;
    if (known) {
        const auto it = known->constFind(name);
        if (it != known->constEnd()) {
            facts.bare = it->bare;
            facts.titleKey = it->titleKey;
            facts.titleChannelKey = it->titleChannelKey;
            return facts;
        }
    }
    facts.bare = normalizeLiveChannelTitle(name);
    // Made from the bare title and not the full name, so names that differ only in what
    // normalizeLiveChannelTitle removes share a key.
    facts.titleKey = normalizeForComparison(facts.bare);
    return facts;
}

// Each guide id's streams get "epg:<guide>:<cluster title>", written as write(stream id, key) in
// the guides' order.
template<typename Write>
void resolveLiveGuideKeys(const std::vector<LiveGuideBucket> &guides, const Write &write)
{
    // No bucket is empty, because one is created only when a stream is about to be added to it;
    // members.front() relies on this.
    for (const LiveGuideBucket &bucket : guides) {
        const auto &members = bucket.members();
        const QString prefix = QStringLiteral("epg:") + bucket.guide() + u':';
        // one title is its own cluster
        const QString &first = members.front().second;
        // When every title is equal the clustering is skipped and the title itself ends the key.
        // This also covers the bucket with a single stream.
        if (std::all_of(members.begin(), members.end(), [&first](const auto &m) { return m.second == first; })) {
            const QString key = prefix + first;
            for (const auto &member : members)
                write(member.first, key);
            continue;
        }
        QStringList titles;
        titles.reserve(qsizetype(members.size()));
        for (const auto &member : members)
            titles.append(member.second);
        // Needs the titles of the whole bucket at once, as whether two titles go together can
        // depend on the others present.
        const QHash<QString, QString> clusters = livegrouping::clusterCompatibleLiveTitles(titles);
        // Members of one cluster share a single key string, so it is put together once and then
        // copied cheaply through Qt's implicit sharing.
        QHash<QString, QString> keyByCluster;
        for (const auto &member : members) {
            const QString cluster = clusters.value(member.second);
            auto key = keyByCluster.constFind(cluster);
            if (key == keyByCluster.constEnd())
                key = keyByCluster.insert(cluster, prefix + cluster);
            write(member.first, *key);
        }
    }
}

// Reads each distinct name once, writes the keys of streams without guide id on the spot and
// collects the others per guide id. The result has an entry for every stream id in the list.
LiveKeyWork computeLiveKeys(const QList<StreamItem> &streams, const LiveChannelNameFactsIndex *known = nullptr)
{
    LiveKeyWork work;
    work.keyById.reserve(streams.size());
    work.factOfStream.resize(size_t(streams.size()));
    QHash<QString, qsizetype> factByName;
    factByName.reserve(streams.size());

    QHash<QString, qsizetype> guideIndex;
    std::vector<LiveGuideBucket> guides;
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const StreamItem &stream = streams[i];
        auto factIt = factByName.constFind(stream.name);
        if (factIt == factByName.constEnd()) {
            // The current size of facts is the index the next line's push_back fills, so these two
            // steps must keep their order.
            factIt = factByName.insert(stream.name, qsizetype(work.facts.size()));
            work.facts.push_back(readLiveName(stream.name, known));
        }
        work.factOfStream[size_t(i)] = *factIt;
        // The reference holds for the rest of this round only: a push_back for a later name may
        // move the elements.
        LiveNameFacts &facts = work.facts[size_t(*factIt)];
        const QString &titleKey = facts.titleKey;
        const auto guide = liveChannelGuideId(stream);
        if (!guide) {
            if (titleKey.isEmpty()) {
                // Streams with neither guide id nor title key would all meet under one title key;
                // the stream id keeps unrelated ones apart.
                work.keyById.insert(stream.streamId, QStringLiteral("live:") + QString::number(stream.streamId));
                continue;
            }
            if (facts.titleChannelKey.isEmpty())
                facts.titleChannelKey = liveTitleChannelKey(stream.name, titleKey);
            work.keyById.insert(stream.streamId, facts.titleChannelKey);
            continue;
        }
        auto git = guideIndex.constFind(*guide);
        if (git == guideIndex.constEnd()) {
            // Guides are numbered in order of first appearance, and the hash maps an id to its
            // number. An index stays right when the vector grows, which a pointer would not.
            git = guideIndex.insert(*guide, qsizetype(guides.size()));
            guides.emplace_back(*guide);
        }
        guides[size_t(git.value())].add(stream.streamId, titleKey);
    }

    // Runs after the loop because a cluster can be chosen only once all titles of its guide id are
    // known.
    resolveLiveGuideKeys(guides, [&work](qint64 id, const QString &key) { work.keyById.insert(id, key); });
    return work;
}

// Gives an id without an entry the same form as a stream with no guide id and no title, so a
// caller always gets a non-empty key.
QString liveKeyOf(const LiveKeyWork &work, qint64 streamId)
{
    const auto it = work.keyById.constFind(streamId);
    return it != work.keyById.constEnd() ? *it : QStringLiteral("live:") + QString::number(streamId);
}

}  // namespace

std::optional<QString> liveChannelGuideId(const StreamItem &stream)
{
    if (!stream.epgChannelId)
        return std::nullopt;
    // Lower-casing comes before the comparison, so "NULL" and " Null " count as missing too, while
    // " News.UK" and "news.uk" become the same guide id.
    const QString id = textutil::trimmed(*stream.epgChannelId).toString().toLower();
    if (id.isEmpty() || id == u"null")
        return std::nullopt;
    return id;
}

// Only the stream id, name and guide id take part, which is what lets the background job work on
// streams with nothing else filled in.
QHash<qint64, QString> canonicalLiveChannelKeys(const QList<StreamItem> &streams)
{
    return computeLiveKeys(streams).keyById;
}

namespace {

// Each channel's streams by position, channels in order of first appearance, streams in list
// order.
std::vector<std::vector<qsizetype>> liveKeyBuckets(const QList<StreamItem> &streams, const LiveKeyWork &work)
{
    // Maps a key to its place in buckets. A bucket is created together with its first position, so
    // none is ever empty, and callers take the front without checking.
    QHash<QString, qsizetype> bucketOf;
    bucketOf.reserve(streams.size());
    std::vector<std::vector<qsizetype>> buckets;
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const QString key = liveKeyOf(work, streams[i].streamId);
        auto it = bucketOf.constFind(key);
        if (it == bucketOf.constEnd()) {
            it = bucketOf.insert(key, qsizetype(buckets.size()));
            buckets.emplace_back();
        }
        buckets[size_t(it.value())].push_back(i);
    }
    return buckets;
}

// A channel's streams best first.
std::vector<qsizetype> orderedLiveVariants(const QList<StreamItem> &streams, const std::vector<qsizetype> &bucket,
                                           LiveKeyWork &work, const catalogvariant::PreparedCatalogPreferences &prepared)
{
    // A lone stream has nothing to be compared with, so its name is never scored; in a catalogue
    // of mostly single streams this skips most of the scoring.
    if (bucket.size() == 1)
        return bucket;
    // Default caps are passed, so the order follows from the names, the preferences and the stream
    // ids, not from a particular device.
    const DevicePlaybackCaps noLimits;
    std::vector<catalogvariant::ScoredVariantKey> keys;
    keys.reserve(bucket.size());
    for (const qsizetype i : bucket) {
        const StreamItem &s = streams[i];
        LiveNameFacts &facts = work.facts[work.factOfStream[size_t(i)]];
        // The score is stored with the name's facts, hence the non-const work: a later stream of
        // the same name, even in another channel, reuses it. This is right only while prepared
        // stays the same for one work.
        if (!facts.scored) {
            const auto sig = catalogvariant::liveSignalsWithBareTitle(s.name, facts.bare);
            facts.score = catalogvariant::scoreForMedia(sig, prepared, noLimits, true);
            facts.qualityRank = sig.qualityRank;
            facts.backupSource = sig.backupSource;
            facts.scored = true;
        }
        // The position goes along as the value to be sorted, so the streams themselves aren't
        // moved or copied while ordering.
        keys.push_back({i, facts.score, facts.qualityRank, facts.backupSource, s.streamId});
    }
    return catalogvariant::sortScoredVariants(std::move(keys));
}

// Copies every stream into its group and the first one again as representative; the routes below
// that need only one entry per channel work from positions instead.
QList<CanonicalCatalogGroup<StreamItem>> groupLiveStreams(const QList<StreamItem> &streams,
                                                          const CatalogProfilePreferences &prefs)
{
    LiveKeyWork work = computeLiveKeys(streams);
    const catalogvariant::PreparedCatalogPreferences prepared(prefs);
    QList<CanonicalCatalogGroup<StreamItem>> groups;
    const auto buckets = liveKeyBuckets(streams, work);
    groups.reserve(qsizetype(buckets.size()));
    for (const auto &bucket : buckets) {
        CanonicalCatalogGroup<StreamItem> group;
        const std::vector<qsizetype> order = orderedLiveVariants(streams, bucket, work, prepared);
        group.variants.reserve(qsizetype(order.size()));
        for (const qsizetype i : order)
            group.variants.append(streams[i]);
        // The representative is the best variant as listed, without borrowed catch-up;
        // withChannelCatchup adds that when asked.
        group.representative = group.variants.front();
        groups.append(std::move(group));
    }
    return groups;
}

}  // namespace

QList<CanonicalCatalogGroup<StreamItem>> canonicalLiveGroups(const QList<StreamItem> &streams,
                                                             const CatalogProfilePreferences &prefs)
{
    return groupLiveStreams(streams, prefs);
}

// Meant to be built once and passed as known to canonicalLiveChannels. The result depends on the
// names alone, so it stays valid whatever the streams' ids, guide ids or the preferences are.
LiveChannelNameFactsIndex liveChannelNameFacts(const QStringList &names)
{
    LiveChannelNameFactsIndex out;
    out.reserve(names.size());
    for (const QString &name : names) {
        // A repeated name would give the same facts, so it is skipped before the title is read
        // again.
        if (out.contains(name))
            continue;
        const LiveNameFacts facts = readLiveName(name, nullptr);
        // An empty title key leaves the channel key empty as well. Users of the index test the
        // title key first and go to the stream id, so the empty string never becomes a channel's
        // key.
        const QString channelKey = facts.titleKey.isEmpty() ? QString() : liveTitleChannelKey(name, facts.titleKey);
        out.insert(name, {facts.bare, facts.titleKey, channelKey});
    }
    return out;
}

namespace livegrouping {

// A missing tvArchive counts as 0. With a representative at 0 and variants in the order 0, 0, 1,
// the third one lends; since the variants are sorted, the lender is the best that has catch-up.
// When none has, the representative is returned unchanged.
StreamItem withChannelCatchup(const CanonicalCatalogGroup<StreamItem> &group)
{
    if (group.representative.tvArchive.value_or(0) >= 1)
        return group.representative;
    for (const StreamItem &v : group.variants)
        if (v.tvArchive.value_or(0) > 0)
            return group.representative.withCatchupOf(v);
    return group.representative;
}

}  // namespace livegrouping

namespace {

// The representatives straight from the positions, as withChannelCatchup gives them from the
// groups: no group holds copies of its streams. take(i) gives the stream at i for a
// representative that lends itself nothing; each position is in one channel, taken at most once.
template<typename Take>
QList<StreamItem> liveRepresentatives(const QList<StreamItem> &streams, const CatalogProfilePreferences &prefs,
                                      const Take &take)
{
    // Keys and buckets are finished before the first take, because a take that moves a stream out
    // leaves its name and guide id unusable.
    LiveKeyWork work = computeLiveKeys(streams);
    const catalogvariant::PreparedCatalogPreferences prepared(prefs);
    const auto buckets = liveKeyBuckets(streams, work);
    QList<StreamItem> out;
    out.reserve(qsizetype(buckets.size()));
    for (const auto &bucket : buckets) {
        const std::vector<qsizetype> order = orderedLiveVariants(streams, bucket, work, prepared);
        const StreamItem &representative = streams[order.front()];
        if (representative.tvArchive.value_or(0) < 1) {
            // The search starts at the representative itself, but its value is below 1 here, so it
            // can't be its own lender.
            const auto lender = std::find_if(order.begin(), order.end(),
                                             [&streams](qsizetype i) { return streams[i].tvArchive.value_or(0) > 0; });
            if (lender != order.end()) {
                // Builds a new stream and leaves the list's items as they are; take is called only
                // when nothing is borrowed.
                out.append(representative.withCatchupOf(streams[*lender]));
                continue;
            }
        }
        out.append(take(order.front()));
    }
    return out;
}

}  // namespace

QList<StreamItem> canonicalLiveStreams(const QList<StreamItem> &streams, const CatalogProfilePreferences &prefs)
{
    return liveRepresentatives(streams, prefs, [&streams](qsizetype i) { return streams[i]; });
}

QList<StreamItem> canonicalLiveStreams(QList<StreamItem> &&streams, const CatalogProfilePreferences &prefs)
{
    // Taking the list over first means the items being emptied belong to this function; data()
    // makes a private copy of them if the caller's list was still shared.
    QList<StreamItem> list = std::move(streams);
    StreamItem *const items = list.data();  // detached once, before anything is moved out
    // The grouping reads through a const view, so no access detaches the list and leaves items
    // pointing at another buffer. Moving is harmless to later channels, as each reads only its own
    // positions.
    return liveRepresentatives(std::as_const(list), prefs, [items](qsizetype i) { return std::move(items[i]); });
}

namespace {

// A stream's name facts where they are kept: in the catalogue's index or read here.
struct LiveNameRef {
    // Both pointers refer to strings owned elsewhere, so the index passed in has to stay unchanged
    // while they are in use.
    const QString *bare{nullptr};
    const QString *titleKey{nullptr};
};

// Each position's channel key, as computeLiveKeys gives it, when no stream id repeats (a
// category's usual case); nothing otherwise, as a repeated id takes the key of its last listing.
// Names are looked up once and their facts not copied, and keys are kept by position.
struct LiveKeysByPosition {
    // One entry per stream in both lists, at the stream's position.
    std::vector<QString> keys;
    std::vector<LiveNameRef> names;
    // facts of names missing from the index; a deque keeps them where the refs point
    std::deque<LiveNameFacts> own;
};

// Follows the same key rules as computeLiveKeys and must be changed together with it, or the
// channels would depend on whether an id repeats in the list.
std::optional<LiveKeysByPosition> liveKeysByPosition(const QList<StreamItem> &streams, const LiveChannelNameFactsIndex *known)
{
    const size_t n = size_t(streams.size());
    LiveKeysByPosition work;
    work.keys.resize(n);
    work.names.resize(n);
    QHash<qint64, qsizetype> positionOfId;
    positionOfId.reserve(streams.size());
    QHash<QString, LiveNameFacts *> ownByName;
    QHash<QString, qsizetype> guideIndex;
    std::vector<LiveGuideBucket> guides;
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const StreamItem &stream = streams[i];
        const qsizetype seen = positionOfId.size();
        // operator[] inserts a missing id, so an unchanged size means it was there already: with
        // ids 7, 9, 7 the size stays 2 at the third and the function gives up. One lookup does
        // both the test and the insertion.
        qsizetype &position = positionOfId[stream.streamId];
        if (positionOfId.size() == seen)
            return std::nullopt;
        position = i;
        const QString *channelKey = nullptr;
        LiveNameFacts *mine = nullptr;
        LiveNameRef &name = work.names[size_t(i)];
        // Without an index the iterator is a default one that must not be read, so the next
        // condition tests known again first.
        const auto knownIt = known ? known->constFind(stream.name) : LiveChannelNameFactsIndex::const_iterator();
        if (known && knownIt != known->constEnd()) {
            name = {&knownIt->bare, &knownIt->titleKey};
            channelKey = &knownIt->titleChannelKey;
        } else {
            auto ownIt = ownByName.constFind(stream.name);
            if (ownIt == ownByName.constEnd()) {
                // push_back on a deque leaves earlier elements in place, so pointers handed out
                // for former names stay valid; a vector could move them.
                work.own.push_back(readLiveName(stream.name, nullptr));
                ownIt = ownByName.insert(stream.name, &work.own.back());
            }
            mine = *ownIt;
            name = {&mine->bare, &mine->titleKey};
        }
        const auto guide = liveChannelGuideId(stream);
        if (!guide) {
            if (name.titleKey->isEmpty()) {
                work.keys[size_t(i)] = QStringLiteral("live:") + QString::number(stream.streamId);
                continue;
            }
            // channelKey is still null only when the name was read here, and then mine is set, so
            // using it below needs no check.
            if (!channelKey) {
                if (mine->titleChannelKey.isEmpty())
                    mine->titleChannelKey = liveTitleChannelKey(stream.name, *name.titleKey);
                channelKey = &mine->titleChannelKey;
            }
            work.keys[size_t(i)] = *channelKey;
            continue;
        }
        auto git = guideIndex.constFind(*guide);
        if (git == guideIndex.constEnd()) {
            git = guideIndex.insert(*guide, qsizetype(guides.size()));
            guides.emplace_back(*guide);
        }
        guides[size_t(git.value())].add(stream.streamId, *name.titleKey);
    }
    // Guide keys come back by stream id and are put at the id's position, which is unique because
    // a repeat has already ended the function.
    resolveLiveGuideKeys(guides, [&work, &positionOfId](qint64 id, const QString &key) {
        work.keys[size_t(positionOfId.value(id))] = key;
    });
    return work;
}

// A group's channel from its variants in their order: the first stands for it, the first recorded
// one lends its catch-up (as withChannelCatchup), and all give their stream ids.
CanonicalLiveChannel channelOfVariants(const QList<StreamItem> &streams, const std::vector<qsizetype> &order)
{
    // Expects at least one position in order, best first.
    const StreamItem &representative = streams[order.front()];
    CanonicalLiveChannel channel;
    channel.channel = representative;
    if (representative.tvArchive.value_or(0) < 1) {
        for (const qsizetype i : order) {
            if (streams[i].tvArchive.value_or(0) > 0) {
                channel.channel = representative.withCatchupOf(streams[i]);
                break;
            }
        }
    }
    channel.streamIds.reserve(qsizetype(order.size()));
    for (const qsizetype i : order)
        channel.streamIds.append(streams[i].streamId);
    return channel;
}

// The score parts of one name, kept apart from the name facts because those may sit in the
// caller's const index.
struct LiveScore {
    qint64 score{0};
    qint64 qualityRank{0};
    bool backupSource{false};
};

// The channels of keys by position: as canonicalLiveChannels gives them from computeLiveKeys and
// liveKeyBuckets, with each channel's positions laid out in one array.
QList<CanonicalLiveChannel> liveChannelsByPosition(const QList<StreamItem> &streams, const LiveKeysByPosition &work,
                                                   const CatalogProfilePreferences &prefs)
{
    // Lays the channels out by counting: the first pass numbers the buckets and counts their
    // streams, the second turns counts into start offsets, the third drops each position into its
    // slot. Keys A, B, A give sizes 2, 1, starts 0, 2, 3 and positions 0, 2, 1.
    const size_t n = size_t(streams.size());
    QHash<QString, qsizetype> bucketOf;
    bucketOf.reserve(streams.size());
    std::vector<qsizetype> bucketOfPosition(n);
    std::vector<qsizetype> sizes;
    for (size_t i = 0; i < n; ++i) {
        const qsizetype before = bucketOf.size();
        qsizetype &bucket = bucketOf[work.keys[i]];
        // The size grew, so the key is new and the zero just inserted is replaced by the next
        // bucket number. Without this every new key would land in bucket 0.
        if (bucketOf.size() != before) {
            bucket = qsizetype(sizes.size());
            sizes.push_back(0);
        }
        bucketOfPosition[i] = bucket;
        ++sizes[size_t(bucketOfPosition[i])];
    }
    // positions of bucket b at [starts[b], starts[b + 1]), in list order
    std::vector<qsizetype> starts(sizes.size() + 1, 0);
    // The extra last element receives the total count, so the end of the last bucket needs no
    // special case.
    for (size_t b = 0; b < sizes.size(); ++b)
        starts[b + 1] = starts[b] + sizes[b];
    std::vector<qsizetype> positions(n);
    {
        // A working copy of the start offsets that advances as slots are filled; starts itself
        // must stay intact for reading the buckets below. Going through the list in order keeps
        // each bucket in list order.
        std::vector<qsizetype> next(starts.begin(), starts.end() - 1);
        for (size_t i = 0; i < n; ++i)
            positions[size_t(next[size_t(bucketOfPosition[i])]++)] = qsizetype(i);
    }

    const catalogvariant::PreparedCatalogPreferences prepared(prefs);
    const DevicePlaybackCaps noLimits;
    // a name's score is read once, as names repeat across listings
    QHash<const QString *, LiveScore> scoreOfName;
    std::vector<catalogvariant::ScoredVariantKey> keys;
    QList<CanonicalLiveChannel> out;
    out.reserve(qsizetype(sizes.size()));
    for (size_t b = 0; b < sizes.size(); ++b) {
        const qsizetype *first = positions.data() + starts[b];
        // A channel of one stream is itself the representative and its own only source, so scoring
        // and sorting are skipped.
        if (sizes[b] == 1) {
            const StreamItem &alone = streams[*first];
            out.append(CanonicalLiveChannel{alone, {alone.streamId}});
            continue;
        }
        // The vector was moved from for the previous channel, and clear() brings it back to a
        // known empty state before reuse.
        keys.clear();
        for (const qsizetype *p = first; p != first + sizes[b]; ++p) {
            const StreamItem &s = streams[*p];
            const LiveNameRef &name = work.names[size_t(*p)];
            // Looked up by the address of the bare title, not its text. This works because a name
            // has a single facts record, in the index or in own, and neither moves while the
            // channels are built.
            auto scored = scoreOfName.constFind(name.bare);
            if (scored == scoreOfName.constEnd()) {
                const auto sig = catalogvariant::liveSignalsWithBareTitle(s.name, *name.bare);
                scored = scoreOfName.insert(name.bare, {catalogvariant::scoreForMedia(sig, prepared, noLimits, true),
                                                        sig.qualityRank, sig.backupSource});
            }
            keys.push_back({*p, scored->score, scored->qualityRank, scored->backupSource, s.streamId});
        }
        const std::vector<qsizetype> order = catalogvariant::sortScoredVariants(std::move(keys));
        out.append(channelOfVariants(streams, order));
    }
    return out;
}

}  // namespace

// Prefers the route by position and falls back to keys by stream id when an id occurs twice.
// Channels come in order of first appearance, each with its stream ids best first.
QList<CanonicalLiveChannel> canonicalLiveChannels(const QList<StreamItem> &streams,
                                                  const CatalogProfilePreferences &prefs,
                                                  const LiveChannelNameFactsIndex *known)
{
    // byPosition lives until the return expression is complete, so the pointers it holds into its
    // own facts and into known are valid throughout.
    if (const auto byPosition = liveKeysByPosition(streams, known))
        return liveChannelsByPosition(streams, *byPosition, prefs);
    // straight from the positions: a category of thousands of channels, nearly all alone, makes
    // one copy of each instead of a group of copies
    LiveKeyWork work = computeLiveKeys(streams, known);
    const catalogvariant::PreparedCatalogPreferences prepared(prefs);
    const auto buckets = liveKeyBuckets(streams, work);
    QList<CanonicalLiveChannel> out;
    out.reserve(qsizetype(buckets.size()));
    for (const auto &bucket : buckets) {
        if (bucket.size() == 1) {
            const StreamItem &alone = streams[bucket.front()];
            out.append(CanonicalLiveChannel{alone, {alone.streamId}});
            continue;
        }
        const std::vector<qsizetype> order = orderedLiveVariants(streams, bucket, work, prepared);
        out.append(channelOfVariants(streams, order));
    }
    return out;
}

// Returns the list in the order the streams had when the groups were built; an id listed twice
// appears twice.
QList<StreamItem> LiveChannelGroups::variantsOf(qint64 streamId) const
{
    const auto key = keyByStreamId.constFind(streamId);
    if (key == keyByStreamId.constEnd())
        return {};
    return streamsByKey.value(*key);
}

QHash<qint64, QString> liveChannelKeysInBackground(const LiveChannelKeysMessage &message)
{
    // Checked before the loop, which uses one index for all three lists and would read past the
    // end of a shorter one.
    if (message.names.size() != message.ids.size() || message.guides.size() != message.ids.size())
        throw std::invalid_argument("live channel keys: ids, names and guides differ in length");
    QList<StreamItem> streams;
    streams.reserve(message.ids.size());
    for (qsizetype i = 0; i < message.ids.size(); ++i) {
        StreamItem s;
        s.streamId = message.ids[i];
        s.name = message.names[i];
        s.epgChannelId = message.guides[i];
        streams.append(std::move(s));
    }
    return canonicalLiveChannelKeys(streams);
}

// Takes the streams by value, so they belong to the coroutine and remain usable after each
// suspension, whatever the caller does with its own list.
QCoro::Task<LiveChannelGroups> buildLiveChannelGroupsInBackground(QList<StreamItem> streams,
                                                                  LiveChannelKeysCompute compute)
{
    LiveChannelKeysMessage message;
    message.ids.reserve(streams.size());
    message.names.reserve(streams.size());
    message.guides.reserve(streams.size());
    for (qsizetype i = 0; i < streams.size(); ++i) {
        message.ids.append(streams[i].streamId);
        message.names.append(streams[i].name);
        message.guides.append(streams[i].epgChannelId);
        // The zero sleep hands control back to the event loop once per block: with i counted from
        // 0, the first pause comes after i = 999, when 1,000 streams are copied.
        if ((i + 1) % kLiveGroupsYieldEvery == 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }

    QHash<qint64, QString> keys;
    if (compute) {
        // Whoever supplies compute must return keys for the ids of the message; a stream whose id
        // has no key is left out of the groups below.
        keys = co_await compute(std::move(message));
    } else {
        keys = co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(message),
                                            [](LiveChannelKeysMessage m) { return liveChannelKeysInBackground(m); });
    }

    LiveChannelGroups groups;
    // Streams are appended in list order and not scored, so choosing the best source is left to
    // the caller.
    for (const StreamItem &s : std::as_const(streams)) {
        const auto key = keys.constFind(s.streamId);
        if (key != keys.constEnd())
            groups.streamsByKey[*key].append(s);
    }
    // Moved only now, as the loop above still looks the keys up.
    groups.keyByStreamId = std::move(keys);
    co_return groups;
}

}  // namespace tavoro
