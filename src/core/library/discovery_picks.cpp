/*
 * Scores catalogue items and turns the scores into ordered lists of ids. Genre labels are reduced
 * to family keys, and those keys join the two halves of the rail picker: watch history gives each
 * family an affinity that helps decide which rails come first, while the editorial score orders
 * the titles inside a rail. The pickers return ids, not items, and leave the caller's lists and
 * exclusion sets unchanged. One label memo is shared by reference across a computation, so
 * grouping and affinity read labels through the same cache.
 */
#include "discovery_picks.h"

#include "core/catalog/movie_identity.h"
#include "core/discovery/home_genre_scoring.h"
#include "core/models/preferred_language_ranking.h"
#include "core/models/title_normalization.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

// Years over which the bonus for a recent title fades to nothing, and also its size in points.
constexpr double kAgeWindow = 20;

QString titleKeyOf(const QString &name)
{
    return movieid::titleComparisonKey(name);
}

// The highest step reached wins, and each lower bound is inclusive: 0.9 gives 3, 0.89 gives 2.4.
// The result is at least 0.45, so a title that was barely started still counts toward its genres.
double progressWeight(double progress)
{
    if (progress >= 0.9)
        return 3;
    if (progress >= 0.65)
        return 2.4;
    if (progress >= 0.35)
        return 1.7;
    if (progress >= 0.12)
        return 1.1;
    return 0.45;
}

// Distinct family keys in label order. The cap counts labels, not families, so a label without a
// family still uses up one of the three places.
QStringList familiesOf(const QStringList &labels)
{
    QStringList families;
    for (qsizetype i = 0; i < labels.size() && i < librarydiscovery::labelsPerItem; ++i)
        if (const auto family = discoveryGenreFamilyKey(labels[i]); family && !families.contains(*family))
            families.append(*family);
    return families;
}

} // namespace

LibraryDiscoveryItem libraryDiscoveryItem(const Movie &movie)
{
    return homeGenrePayloadItem(movie, QJsonValue(), QJsonValue());
}

LibraryDiscoveryItem libraryDiscoveryItem(const Series &series)
{
    return homeGenrePayloadItem(series, QJsonValue(), QJsonValue());
}

// The text is compared for equality with the type of a history entry, so a different spelling here
// would make the history of that kind count for nothing.
QString libraryHistoryType(DiscoveryContentKind kind)
{
    return kind == DiscoveryContentKind::movie ? QStringLiteral("movie") : QStringLiteral("series");
}

std::optional<double> libraryItemRating(const LibraryDiscoveryItem &item, DiscoveryContentKind kind)
{
    if (kind == DiscoveryContentKind::movie)
        return _movieRating(item);
    if (item.rating && *item.rating > 0)
        return std::clamp(*item.rating, 0.0, 10.0);
    // Shows reach their text only when the numeric rating is absent or not above 0. "12" is
    // clamped to 10, while "0" or text that is not a number gives no rating.
    if (!item.ratingText)
        return std::nullopt;
    bool ok = false;
    const double value = item.ratingText->trimmed().toDouble(&ok);
    if (!ok || std::isnan(value) || value <= 0)
        return std::nullopt;
    return std::clamp(value, 0.0, 10.0);
}

// The steps use different units on one scale: a title known only by the year 2024 scores 2024, far
// below the 1,700,000,000 of one dated in late 2023. Bare years therefore order titles among
// themselves but sort behind ordinary dates.
qint64 libraryFreshnessScore(const LibraryDiscoveryItem &item)
{
    if (const auto added = _catalogDateScore(item.added))
        return *added;
    if (const auto released = _catalogDateScore(item.releaseDate))
        return *released;
    if (const auto year = _yearFrom({item.year, item.releaseDate}))
        return *year;
    return 0;
}

// The rating dominates. Leaving the language part aside, a title rated 7.5 with a TMDB id, a
// freshness of 1,700,000,000 and a release six years back scores 750 + 32 + 17 + 14 = 813. An
// unrated title starts from 0 but is not dropped.
double libraryEditorialScore(const LibraryDiscoveryItem &item, DiscoveryContentKind kind, const QString &language,
                             int currentYear)
{
    double score = libraryItemRating(item, kind).value_or(0) * 100;
    score += vodCatalogLanguageBoost(language, item.name) * 0.35;
    if (item.tmdbId && *item.tmdbId > 0)
        score += 32;
    score += double(libraryFreshnessScore(item)) / 100000000.0;
    // A year in the future counts as age 0 and gets the full 20 points; twenty years or more gives
    // 0, as does an unknown year.
    if (const auto year = _yearFrom({item.year, item.releaseDate}))
        score += kAgeWindow - std::clamp(double(currentYear - *year), 0.0, kAgeWindow);
    return score;
}

