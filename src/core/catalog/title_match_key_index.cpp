#include "title_match_key_index.h"

#include "catalog_added_date.h"
#include "text_utils.h"
#include "title_normalization.h"

#include <QSet>

#include <array>
#include <cstdlib>
#include <vector>

namespace tavoro {

namespace {

constexpr qsizetype kTitleMatchYearBucketLimit = 600;

bool titleMatchHasText(const std::optional<QString> &text)
{
    return text && !textutil::trimmed(*text).isEmpty();
}

// Insertion-ordered id -> entry; a repeated id keeps its place and takes the new entry.
class TitleMatchCandidates {
public:
    void put(qint64 id, int entry)
    {
        const auto it = m_slot.constFind(id);
        if (it != m_slot.cend()) {
            m_order[*it].second = entry;
            return;
        }
        m_slot.insert(id, int(m_order.size()));
        m_order.emplace_back(id, entry);
    }
    qsizetype size() const { return qsizetype(m_order.size()); }
    bool contains(qint64 id) const { return m_slot.contains(id); }
    template<typename Keep>
    void retain(Keep keep)
    {
        std::vector<std::pair<qint64, int>> kept;
        m_slot.clear();
        for (const auto &p : m_order) {
            if (!keep(p.first))
                continue;
            m_slot.insert(p.first, int(kept.size()));
            kept.push_back(p);
        }
        m_order = std::move(kept);
    }
    const std::vector<std::pair<qint64, int>> &ordered() const { return m_order; }

private:
    std::vector<std::pair<qint64, int>> m_order;
    QHash<qint64, int> m_slot;
};

std::optional<QString> titleMatchLeadingYear(const std::optional<QString> &date)
{
    if (!date || date->size() < 4)
        return std::nullopt;
    return date->left(4);
}

}  // namespace

CatalogTitleMatchKey catalogMovieMatchKey(const Movie &movie)
{
    if (movie.titleMatchKey)
        return *movie.titleMatchKey;
    return CatalogTitleMatchKey::build(movie.name, titleMatchHasText(movie.year) ? movie.year : movie.releaseDate);
}

CatalogTitleMatchKey catalogSeriesMatchKey(const Series &series)
{
    if (series.titleMatchKey)
        return *series.titleMatchKey;
    return CatalogTitleMatchKey::build(series.name, series.year);
}

namespace titlematch {

bool _isSignificantToken(QStringView word)
{
    static const std::array<QStringView, 21> stopWords{u"the", u"le", u"la", u"les", u"un", u"une", u"des",
                                                        u"de",  u"du", u"d",  u"l",   u"a",  u"an",  u"and",
                                                        u"or",  u"of", u"in", u"on",  u"at", u"to",  u"for"};
    if (word.size() < 2)
        return false;
    for (QStringView stop : stopWords)
        if (stop == word)
            return false;
    return true;
}

int yearClosenessScore(const std::optional<QString> &queryYear, const std::optional<QString> &entryYear)
{
    const auto a = year4Value(queryYear);
    const auto b = year4Value(entryYear);
    if (!a || !b)
        return 1;
    const int d = std::abs(*a - *b);
    return d == 0 ? 3 : (d == 1 ? 2 : 0);
}

void TitleMatchIndexCore::add(MatchEntry entry, std::optional<qint64> tmdbId)
{
    const int pos = int(m_entries.size());
    if (tmdbId && *tmdbId >= 1 && !m_byTmdbId.contains(*tmdbId))
        m_byTmdbId.insert(*tmdbId, pos);
    const auto first = m_byKey.constFind(entry.key);
    if (first == m_byKey.cend()) {
        m_byKey.insert(entry.key, pos);
    } else {
        QList<int> &dups = m_keyDuplicates[entry.key];
        if (dups.isEmpty())
            dups.append(*first);
        dups.append(pos);
    }
    if (entry.year)
        m_byYear[*entry.year].append(pos);
    for (QStringView word : QStringView(entry.key).split(u' '))
        if (_isSignificantToken(word))
            m_byWord[word.toString()].append(pos);
    m_entries.append(std::move(entry));
}

bool TitleMatchIndexCore::addedContradicts(const MatchEntry &entry, const std::optional<QString> &queryYear) const
{
    return !entry.year && catalogOnlineBeforeYear(entry.addedAt, queryYear);
}

std::optional<int> TitleMatchIndexCore::exactKeyMatch(const QString &key, const std::optional<QString> &year) const
{
    const auto first = m_byKey.constFind(key);
    if (first == m_byKey.cend())
        return std::nullopt;
    const auto dups = m_keyDuplicates.constFind(key);
    if (dups == m_keyDuplicates.cend()) {
        const MatchEntry &e = m_entries[*first];
        if (titleYearsCompatible(year, e.year) && !addedContradicts(e, year))
            return *first;
        return std::nullopt;
    }
    std::optional<int> best;
    int bestScore = 0;
    for (int pos : *dups) {
        const MatchEntry &e = m_entries[pos];
        if (addedContradicts(e, year))
            continue;
        const int score = yearClosenessScore(year, e.year);
        if (score > bestScore) {
            bestScore = score;
            best = pos;
        }
    }
    return best;
}

std::optional<int> TitleMatchIndexCore::findMatch(const QString &key, const std::optional<QString> &year,
                                                  bool scanWholeCatalog) const
{
    if (key.isEmpty())
        return std::nullopt;
    if (const auto exact = exactKeyMatch(key, year))
        return exact;

    TitleMatchCandidates candidates;
    for (QStringView word : QStringView(key).split(u' ')) {
        if (!_isSignificantToken(word))
            continue;
        const auto it = m_byWord.constFind(word.toString());
        if (it == m_byWord.cend())
            continue;
        for (int pos : *it)
            candidates.put(m_entries[pos].id, pos);
    }

    if (const auto queryYear4 = titleYear4(year)) {
        const auto bucket = m_byYear.constFind(*queryYear4);
        if (bucket != m_byYear.cend()) {
            if (candidates.size() <= kTitleMatchYearBucketLimit) {
                for (int pos : *bucket)
                    candidates.put(m_entries[pos].id, pos);
            } else {
                QSet<qint64> ofYear;
                for (int pos : *bucket)
                    ofYear.insert(m_entries[pos].id);
                candidates.retain([&](qint64 id) { return ofYear.contains(id); });
            }
        }
    }

    for (const auto &[id, pos] : candidates.ordered()) {
        const MatchEntry &e = m_entries[pos];
        if (addedContradicts(e, year))
            continue;
        if (titlesRepresentSameFilm(key, e.key, year, e.year))
            return pos;
    }

    if (!scanWholeCatalog)
        return std::nullopt;
    if (!m_fallback) {
        QStringList keys;
        keys.reserve(m_entries.size());
        for (const MatchEntry &e : m_entries)
            keys.append(e.key);
        m_fallback = std::make_unique<TitleFallbackScan>(std::move(keys));
    }
    for (int pos : m_fallback->candidatesFor(key)) {
        const MatchEntry &e = m_entries[pos];
        if (candidates.contains(e.id) || addedContradicts(e, year))
            continue;
        if (titlesRepresentSameFilm(key, e.key, year, e.year))
            return pos;
    }
    return std::nullopt;
}

std::optional<int> TitleMatchIndexCore::findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const
{
    const auto it = m_byTmdbId.constFind(tmdbId);
    if (it == m_byTmdbId.cend() || !titleYearsCompatible(year, m_entries[*it].year))
        return std::nullopt;
    return *it;
}

}  // namespace titlematch

CatalogMovieTitleMatchIndex CatalogMovieTitleMatchIndex::fromMovies(const QList<Movie> &movies)
{
    CatalogMovieTitleMatchIndex index;
    for (const Movie &movie : movies) {
        const CatalogTitleMatchKey key = catalogMovieMatchKey(movie);
        if (key.key.isEmpty())
            continue;
        titlematch::MatchEntry entry{movie.streamId, key.key, titleYear4(key.year), std::nullopt};
        if (!entry.year)
            entry.addedAt = catalogAddedAt(movie.added);
        index.m_core.add(std::move(entry), movie.tmdbId);
        index.m_records.append(movie);
    }
    return index;
}

std::optional<Movie> CatalogMovieTitleMatchIndex::findMatch(const QString &key, const std::optional<QString> &year,
                                                            bool scanWholeCatalog) const
{
    const auto pos = m_core.findMatch(key, year, scanWholeCatalog);
    return pos ? std::optional<Movie>(m_records[*pos]) : std::nullopt;
}

std::optional<Movie> CatalogMovieTitleMatchIndex::findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const
{
    const auto pos = m_core.findByTmdbId(tmdbId, year);
    return pos ? std::optional<Movie>(m_records[*pos]) : std::nullopt;
}

std::optional<Movie> CatalogMovieTitleMatchIndex::matchTmdbMovie(const TmdbMovie &movie) const
{
    const QString key = normalizeForComparison(movie.title);
    std::optional<QString> originalKey;
    if (movie.originalTitle) {
        const QString trimmed = textutil::trimmedString(*movie.originalTitle);
        if (!trimmed.isEmpty())
            originalKey = normalizeForComparison(trimmed);
    }
    const std::optional<QString> year = titleMatchLeadingYear(movie.releaseDate);
    std::optional<Movie> found = findByTmdbId(movie.id, year);
    if (!found && !key.isEmpty())
        found = findMatch(key, year, false);
    if (found)
        return found;
    if (originalKey && !originalKey->isEmpty() && *originalKey != key)
        return findMatch(*originalKey, year, false);
    return std::nullopt;
}

CatalogSeriesTitleMatchIndex CatalogSeriesTitleMatchIndex::fromSeries(const QList<Series> &series)
{
    CatalogSeriesTitleMatchIndex index;
    for (const Series &s : series) {
        const CatalogTitleMatchKey key = catalogSeriesMatchKey(s);
        if (key.key.isEmpty())
            continue;
        index.m_core.add(titlematch::MatchEntry{s.seriesId, key.key, titleYear4(key.year), std::nullopt}, s.tmdbId);
        index.m_records.append(s);
    }
    return index;
}

std::optional<Series> CatalogSeriesTitleMatchIndex::findMatch(const QString &key, const std::optional<QString> &year,
                                                              bool scanWholeCatalog) const
{
    const auto pos = m_core.findMatch(key, year, scanWholeCatalog);
    return pos ? std::optional<Series>(m_records[*pos]) : std::nullopt;
}

std::optional<Series> CatalogSeriesTitleMatchIndex::findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const
{
    const auto pos = m_core.findByTmdbId(tmdbId, year);
    return pos ? std::optional<Series>(m_records[*pos]) : std::nullopt;
}

std::optional<Series> CatalogSeriesTitleMatchIndex::matchTmdbShow(const TmdbShow &show) const
{
    const QString key = normalizeForComparison(show.name);
    const std::optional<QString> year = titleMatchLeadingYear(show.firstAirDate);
    if (auto found = findByTmdbId(show.id, year))
        return found;
    return findMatch(key, year, false);
}

}  // namespace tavoro
