/*
 * Keeps a bounded shortlist of titles while a catalogue streams through offer(), then draws a
 * repeatable selection from it. offer() only scores and appends; the language test waits for
 * _truncate(), which runs when the list fills up and again from candidates(), and whose cut-off
 * lets later offers drop weak titles early. pickDiscoveryMustWatchIds() takes such a list, removes
 * excluded and watched titles, re-ranks by language and shuffles the best with a seed, for which a
 * week number from discoveryMustWatchWeek() can serve.
 */
#include "discovery_must_watch.h"

#include "core/catalog/catalog_variant_score.h"
#include "core/models/catalog_language.h"
#include "core/models/preferred_language_ranking.h"
#include "core/models/title_normalization.h"
#include "core/prefs/interface_language.h"

#include <algorithm>
#include <random>

namespace tavoro {

DiscoveryMustWatchShortlist::DiscoveryMustWatchShortlist(int currentYear, QStringList preferredLanguages)
    : m_currentYear(currentYear), m_preferredLanguages(std::move(preferredLanguages))
{
    // std::all_of is true for an empty list, so without the first test having no preferred
    // language would count as all Latin.
    m_allLatin = !m_preferredLanguages.isEmpty() &&
                 std::all_of(m_preferredLanguages.begin(), m_preferredLanguages.end(),
                             [](const QString &code) { return languageUsesLatinScript(code); });
}

bool DiscoveryMustWatchShortlist::_byScore(const MustWatchRecord &a, const MustWatchRecord &b)
{
    if (a.score != b.score)
        return a.score > b.score;
    // The lower id wins a tie, because std::sort is not stable and would otherwise leave equal
    // scores in an arbitrary order.
    return a.id < b.id;
}

void DiscoveryMustWatchShortlist::offer(bool linkedToTmdb, qint64 id, const QString &name, std::optional<double> rating,
                                        std::optional<int> year)
{
    // A missing, zero or negative rating counts as 6.5; only a real rating below the floor rejects
    // a title.
    double used = mustwatch::unratedRating;
    if (rating && *rating > 0) {
        if (*rating < mustwatch::ratingFloor)
            return;
        used = std::min(*rating, mustwatch::ratingCap);
    }
    // An unknown year counts as the full 20 years of age, and a future year as age 0.
    const int age = year ? std::clamp(m_currentYear - *year, 0, mustwatch::ageWindow) : mustwatch::ageWindow;
    // A linked title rated 9.1 and five years old gets 85 + 15 + 5 = 105; an unlinked one without
    // rating or year gets 65.
    const double score = used * 10 + double(mustwatch::ageWindow - age) + (linkedToTmdb ? mustwatch::tmdbBonus : 0);
    if (m_cutOff && score < *m_cutOff)
        return;
    m_candidates.append({id, name, score});
    if (m_candidates.size() >= mustwatch::truncateAt)
        _truncate();
}

bool DiscoveryMustWatchShortlist::passesLanguage(const MustWatchRecord &record) const
{
    // The id lookup spares most records the linear scan; the full comparison is still needed
    // because another name may come with the same id.
    if (m_vetted.contains(record.id) && m_vettedRecords.contains(record))
        return true;
    const CatalogVariantSignals signals_ = detectCatalogVariantSignals(record.name);
    switch (classifyCatalogComprehension(signals_, m_preferredLanguages)) {
    case CatalogComprehension::watchable: return true;
    case CatalogComprehension::foreign: return false;
    case CatalogComprehension::ambiguous: return !(m_allLatin && hasLettersNoneLatin(signals_.title.title));
    }
    return false;
}

void DiscoveryMustWatchShortlist::_truncate()
{
    std::sort(m_candidates.begin(), m_candidates.end(), &_byScore);
    QList<MustWatchRecord> kept;
    kept.reserve(mustwatch::keep);
    for (const MustWatchRecord &record : std::as_const(m_candidates)) {
        if (kept.size() >= mustwatch::keep)
            break;
        if (passesLanguage(record))
            kept.append(record);
    }
    m_candidates = kept;
    m_vetted.clear();
    for (const MustWatchRecord &record : kept)
        m_vetted.insert(record.id);
    m_vettedRecords = kept;
    // Set only once 600 vetted records exist: before that, any title that passes the language test
    // still has a place.
    if (kept.size() == mustwatch::keep)
        m_cutOff = kept.last().score;
}

QList<MustWatchRecord> DiscoveryMustWatchShortlist::candidates()
{
    _truncate();
    return m_candidates;
}

QList<qint64> pickDiscoveryMustWatchIds(const QList<MustWatchRecord> &candidates, const QSet<qint64> &excludedIds,
                                        const QSet<QString> &watchedTitleKeys, int count, const QString &language,
                                        qint64 seed)
{
    const QString base = catalogLanguageBaseCode(language);
    QList<MustWatchRecord> scored;
    for (const MustWatchRecord &candidate : candidates) {
        if (excludedIds.contains(candidate.id))
            continue;
        const NormalizedTitle title = normalizeVodTitle(candidate.name);
        if (!watchedTitleKeys.isEmpty() && watchedTitleKeys.contains(normalizeForComparison(title.title)))
            continue;
        // the language boost with MULTI's 25 included, as the catalogue ranks tags
        const int boost = std::clamp(vodCatalogLanguageBoostFromTags(base, title.tags), 0, 200);
        // The boost of 0 to 200 becomes 0 to 20 points, as much as two rating points.
        scored.append({candidate.id, candidate.name, candidate.score + double(boost) / 10.0});
    }
    std::sort(scored.begin(), scored.end(), &DiscoveryMustWatchShortlist::_byScore);
    QList<qint64> ids;
    for (int i = 0; i < scored.size() && i < mustwatch::pickPool; ++i)
        ids.append(scored[i].id);
    // A Fisher-Yates shuffle of the pool: the same seed and pool give the same order, so the
    // selection holds until either changes.
    std::mt19937_64 random(static_cast<std::uint64_t>(seed));
    for (qsizetype i = ids.size() - 1; i >= 1; --i) {
        std::uniform_int_distribution<qsizetype> pick(0, i);
        std::swap(ids[i], ids[pick(random)]);
    }
    return ids.mid(0, std::max(0, count));
}

qint64 discoveryMustWatchWeek(const QDateTime &time)
{
    const qint64 ms = time.toUTC().toMSecsSinceEpoch();
    // The epoch was a Thursday, so the number steps on Thursdays at 00:00 UTC; one millisecond
    // before the epoch is week -1.
    const qint64 week = 604'800'000;
    // whole weeks, rounding toward minus infinity for times before the epoch
    return ms >= 0 ? ms / week : -((-ms + week - 1) / week);
}

} // namespace tavoro