QStringList libraryGenreLabelsOf(const LibraryDiscoveryItem &item, const QHash<QString, QString> &categoryNames,
                                 GenreLabelMemo &memo)
{
    QStringList labels = _genreLabelsFrom(item.genre, memo);
    // The category is a fallback only: one label from the item's own genre is enough to ignore it.
    // An id without a known name leaves the list empty, and the item then belongs to no family.
    if (labels.isEmpty() && item.categoryId) {
        const auto name = categoryNames.constFind(*item.categoryId);
        if (name != categoryNames.cend())
            labels = _genreLabelsFrom(*name, memo);
    }
    return labels;
}

QHash<QString, double> libraryGenreAffinityScores(const QList<LibraryDiscoveryItem> &items,
                                                  const QHash<QString, QString> &categoryNames,
                                                  const QList<DiscoveryHistoryEntry> &history,
                                                  DiscoveryContentKind kind, GenreLabelMemo &memo)
{
    QHash<QString, double> scores;
    if (history.isEmpty() || items.isEmpty())
        return scores;
    QHash<qint64, qsizetype> byId;
    QHash<QString, qsizetype> byKey;
    // For a repeated id the last item wins, for a repeated title key the first one does. Empty
    // keys stay out, so entries and items without a usable name are not matched to each other.
    for (qsizetype i = 0; i < items.size(); ++i) {
        byId.insert(items[i].id, i);
        const QString key = titleKeyOf(items[i].name);
        if (!key.isEmpty() && !byKey.contains(key))
            byKey.insert(key, i);
    }
    const QString type = libraryHistoryType(kind);
    for (qsizetype position = 0; position < history.size(); ++position) {
        const DiscoveryHistoryEntry &entry = history[position];
        if (entry.type != type)
            continue;
        qsizetype found = byId.value(entry.id, -1);
        if (found < 0)
            found = byKey.value(titleKeyOf(entry.name), -1);
        if (found < 0)
            continue;
        // Earlier entries count more: progress 0.95 at position 0 weighs 3, progress 0.5 at
        // position 10 weighs 1.7 / 1.8, about 0.94. The position is that in the whole history, so
        // entries of the other kind also push later ones down.
        const double weight = progressWeight(entry.progress) / (1 + 0.08 * double(position));
        if (!(weight > 0))
            continue;
        const QStringList labels = libraryGenreLabelsOf(items[found], categoryNames, memo);
        // Labels count one by one here, without the merging done in familiesOf: two labels of one
        // family add the weight twice.
        for (qsizetype i = 0; i < labels.size() && i < librarydiscovery::labelsPerItem; ++i)
            if (const auto family = discoveryGenreFamilyKey(labels[i]))
                scores[*family] += weight;
    }
    return scores;
}

QList<qint64> pickLibraryNewArrivalIds(const QList<LibraryDiscoveryItem> &items, const QString &language, int limit)
{
    // Also protects the partition below, where limit - 1 must be a valid offset.
    if (limit <= 0)
        return {};
    struct Candidate {
        qint64 freshness;
        int boost;
        qint64 id;
        qsizetype index;
    };
    QList<Candidate> dated;
    dated.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        if (const qint64 freshness = libraryFreshnessScore(items[i]); freshness > 0)
            dated.append({freshness, 0, items[i].id, i});
    if (dated.isEmpty())
        return {};
    // The language boost costs a title normalisation: only items that can still reach the row
    // (freshness at least that of the limit-th freshest) are boosted and ordered.
    if (dated.size() > limit) {
        // A partial ordering is enough to find the freshness of the last place, and is cheaper
        // than sorting the whole catalogue.
        std::nth_element(dated.begin(), dated.begin() + (limit - 1), dated.end(),
                         [](const Candidate &a, const Candidate &b) { return a.freshness > b.freshness; });
        const qint64 floor = dated[limit - 1].freshness;
        // Ties with the last place stay in: for limit 2 and freshness 9, 7, 7, 3 the floor is 7
        // and three candidates remain, so the language boost can choose between the two sevens.
        dated.erase(std::remove_if(dated.begin(), dated.end(), [floor](const Candidate &c) { return c.freshness < floor; }),
                    dated.end());
    }
    for (Candidate &c : dated)
        c.boost = vodCatalogLanguageBoostFromTags(language, normalizeVodTitle(items[c.index].name).tags);
    std::sort(dated.begin(), dated.end(), [](const Candidate &a, const Candidate &b) {
        if (a.freshness != b.freshness)
            return a.freshness > b.freshness;
        if (a.boost != b.boost)
            return a.boost > b.boost;
        // Neither the partition nor std::sort keeps equal items in their old order, so the id
        // makes the result repeatable.
        return a.id < b.id;
    });
    QList<qint64> ids;
    for (qsizetype i = 0; i < dated.size() && i < limit; ++i)
        ids.append(dated[i].id);
    return ids;
}

