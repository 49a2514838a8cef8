#include "title_match_key_index.h"

#include "catalog_added_date.h"
#include "text_utils.h"
#include "title_normalization.h"

#include <QSet>
#include <QTimeZone>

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

namespace {

QSet<QStringView> titleMatchDistinctWords(QStringView key)
{
    QSet<QStringView> words;
    for (QStringView w : key.split(u' '))
        if (w.size() >= 2)
            words.insert(w);
    return words;
}

quint64 titleMatchWordBit(QStringView word)
{
    return quint64(1) << (qHash(word, 0) % 64u);
}

}  // namespace

struct TitleMatchIndexCore::Query {
    const QString &key;
    const std::optional<QString> &year;
    std::optional<int> yearValue;
    int wordCount{0};
    // catalogOnlineBeforeYear's cut-off: 1 January of the year before, UTC.
    std::optional<qint64> addedCutoffSecs;
    quint64 bigrams{0};
    std::vector<quint64> wordBits;

    Query(const QString &k, const std::optional<QString> &y)
        : key(k), year(y), yearValue(year4Value(y)), bigrams(TitleFallbackScan::_bigramMask(k))
    {
        const QSet<QStringView> words = titleMatchDistinctWords(k);
        wordCount = int(words.size());
        for (QStringView w : words)
            wordBits.push_back(titleMatchWordBit(w));
        if (yearValue)
            addedCutoffSecs = QDateTime(QDate(*yearValue - 1, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    }
};

namespace {

int titleMatchDistinctWordCount(QStringView key)
{
    return int(titleMatchDistinctWords(key).size());
}

}  // namespace

void TitleMatchIndexCore::add(MatchEntry entry, std::optional<qint64> tmdbId)
{
    const int pos = int(m_entries.size());
    entry.yearValue = year4Value(entry.year);
    entry.wordCount = titleMatchDistinctWordCount(entry.key);
    if (entry.addedAt && entry.addedAt->toSecsSinceEpoch() != 0)
        entry.addedSecs = entry.addedAt->toSecsSinceEpoch();
    entry.slot = m_slotById.value(entry.id, pos);
    if (entry.slot == pos)
        m_slotById.insert(entry.id, pos);
    else
        m_sharedIds = true;
    quint64 wordMask = 0;
    for (QStringView w : titleMatchDistinctWords(entry.key))
        wordMask |= titleMatchWordBit(w);
    m_briefs.push_back(Brief{entry.slot, entry.yearValue.value_or(0), int(entry.key.size()), entry.wordCount,
                             entry.addedSecs.value_or(0), TitleFallbackScan::_bigramMask(entry.key), wordMask});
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

bool TitleMatchIndexCore::briefRulesOut(const Query &query, const Brief &b) const
{
    // an undated entry online before the year ahead of the query year
    if (b.year == 0 && b.addedSecs != 0 && query.addedCutoffSecs && b.addedSecs < *query.addedCutoffSecs)
        return true;
    const int ql = int(query.key.size());
    if (b.keyLength == ql)
        return false;  // maybe the same key
    if (query.yearValue && b.year != 0 && *query.yearValue != b.year)
        return true;
    // a contained text has no character pair the containing one lacks
    const quint64 shorterPairs = ql <= b.keyLength ? query.bigrams : b.bigrams;
    const quint64 longerPairs = ql <= b.keyLength ? b.bigrams : query.bigrams;
    const bool lengthsCanContain = std::min(ql, b.keyLength) >= 14
                                   && double(std::min(ql, b.keyLength)) / double(std::max(ql, b.keyLength)) >= 0.9
                                   && (shorterPairs & ~longerPairs) == 0;
    if (lengthsCanContain)
        return false;
    const int qw = query.wordCount;
    if (qw == 0 || b.wordCount == 0)
        return true;
    // shared words are at most the query words whose hash bit the entry has; shared / union
    // reaches 0.82 only from 0.82 × (qw + ew) / 1.82 shared words on
    int sharedAtMost = 0;
    for (quint64 bit : query.wordBits)
        if (b.words & bit)
            ++sharedAtMost;
    return double(sharedAtMost) * 1.82 < 0.82 * double(qw + b.wordCount) - 1e-9;
}

bool TitleMatchIndexCore::representsSameFilm(const Query &query, int pos) const
{
    if (briefRulesOut(query, m_briefs[size_t(pos)]))
        return false;
    const MatchEntry &e = m_entries[pos];
    return titlesRepresentSameFilm(query.key, e.key, query.year, e.year);
}

bool TitleMatchIndexCore::addedContradicts(const MatchEntry &entry, const Query &query)
{
    return !entry.yearValue && entry.addedSecs && query.addedCutoffSecs && *entry.addedSecs < *query.addedCutoffSecs;
}

std::optional<int> TitleMatchIndexCore::exactKeyMatch(const Query &query) const
{
    const QString &key = query.key;
    const std::optional<QString> &year = query.year;
    const auto first = m_byKey.constFind(key);
    if (first == m_byKey.cend())
        return std::nullopt;
    const auto dups = m_keyDuplicates.constFind(key);
    if (dups == m_keyDuplicates.cend()) {
        const MatchEntry &e = m_entries[*first];
        if (titleYearsCompatible(year, e.year) && !addedContradicts(e, query))
            return *first;
        return std::nullopt;
    }
    std::optional<int> best;
    int bestScore = 0;
    for (int pos : *dups) {
        const MatchEntry &e = m_entries[pos];
        if (addedContradicts(e, query))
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
    const Query query(key, year);
    if (const auto exact = exactKeyMatch(query))
        return exact;

    const qsizetype n = m_entries.size();
    if (qsizetype(m_stamp.size()) != n) {
        m_stamp.assign(n, 0);
        m_value.assign(n, 0);
        m_yearStamp.assign(n, 0);
    }
    const int generation = ++m_generation;
    // Slots in first-insertion order; a later entry of the same id takes the slot's value.
    std::vector<int> order;
    order.reserve(256);
    // With unique ids every entry is its own slot and value.
    const bool shared = m_sharedIds;
    const auto put = [&](int pos) {
        const int slot = shared ? m_briefs[size_t(pos)].slot : pos;
        if (m_stamp[slot] != generation) {
            m_stamp[slot] = generation;
            order.push_back(slot);
        }
        if (shared)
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
                // with unique ids a slot is its one entry, so its own year decides
                if (m_sharedIds) {
                    for (int pos : *bucket)
                        m_yearStamp[m_briefs[size_t(pos)].slot] = generation;
                }
                const int wanted = *query.yearValue;
                std::vector<int> kept;
                kept.reserve(order.size());
                for (int slot : order) {
                    if (m_sharedIds ? m_yearStamp[slot] == generation : m_briefs[size_t(slot)].year == wanted)
                        kept.push_back(slot);
                    else
                        m_stamp[slot] = 0;
                }
                order = std::move(kept);
            }
        }
    }

    for (int slot : order)
        if (const int pos = shared ? m_value[slot] : slot; representsSameFilm(query, pos))
            return pos;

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
        if (m_stamp[m_briefs[size_t(pos)].slot] == generation)
            continue;
        if (representsSameFilm(query, pos))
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
