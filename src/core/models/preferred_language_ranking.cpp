/*
 * Ranks movies and series by how well the language tags in their names match one catalogue
 * language or an ordered list of preferred ones. Tags come from normalizeVodTitle, go into an
 * uppercase set and are scored against a table of points. The sorts work on small pairs of score
 * and index, and records are copied out only once the order is known. Picking for one language
 * goes by boost alone and cuts the list, while search results let a clear lead in fuzzy score win
 * over language.
 */
#include "preferred_language_ranking.h"

#include "catalog_language.h"
#include "text_utils.h"
#include "title_normalization.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavoro {

namespace {

QSet<QString> rankingTagSet(const QStringList &tags)
{
    // Uppercase matches the spelling in the score table, and the set makes a repeated tag count
    // once.
    QSet<QString> set;
    for (const QString &t : tags)
        set.insert(t.toUpper());
    return set;
}

// base must already be a lowercase base code, since it is compared as is. Points of all matching
// tags add up: for fr, VF with VOSTFR gives 120 + 45 = 165. A base outside the table and the plain
// codes scores 0.
int rankingTableScore(const QString &base, const QSet<QString> &tags)
{
    struct Row {
        const char *tag;
        int points;
    };
    const auto sum = [&tags](std::initializer_list<Row> rows) {
        int total = 0;
        for (const Row &r : rows)
            if (tags.contains(QLatin1String(r.tag)))
                total += r.points;
        return total;
    };
    if (base == u"fr")
        return sum({{"VF", 120}, {"TRUEFRENCH", 110}, {"FR", 100}, {"VOSTFR", 45}, {"FRENCH", 90}});
    if (base == u"en")
        return sum({{"EN", 100}, {"ENGLISH", 100}, {"VO", 35}});
    if (base == u"es")
        return sum({{"ES", 100}, {"SPANISH", 95}});
    if (base == u"de")
        return sum({{"DE", 100}, {"GERMAN", 95}, {"DEUTSCH", 95}});
    if (base == u"it")
        return sum({{"IT", 100}, {"ITALIAN", 95}});
    if (base == u"pt")
        return sum({{"PT", 100}, {"PORTUGUESE", 95}});
    if (base == u"hi")
        return sum({{"HI", 100}, {"HINDI", 95}});
    if (base == u"bn")
        return sum({{"BN", 100}, {"BENGALI", 95}, {"BANGLA", 95}});
    static const QSet<QString> plainCodes{QStringLiteral("nl"), QStringLiteral("pl"), QStringLiteral("ja"),
                                          QStringLiteral("ko"), QStringLiteral("zh"), QStringLiteral("ru"),
                                          QStringLiteral("tr"), QStringLiteral("ar")};
    if (plainCodes.contains(base))
        return tags.contains(base.toUpper()) ? 100 : 0;
    return 0;
}

// Each place in the preference order is worth 1000, more than the highest table sum (465, all five
// French tags), so an earlier language beats any score of a later one. With codes fr, en, a title
// tagged VOSTFR gets 45 + 2000 = 2045 and one tagged EN 100 + 1000 = 1100. The best code counts,
// not the sum, and the 25 for MULTI shows only when no code matches.
int preferredBoostFromCodes(const QStringList &codes, const QSet<QString> &tags)
{
    int result = tags.contains(QStringLiteral("MULTI")) ? 25 : 0;
    const int n = int(codes.size());
    for (int i = 0; i < n; ++i) {
        const int s = rankingTableScore(codes[i], tags);
        if (s > 0)
            result = std::max(result, s + (n - i) * 1000);
    }
    return result;
}

// Merge sort that stays within bounds for any comparator: the fuzzy-then-language order
// is not transitive (scores 0.90, 0.87, 0.84), which std::sort must not be given.
template<typename T, typename Less>
void rankingMergeSort(std::vector<T> &v, Less less)
{
    if (v.size() < 2)
        return;
    std::vector<T> buffer(v.size());
    // Each pass merges neighbouring runs of width elements. The std::min bounds cover a short
    // tail: with 5 elements and width 2, the run at 4 has mid = hi = 5 and is simply copied.
    for (size_t width = 1; width < v.size(); width *= 2) {
        for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, v.size());
            const size_t hi = std::min(lo + 2 * width, v.size());
            size_t i = lo, j = mid, k = lo;
            // The right element goes first only when strictly less, so ties keep their input
            // order.
            while (i < mid && j < hi)
                buffer[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
            while (i < mid)
                buffer[k++] = v[i++];
            while (j < hi)
                buffer[k++] = v[j++];
        }
        // The merged pass becomes the input of the next one, and after the last pass the result is
        // in v.
        v.swap(buffer);
    }
}

template<typename T, typename IdOf>
QList<T> pickTopByCatalogLanguage(const QList<T> &items, QStringView language, IdOf idOf)
{
    struct Scored {
        int score;
        qsizetype index;
    };
    std::vector<Scored> scored;
    scored.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        scored.push_back({vodCatalogLanguageBoost(language, items[i].name), i});
    // Higher boost first, then lower id; the stable sort leaves records with equal ids in list
    // order.
    std::stable_sort(scored.begin(), scored.end(), [&](const Scored &a, const Scored &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return idOf(items[a.index]) < idOf(items[b.index]);
    });
    QList<T> out;
    // Titles with a boost of 0 still fill free places, so the result has fewer than 20 entries
    // only when the input does.
    for (size_t i = 0; i < scored.size() && i < 20; ++i)
        out.append(items[scored[i].index]);
    return out;
}