QList<qint64> pickLibraryMustWatchIds(const QList<MustWatchRecord> &candidates, const QSet<qint64> &excluded,
                                      const QList<DiscoveryHistoryEntry> &history, DiscoveryContentKind kind,
                                      const QString &language, qint64 week, int limit)
{
    // A copy, extended with the history ids of this kind. Title keys are collected as well, since
    // the same title can stand in the catalogue under another id.
    QSet<qint64> excludedIds = excluded;
    QSet<QString> watchedKeys;
    const QString type = libraryHistoryType(kind);
    for (const DiscoveryHistoryEntry &entry : history) {
        if (entry.type != type)
            continue;
        excludedIds.insert(entry.id);
        if (const QString key = titleKeyOf(entry.name); !key.isEmpty())
            watchedKeys.insert(key);
    }
    return pickDiscoveryMustWatchIds(candidates, excludedIds, watchedKeys, limit, language, week);
}

QList<DiscoveryGenreRailPick> pickLibraryPopularGenreRails(const QList<LibraryDiscoveryItem> &items,
                                                           const QHash<QString, QString> &categoryNames,
                                                           const QList<DiscoveryHistoryEntry> &history,
                                                           DiscoveryContentKind kind, const QString &language,
                                                           int currentYear, const QSet<qint64> &excluded)
{
    GenreLabelMemo memo;
    struct Family {
        QString label;
        QSet<qint64> ids;
        QList<qsizetype> items;
    };
    QHash<QString, Family> families;
    for (qsizetype i = 0; i < items.size(); ++i) {
        for (const QString &key : familiesOf(libraryGenreLabelsOf(items[i], categoryNames, memo))) {
            Family &family = families[key];
            // A repeated id counts once per family, so duplicates cannot lift a family over the
            // rail minimum.
            if (family.ids.contains(items[i].id))
                continue;
            family.ids.insert(items[i].id);
            family.label = discoveryGenreLabel(key, language);
            family.items.append(i);
        }
    }
    const QHash<QString, double> affinity = libraryGenreAffinityScores(items, categoryNames, history, kind, memo);

    QStringList order;
    QHash<QString, double> priority;
    for (auto it = families.cbegin(); it != families.cend(); ++it) {
        // A family of 7 is dropped here, one of 8 goes on.
        if (it->items.size() <= librarydiscovery::railMinimum)
            continue;
        order.append(it.key());
        priority.insert(it.key(), discoveryGenreRailPriority(int(it->items.size()), it.key(), kind, affinity.value(it.key(), 0)));
    }
    // The final comparison by key matters because QHash iteration order can differ between runs.
    // Both hashes already hold every key in the order list, so the [] lookups insert nothing
    // during the sort.
    std::sort(order.begin(), order.end(), [&](const QString &a, const QString &b) {
        if (priority[a] != priority[b])
            return priority[a] > priority[b];
        const int rankA = discoveryGenreEditorialRank(a, kind);
        const int rankB = discoveryGenreEditorialRank(b, kind);
        if (rankA != rankB)
            return rankA < rankB;
        if (families[a].items.size() != families[b].items.size())
            return families[a].items.size() > families[b].items.size();
        return a < b;
    });

    // Grows with each accepted rail, so the order of the families decides which rail gets first
    // claim on a title.
    QSet<qint64> used = excluded;
    QList<QSet<qint64>> accepted;
    QList<DiscoveryGenreRailPick> rails;
    for (const QString &key : order) {
        const Family &family = families[key];
        QList<std::pair<double, qint64>> scored;
        scored.reserve(family.items.size());
        for (const qsizetype index : family.items)
            scored.append({libraryEditorialScore(items[index], kind, language, currentYear), items[index].id});
        std::sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) {
            if (a.first != b.first)
                return a.first > b.first;
            return a.second < b.second;
        });
        QList<qint64> sorted;
        for (const auto &s : scored)
            sorted.append(s.second);
        QList<qint64> ids = spreadDiscoveryGenreRailIds(sorted, used);
        if (ids.size() > librarydiscovery::railSize)
            ids.resize(librarydiscovery::railSize);
        // Measured after the cut to 18, so an accepted rail has 8 to 18 ids. A rejected family
        // leaves the used ids and the accepted heads untouched and takes no place among the eight
        // rails.
        if (ids.size() <= librarydiscovery::railMinimum || duplicatesDiscoveryGenreRail(ids, accepted))
            continue;
        rails.append({family.label.isEmpty() ? key : family.label, ids});
        accepted.append(QSet<qint64>(ids.cbegin(), ids.cbegin() + std::min<qsizetype>(ids.size(), discoverygenre::railHeadSize)));
        // Only the first eight ids are marked as used; those in places 9 to 18 stay unmarked for
        // the rails that follow.
        for (qsizetype i = 0; i < ids.size() && i < librarydiscovery::railUsedHead; ++i)
            used.insert(ids[i]);
        if (rails.size() >= librarydiscovery::maxRails)
            break;
    }
    return rails;
}

} // namespace tavoro
