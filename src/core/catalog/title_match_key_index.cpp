#include "title_match_key_index.h"

#include "catalog_added_date.h"
#include "text_utils.h"
#include "title_normalization.h"

#include <QSet>

#include <algorithm>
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

struct TitleMatchIndexCore::Query {
    const QString &key;
    const std::optional<QString> &year;
    std::optional<int> yearValue;
    int wordCount{0};
};

namespace {

int titleMatchDistinctWordCount(QStringView key)
{
    QSet<QStringView> words;
    for (QStringView w : key.split(u' '))
        if (w.size() >= 2)
            words.insert(w);
    return int(words.size());
}

}  // namespace

void TitleMatchIndexCore::add(MatchEntry entry, std::optional<qint64> tmdbId)
{
    const int pos = int(m_entries.size());
    entry.yearValue = year4Value(entry.year);
    entry.wordCount = titleMatchDistinctWordCount(entry.key);
    entry.slot = m_slotById.value(entry.id, pos);
    if (entry.slot == pos)
        m_slotById.insert(entry.id, pos);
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

bool TitleMatchIndexCore::representsSameFilm(const Query &query, const MatchEntry &entry) const
{
    if (query.key != entry.key) {
        if (query.yearValue && entry.yearValue && *query.yearValue != *entry.yearValue)
            return false;
        const qsizetype ql = query.key.size();
        const qsizetype el = entry.key.size();
        const bool lengthsCanContain = std::min(ql, el) >= 14 && double(std::min(ql, el)) / double(std::max(ql, el)) >= 0.9;
        // shared / union can reach 0.82 only when the smaller word set is 0.82 of the larger
        const int qw = query.wordCount;
        const int ew = entry.wordCount;
        const bool wordsCanMatch = qw > 0 && ew > 0 && double(std::min(qw, ew)) / double(std::max(qw, ew)) >= 0.82;
        if (!lengthsCanContain && !wordsCanMatch)
            return false;
    }
    return titlesRepresentSameFilm(query.key, entry.key, query.year, entry.year);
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

    const Query query{key, year, year4Value(year), titleMatchDistinctWordCount(key)};
    const qsizetype n = m_entries.size();
    if (qsizetype(m_stamp.size()) != n) {
        m_stamp.assign(n, 0);
        m_value.assign(n, 0);
        m_yearStamp.assign(n, 0);
    }
    const int generation = ++m_generation;
    // Slots in first-insertion order; a later entry of the same id takes the slot's value.
    std::vector<int> order;
    const auto put = [&](int pos) {
        const int slot = m_entries[pos].slot;
        if (m_stamp[slot] != generation) {
            m_stamp[slot] = generation;
            order.push_back(slot);
        }
        m_value[slot] = pos;
    };
    for (QStringView word : QStringView(key).split(u' ')) {
        if (!_isSignificantToken(word))
            continue;
        const auto it = m_byWord.constFind(word.toString());
        if (it == m_byWord.cend())
            continue;
        for (int pos : *it)
            put(pos);
    }

    if (const auto queryYear4 = titleYear4(year)) {
        const auto bucket = m_byYear.constFind(*queryYear4);
        if (bucket != m_byYear.cend()) {
            if (qsizetype(order.size()) <= kTitleMatchYearBucketLimit) {
                for (int pos : *bucket)
                    put(pos);
            } else {
                for (int pos : *bucket)
                    m_yearStamp[m_entries[pos].slot] = generation;
                std::vector<int> kept;
                for (int slot : order) {
                    if (m_yearStamp[slot] == generation)
                        kept.push_back(slot);
                    else
                        m_stamp[slot] = 0;
                }
                order = std::move(kept);
            }
        }
    }

    for (int slot : order) {
        const MatchEntry &e = m_entries[m_value[slot]];
        if (addedContradicts(e, year))
            continue;
        if (representsSameFilm(query, e))
            return m_value[slot];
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
        if (m_stamp[e.slot] == generation || addedContradicts(e, year))
            continue;
        if (representsSameFilm(query, e))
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