template<typename T, typename IdOf>
QList<SearchResult<T>> prioritizeByPreferredLanguages(const QList<SearchResult<T>> &results,
                                                      const QStringList &preferred, IdOf idOf)
{
    if (results.size() <= 1)
        return results;
    const QStringList codes = preferredLanguageBaseCodes(preferred);
    struct Scored {
        int boost;
        qsizetype index;
    };
    std::vector<Scored> scored;
    scored.reserve(size_t(results.size()));
    for (qsizetype i = 0; i < results.size(); ++i) {
        // Names are normalized once per result here, not in the comparator, which runs many times
        // per element.
        const QSet<QString> tags = rankingTagSet(normalizeVodTitle(results[i].item.name).tags);
        scored.push_back({preferredBoostFromCodes(codes, tags), i});
    }
    rankingMergeSort(scored, [&](const Scored &a, const Scored &b) {
        const auto &ra = results[a.index];
        const auto &rb = results[b.index];
        return compareFuzzyThenLanguageBoost(a.boost, b.boost, idOf(ra.item), idOf(rb.item), ra.score, rb.score) < 0;
    });
    QList<SearchResult<T>> out;
    out.reserve(results.size());
    for (const Scored &s : scored)
        out.append(results[s.index]);
    return out;
}

}  // namespace

QString titleForCatalogSearch(QStringView name)
{
    // The name is trimmed before normalizing because the other overload expects the clean title of
    // the trimmed name.
    return titleForCatalogSearch(name, normalizeVodTitle(textutil::trimmed(name)).title);
}

QString titleForCatalogSearch(QStringView name, QStringView cleanTitleOfTrimmedName)
{
    const QString trimmedName = textutil::trimmedString(name);
    const QString clean = textutil::trimmedString(cleanTitleOfTrimmedName);
    // Both forms go into the search text, clean one first: clean "Alien" with name "FR Alien"
    // gives "Alien FR Alien". An empty or identical clean title adds nothing, so the name stands
    // alone.
    if (!clean.isEmpty() && clean != trimmedName)
        return clean + u' ' + trimmedName;
    return trimmedName;
}

int vodCatalogLanguageBoostFromTags(QStringView language, const QStringList &tags)
{
    const QSet<QString> set = rankingTagSet(tags);
    // MULTI is added on top of the language points here, unlike in preferredBoostFromCodes: base
    // code fr with VF and MULTI gives 120 + 25 = 145.
    return rankingTableScore(catalogLanguageBaseCode(language), set) + (set.contains(QStringLiteral("MULTI")) ? 25 : 0);
}

int vodCatalogLanguageBoost(QStringView language, QStringView name)
{
    return vodCatalogLanguageBoostFromTags(language, normalizeVodTitle(name).tags);
}

QStringList preferredLanguageBaseCodes(const QStringList &preferred)
{
    QStringList codes;
    for (const QString &entry : preferred) {
        const auto tag = normalizeCatalogLanguageTag(entry);
        // An entry the normalizer gives no tag for is used as typed. Either way only the part
        // before the first dash or underscore is kept, so "pt_BR" ends as "pt".
        QString s = tag ? *tag : textutil::trimmedString(entry);
        s.replace(u'_', u'-');
        const qsizetype dash = s.indexOf(u'-');
        const QString code = textutil::trimmedString(dash < 0 ? QStringView(s) : QStringView(s).left(dash)).toLower();
        // A repeated code keeps its first, highest place; a second copy would lengthen the list
        // and shift the position bonuses.
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    // An empty list, or one with only blank entries, ranks as English, so callers get at least one
    // code.
    if (codes.isEmpty())
        codes.append(QStringLiteral("en"));
    return codes;
}

int vodCatalogPreferredLanguageBoostFromTags(const QStringList &preferred, const QStringList &tags)
{
    return preferredBoostFromCodes(preferredLanguageBaseCodes(preferred), rankingTagSet(tags));
}

int vodCatalogPreferredLanguageBoost(const QStringList &preferred, QStringView name)
{
    return vodCatalogPreferredLanguageBoostFromTags(preferred, normalizeVodTitle(name).tags);
}

int compareFuzzyThenLanguageBoost(int boostA, int boostB, qint64 idA, qint64 idB, double scoreA, double scoreB)
{
    const double diff = scoreA - scoreB;
    // Scores 0.90 and 0.84 differ by 0.06, so the score decides; 0.90 and 0.87 count as equal and
    // language decides. A NaN difference also falls through to the boost.
    if (!std::isnan(diff) && std::fabs(diff) > 0.035)
        return diff > 0 ? -1 : 1;
    if (boostA != boostB)
        return boostA > boostB ? -1 : 1;
    if (idA != idB)
        return idA < idB ? -1 : 1;
    // Reached only with equal ids; the merge sort then leaves the two results in their given
    // order.
    return 0;
}

QList<Movie> pickTopMoviesByCatalogLanguage(const QList<Movie> &movies, QStringView language)
{
    return pickTopByCatalogLanguage(movies, language, [](const Movie &m) { return m.streamId; });
}

QList<Series> pickTopSeriesByCatalogLanguage(const QList<Series> &series, QStringView language)
{
    return pickTopByCatalogLanguage(series, language, [](const Series &s) { return s.seriesId; });
}

QList<SearchResult<Movie>> prioritizeMovieSearchByPreferredLanguages(const QList<SearchResult<Movie>> &results,
                                                                     const QStringList &preferred)
{
    return prioritizeByPreferredLanguages(results, preferred, [](const Movie &m) { return m.streamId; });
}

QList<SearchResult<Series>> prioritizeSeriesSearchByPreferredLanguages(const QList<SearchResult<Series>> &results,
                                                                       const QStringList &preferred)
{
    return prioritizeByPreferredLanguages(results, preferred, [](const Series &s) { return s.seriesId; });
}

}  // namespace tavoro
