/*
 * Finds the catalogue film or series that a title key and year, or a TMDB id, stands for. Entries
 * go through add into parallel arrays, and finish then builds the key table, year buckets and
 * scratch arrays; title lookups find nothing before it. findMatch tries equal keys first, then a
 * broader search whose path depends on whether ids repeat, with representsSameFilm judging the
 * candidates. The movie and series classes turn positions back into records. For a known set of
 * queries, MovieQueryFilter keeps just the films that could answer and hands over the
 * catalogue-wide facts that still influence ranking.
 */
#include "title_match_key_index.h"

#include "catalog_added_date.h"
#include "core/models/sorted_ranges.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

namespace tavoro {

namespace {

// Up to this many word candidates, a year bucket's entries are added to them; above it, the bucket
// instead cuts them down to that year.
constexpr qsizetype kTitleMatchYearBucketLimit = 600;

bool titleMatchHasText(const std::optional<QString> &text)
{
    return text && !textutil::trimmed(*text).isEmpty();
}

// Takes the first four characters unchecked, so "2021-05-03" gives "2021"; shorter text counts as
// no date.
std::optional<QString> titleMatchLeadingYear(const std::optional<QString> &date)
{
    if (!date || date->size() < 4)
        return std::nullopt;
    return date->left(4);
}

}  // namespace

// A stored key wins over building one. A blank year counts as absent and lets the release date
// supply it.
CatalogTitleMatchKey catalogMovieMatchKey(const Movie &movie)
{
    if (movie.titleMatchKey)
        return *movie.titleMatchKey;
    return CatalogTitleMatchKey::build(movie.name, titleMatchHasText(movie.year) ? movie.year : movie.releaseDate.toOptional());
}

CatalogTitleMatchKey catalogSeriesMatchKey(const Series &series)
{
    if (series.titleMatchKey)
        return *series.titleMatchKey;
    return CatalogTitleMatchKey::build(series.name, series.year);
}

namespace titlematch {

// Words are compared as they are, so they must already be in lower-case comparison form.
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

// An unknown year scores 1, between one year off (2) and further away (0), so a 2020 query prefers
// 2021 to no year, and no year to 2018.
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

constexpr int kTitleMatchFirstYear = 1900;
constexpr int kTitleMatchYearCount = 200;
constexpr int kTitleMatchNoRank = std::numeric_limits<int>::max();

// Years are plain ints here, with 0 for unknown, which is compatible with any year.
bool titleMatchYearsCompatible(int a, int b)
{
    return a == 0 || b == 0 || samefilm::yearsClose(a, b);
}

int titleMatchCloseness(int a, int b)
{
    if (a == 0 || b == 0)
        return 1;
    const int d = std::abs(a - b);
    return d == 0 ? 3 : (d == 1 ? 2 : 0);
}

}  // namespace

// One lookup's key, worked out once and read by the candidate checks. It keeps a view of the key
// and a reference to the year, so both must outlive it.
struct TitleMatchIndexCore::Query {
    QStringView key;
    const std::optional<QString> &year;
    int yearValue{0};
    // catalogOnlineBeforeYear's cut-off: 1 January of the year before, UTC.
    std::optional<qint64> addedCutoffSecs;
    // Distinct words of 2+ characters.
    qsizetype wordCount{0};
    // Ids of those found in some key, ascending.
    std::vector<int> wordIds;
    // Ids of the significant words found in some key, first occurrences in key order.
    std::vector<int> significantWords;

    // The caller lends words as a buffer, so repeated lookups reuse its memory. A word found in no
    // key raises wordCount but gets no id: it still lowers the shared part, yet cannot be shared
    // with an entry.
    Query(QStringView k, const std::optional<QString> &y, const TitleKeyTable &table, std::vector<QStringView> &words)
        : key(k), year(y), yearValue(year4Value(y).value_or(0))
    {
        TitleKeyTable::distinctWords(k, words);
        wordCount = qsizetype(words.size());
        for (QStringView w : words) {
            const int id = table.wordId(w);
            if (id < 0)
                continue;
            wordIds.push_back(id);
            if (_isSignificantToken(w))
                significantWords.push_back(id);
        }
        std::sort(wordIds.begin(), wordIds.end());
        if (yearValue != 0)
            addedCutoffSecs = QDateTime(QDate(yearValue - 1, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    }
};

void TitleMatchIndexCore::reserve(qsizetype count)
{
    m_ids.reserve(size_t(count));
    m_years.reserve(size_t(count));
    m_addedSecs.reserve(size_t(count));
    m_pendingKeys.reserve(count);
}

// The position taken here indexes the per-entry arrays and, through m_pendingKeys, the key table,
// so all must grow together. A missing year or added date is stored as 0. Of several entries with
// one TMDB id, the first stays findable by it.
void TitleMatchIndexCore::add(MatchEntry entry, std::optional<qint64> tmdbId)
{
    const int pos = int(m_ids.size());
    m_ids.push_back(entry.id);
    m_years.push_back(entry.year.value_or(0));
    const qint64 added = entry.addedAt ? entry.addedAt->toSecsSinceEpoch() : 0;
    m_addedSecs.push_back(added);
    m_pendingKeys.append(std::move(entry.key));
    if (tmdbId && *tmdbId >= 1 && !m_byTmdbId.contains(*tmdbId))
        m_byTmdbId.insert(*tmdbId, pos);
}

// Call once, after the last add: it moves the collected keys into the table and sizes the scratch
// arrays to the entry count.
void TitleMatchIndexCore::finish()
{
    const size_t n = m_ids.size();
    std::vector<qint64> sortedIds = m_ids;
    std::sort(sortedIds.begin(), sortedIds.end());
    m_sharedIds = std::adjacent_find(sortedIds.begin(), sortedIds.end()) != sortedIds.end();
    // Repeated ids need the slot rules of findBySlots. Each position points at the first one with
    // its id, so ids 7, 9, 7 give slots 0, 1, 0.
    if (m_sharedIds) {
        QHash<qint64, int> firstOfId;
        firstOfId.reserve(qsizetype(n));
        m_slots.resize(n);
        for (size_t pos = 0; pos < n; ++pos) {
            auto it = firstOfId.constFind(m_ids[pos]);
            if (it == firstOfId.cend())
                it = firstOfId.insert(m_ids[pos], int(pos));
            m_slots[pos] = *it;
        }
    }

    // Counting sort by year: counts become start offsets, and filling in position order leaves
    // each bucket in catalogue order.
    m_yearStart.assign(kTitleMatchYearCount + 1, 0);
    for (int y : m_years)
        if (y >= kTitleMatchFirstYear && y < kTitleMatchFirstYear + kTitleMatchYearCount)
            ++m_yearStart[size_t(y - kTitleMatchFirstYear + 1)];
    for (int i = 0; i < kTitleMatchYearCount; ++i)
        m_yearStart[size_t(i + 1)] += m_yearStart[size_t(i)];
    m_byYear.resize(m_yearStart.back());
    std::vector<quint32> fill(m_yearStart.begin(), m_yearStart.end() - 1);
    for (size_t pos = 0; pos < n; ++pos) {
        const int y = m_years[pos];
        if (y >= kTitleMatchFirstYear && y < kTitleMatchFirstYear + kTitleMatchYearCount)
            m_byYear[fill[size_t(y - kTitleMatchFirstYear)]++] = int(pos);
    }

    m_table = std::make_shared<const TitleKeyTable>(std::move(m_pendingKeys));
    m_pendingKeys = QStringList();
    // Marks are compared with m_generation, which a search raises first, so the arrays need no
    // clearing between lookups.
    m_stamp.assign(n, 0);
    m_value.assign(n, 0);
    if (m_sharedIds)
        m_yearStamp.assign(n, 0);
}

std::span<const int> TitleMatchIndexCore::yearBucket(int year) const
{
    if (year < kTitleMatchFirstYear || year >= kTitleMatchFirstYear + kTitleMatchYearCount || m_yearStart.empty())
        return {};
    const size_t i = size_t(year - kTitleMatchFirstYear);
    return {m_byYear.data() + m_yearStart[i], m_byYear.data() + m_yearStart[i + 1]};
}

// On an index of kept films alone, the whole catalogue's years decide: a bucket that is empty here
// may hold films there, and that changes the candidate map.
bool TitleMatchIndexCore::hasYearBucket(int year) const
{
    if (!m_wholeYears)
        return !yearBucket(year).empty();
    return year >= kFirstYear && year < kFirstYear + int(m_wholeYears->size())
           && m_wholeYears->test(size_t(year - kFirstYear));
}

// Judges an entry without a year by when it was added: for a 2020 query the cut-off is 1 January
// 2019, so one added in 2018 is refused and one added in mid-2019 is not. An entry with a year or
// without an added date is never refused here.
bool TitleMatchIndexCore::addedContradicts(int pos, const Query &query) const
{
    const qint64 added = m_addedSecs[size_t(pos)];
    return m_years[size_t(pos)] == 0 && added != 0 && query.addedCutoffSecs && added < *query.addedCutoffSecs;
}

qsizetype TitleMatchIndexCore::sharedWords(const Query &query, int pos) const
{
    return sortedCommonCount(query.wordIds, m_table->wordsOf(pos));
}

// titlesRepresentSameFilm has the last word; the tests before it turn candidates away without that
// call. Different keys need equal years when both are known, while equal keys leave the year to
// that function.
bool TitleMatchIndexCore::representsSameFilm(const Query &query, int pos) const
{
    if (addedContradicts(pos, query))
        return false;
    const QStringView key = m_table->key(pos);
    const int year = m_years[size_t(pos)];
    const auto confirm = [&] {
        return titlesRepresentSameFilm(query.key, key, query.year,
                                       year == 0 ? std::nullopt : std::optional<QString>(QString::number(year)));
    };
    if (key == query.key)
        return confirm();
    if (query.yearValue != 0 && year != 0 && query.yearValue != year)
        return false;
    if (TitleFallbackScan::_contained(query.key, key))
        return confirm();
    // word sets: shared / union must reach the share; the smaller set over the larger bounds it
    constexpr double kShare = samefilm::kMinSharedWordShare - 1e-9;
    const qsizetype qw = query.wordCount;
    const qsizetype ew = m_table->wordCount(pos);
    if (qw == 0 || ew == 0 || double(std::min(qw, ew)) / double(std::max(qw, ew)) < kShare)
        return false;
    const qsizetype shared = sharedWords(query, pos);
    // Five shared words of 5 and 6 give 5 / (5 + 6 - 5) = 0.83; four give 4 / 7 = 0.57 and fail.
    // The tiny slack in kShare leaves rounding at the limit to confirm.
    if (double(shared) / double(qw + ew - shared) < kShare)
        return false;
    return confirm();
}

// A single entry with the key is accepted when the years are compatible. Among several, the
// closest year wins and the earliest position breaks ties: for 2020, entries of 2018, no year and
// 2021 score 0, 1 and 2. Score 0 never wins, and an empty result sends findMatch on to the broader
// search.
std::optional<int> TitleMatchIndexCore::exactKeyMatch(const Query &query) const
{
    std::optional<int> only;
    std::optional<int> best;
    int bestScore = 0;
    int count = 0;
    m_table->forEachEqualKey(query.key, [&](int pos) {
        // Counted before the added-date test, so a refused entry still makes this a key with
        // several entries.
        if (++count == 1)
            only = pos;
        if (addedContradicts(pos, query))
            return;
        const int score = titleMatchCloseness(query.yearValue, m_years[size_t(pos)]);
        if (score > bestScore) {
            bestScore = score;
            best = pos;
        }
    });
    if (count == 1) {
        if (titleMatchYearsCompatible(query.yearValue, m_years[size_t(*only)]) && !addedContradicts(*only, query))
            return only;
        return std::nullopt;
    }
    return best;
}

// Tells whether more than limit entries hold a significant query word. One posting list above the
// limit proves it and a sum within the limit disproves it; only between the two are distinct
// entries counted.
bool TitleMatchIndexCore::wordCandidatesExceed(const Query &query, qsizetype limit) const
{
    // The kept films alone could give too small a count, so the number recorded for the whole
    // catalogue comes first.
    if (m_wholeYears)
        if (const auto it = m_wholeWordCandidates.constFind(query.key.toString()); it != m_wholeWordCandidates.cend())
            return *it > limit;
    qsizetype total = 0;
    qsizetype largest = 0;
    for (int id : query.significantWords) {
        const qsizetype size = qsizetype(m_table->postings(id).size());
        total += size;
        largest = std::max(largest, size);
    }
    if (largest > limit)
        return true;
    if (total <= limit)
        return false;
    const int generation = ++m_generation;
    qsizetype distinct = 0;
    for (int id : query.significantWords)
        for (int pos : m_table->postings(id))
            if (m_value[size_t(pos)] != generation) {
                m_value[size_t(pos)] = generation;
                ++distinct;
            }
    return distinct > limit;
}

// The search for catalogues without repeated ids. It collects the matches from a small superset of
// candidates, then picks the one that a walk through the candidate map would meet first, without
// building that map. A match outside the map counts only when scanWholeCatalog is set.
std::optional<int> TitleMatchIndexCore::findAmongPossibleMatches(const Query &query, bool scanWholeCatalog) const
{
    const TitleKeyTable &table = *m_table;
    const int generation = ++m_generation;
    m_found.clear();
    const auto consider = [&](int pos) {
        if (m_stamp[size_t(pos)] == generation)
            return;
        m_stamp[size_t(pos)] = generation;
        if (representsSameFilm(query, pos))
            m_found.push_back(pos);
    };
    table.forEachEqualKey(query.key, consider);
    table.forEachContainmentCandidate(query.key, consider);
    if (query.wordCount > 0) {
        // shared / union ≥ 0.82 needs at least 0.82 of the query's words, so a match holds
        // one of the rarest few; words found in no key are the rarest of all
        static_assert(samefilm::kMinSharedWordShare >= 0.81, "the word bound below is written in hundredths");
        // Rounded up: 12 words need 10, so a match lacks at most 2 and must hold one of any 3.
        // Each unknown word takes up one of those 3; with 3 or more unknown, the word share cannot
        // be met at all.
        const qsizetype needed = (81 * query.wordCount + 99) / 100;
        const qsizetype unknown = query.wordCount - qsizetype(query.wordIds.size());
        const qsizetype seeds = query.wordCount - needed + 1 - unknown;
        if (seeds > 0) {
            std::vector<std::span<const int>> lists;
            lists.reserve(query.wordIds.size());
            for (int id : query.wordIds)
                lists.push_back(table.postings(id));
            std::sort(lists.begin(), lists.end(), [](const auto &a, const auto &b) { return a.size() < b.size(); });
            for (qsizetype i = 0; i < seeds && i < qsizetype(lists.size()); ++i)
                for (int pos : lists[size_t(i)])
                    consider(pos);
        }
    }
    if (m_found.empty())
        return std::nullopt;

    // The candidate map: entries holding a significant query word, in word order then
    // catalogue order; with a year bucket, its entries join after them (at most 600 word
    // candidates) or the word candidates are cut to that year (more).
    const bool bucket = query.yearValue != 0 && hasYearBucket(query.yearValue);
    std::optional<bool> exceeds;
    std::optional<int> best;
    std::pair<int, int> bestRank{kTitleMatchNoRank, 0};
    for (int pos : m_found) {
        const std::span<const int> keyIds = table.wordsOf(pos);
        int word = kTitleMatchNoRank;
        // Stops at the first significant query word the key holds, since the map would list the
        // entry under that word.
        for (size_t i = 0; i < query.significantWords.size(); ++i) {
            if (std::binary_search(keyIds.begin(), keyIds.end(), query.significantWords[i])) {
                word = int(i);
                break;
            }
        }
        bool member = word != kTitleMatchNoRank;
        // Only two cases depend on the count: a word holder of another year, and an entry of the
        // query's year without such a word. Up to 600 word candidates both belong to the map;
        // above that neither does.
        if (bucket && member != (m_years[size_t(pos)] == query.yearValue)) {
            if (!exceeds)
                exceeds = wordCandidatesExceed(query, kTitleMatchYearBucketLimit);
            member = !*exceeds;
        }
        // An entry that is in the map only by its year has kTitleMatchNoRank as its word and so
        // ranks behind the word holders.
        const std::pair<int, int> rank{word, pos};
        if (member && (!best || rank < bestRank)) {
            best = pos;
            bestRank = rank;
        }
    }
    if (best || !scanWholeCatalog)
        return best;

    // Nothing in the map matched: the first of the fallback scan's candidates that does.
    for (int pos : m_found) {
        // m_found is not in catalogue order, so the lowest qualifying position has to be sought.
        if (best && pos > *best)
            continue;
        if (TitleFallbackScan::_isCandidate(query.key, query.wordCount, table.key(pos), table.wordCount(pos),
                                            query.wordCount == 0 ? 0 : sharedWords(query, pos)))
            best = pos;
    }
    return best;
}

// The search for catalogues where entries share an id. Such entries occupy one slot, which keeps
// its place from the first insertion but takes the entry put last, and only that entry is judged.
// Insertion order therefore decides the result, so the map is really built here.
std::optional<int> TitleMatchIndexCore::findBySlots(const Query &query, bool scanWholeCatalog) const
{
    const int generation = ++m_generation;
    // Slots in first-insertion order; a later entry of the same id takes the slot's value.
    std::vector<int> &order = m_order;
    order.clear();
    const auto put = [&](int pos) {
        const int slot = m_slots[size_t(pos)];
        if (m_stamp[size_t(slot)] != generation) {
            m_stamp[size_t(slot)] = generation;
            order.push_back(slot);
        }
        m_value[size_t(slot)] = pos;
    };
    // every significant word of the key in order, repeats too: a repeat can move slot values
    for (QStringView token : query.key.split(u' ')) {
        if (!_isSignificantToken(token))
            continue;
        if (const int id = m_table->wordId(token); id >= 0)
            for (int pos : m_table->postings(id))
                put(pos);
    }

    if (query.yearValue != 0) {
        const std::span<const int> bucket = yearBucket(query.yearValue);
        if (!bucket.empty()) {
            if (qsizetype(order.size()) <= kTitleMatchYearBucketLimit) {
                for (int pos : bucket)
                    put(pos);
            } else {
                // an id with an entry of that year stays
                for (int pos : bucket)
                    m_yearStamp[size_t(m_slots[size_t(pos)])] = generation;
                std::vector<int> kept;
                kept.reserve(order.size());
                for (int slot : order) {
                    // A kept slot retains the entry its words gave, even when another entry of
                    // that id has the year. A dropped slot loses its mark, so the fallback scan
                    // below may still try it.
                    if (m_yearStamp[size_t(slot)] == generation)
                        kept.push_back(slot);
                    else
                        m_stamp[size_t(slot)] = 0;
                }
                order = std::move(kept);
            }
        }
    }

    for (int slot : order)
        if (const int pos = m_value[size_t(slot)]; representsSameFilm(query, pos))
            return pos;

    if (!scanWholeCatalog)
        return std::nullopt;
    if (!m_fallback)
        m_fallback = std::make_unique<TitleFallbackScan>(m_table);
    for (int pos : m_fallback->candidatesFor(query.key.toString())) {
        // A marked slot was already tried above, and its other entries are passed over with it.
        if (m_stamp[size_t(m_slots[size_t(pos)])] == generation)
            continue;
        if (representsSameFilm(query, pos))
            return pos;
    }
    return std::nullopt;
}

// Gives nothing for an empty key or before finish. Though const, a lookup writes shared scratch
// members such as the query words, marks and found list, so two lookups on one index must not
// overlap.
std::optional<int> TitleMatchIndexCore::findMatch(const QString &key, const std::optional<QString> &year,
                                                  bool scanWholeCatalog) const
{
    if (key.isEmpty() || !m_table)
        return std::nullopt;
    const Query query(key, year, *m_table, m_queryWords);
    if (const auto exact = exactKeyMatch(query))
        return exact;
    return m_sharedIds ? findBySlots(query, scanWholeCatalog) : findAmongPossibleMatches(query, scanWholeCatalog);
}

// Looks at the one entry stored for the id; if both years are known and not close, the id alone
// does not suffice and nothing is returned.
std::optional<int> TitleMatchIndexCore::findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const
{
    const auto it = m_byTmdbId.constFind(tmdbId);
    if (it == m_byTmdbId.cend() || !titleMatchYearsCompatible(year4Value(year).value_or(0), m_years[size_t(*it)]))
        return std::nullopt;
    return *it;
}

}  // namespace titlematch

namespace {

// Decides, one film at a time, which films can answer some keys or TMDB ids: a film answers a
// key only by the same key, by containment or by a word share that needs more than 0.81 of each
// side's words (the lookup's representsSameFilm); the rest of the catalogue counts only by its
// years and by how many films hold the keys' significant words.
class MovieQueryFilter {
public:
    using Core = titlematch::TitleMatchIndexCore;

    // The id set is held by reference and the word map holds views into m_wanted, so the set must
    // outlive the filter and m_wanted must stay unchanged. Empty and repeated keys are dropped.
    MovieQueryFilter(const QStringList &keys, const QSet<qint64> &tmdbIds)
        : m_tmdbIds(tmdbIds)
    {
        for (const QString &key : keys)
            if (!key.isEmpty() && !m_wanted.contains(key))
                m_wanted.append(key);
        const size_t n = size_t(m_wanted.size());
        m_wordCount.assign(n, 0);
        m_candidates.assign(n, 0);
        m_shared.assign(n, 0);
        // -1 because film numbers start at 0, and film 0 would otherwise look already counted.
        m_sharedAt.assign(n, -1);
        m_candidateAt.assign(n, -1);
        for (qsizetype q = 0; q < m_wanted.size(); ++q) {
            TitleKeyTable::distinctWords(m_wanted[q], m_words);
            m_wordCount[size_t(q)] = qsizetype(m_words.size());
            for (QStringView w : m_words)
                m_uses[w].push_back({int(q), titlematch::_isSignificantToken(w)});
        }
    }

    void reserve(qsizetype films) { m_ids.reserve(size_t(films)); }

    // Counts the film towards the whole catalogue; true when it has a key and can be among the answers.
    bool visit(const Movie &movie)
    {
        const CatalogTitleMatchKey key = catalogMovieMatchKey(movie);
        if (key.key.isEmpty())
            return false;
        const qsizetype i = m_visited++;
        m_ids.push_back(movie.streamId);
        if (const int y = year4Value(key.year).value_or(0); y >= Core::kFirstYear && y < Core::kFirstYear + int(m_years.size()))
            m_years.set(size_t(y - Core::kFirstYear));
        // A wanted id is no reason to return yet: the word counts below must cover every film with
        // a key.
        bool keep = movie.tmdbId && m_tmdbIds.contains(*movie.tmdbId);
        TitleKeyTable::distinctWords(key.key, m_words);
        const qsizetype ew = qsizetype(m_words.size());
        m_touched.clear();
        for (QStringView w : m_words) {
            const auto it = m_uses.constFind(w);
            if (it == m_uses.cend())
                continue;
            for (const Use &use : *it) {
                const size_t q = size_t(use.query);
                // The film's number serves as a mark: a query's shared counter is reset when the
                // film first touches it, so queries without a common word need no work here.
                if (m_sharedAt[q] != i) {
                    m_sharedAt[q] = i;
                    m_shared[q] = 0;
                    m_touched.push_back(use.query);
                }
                ++m_shared[q];
                // A film with several significant words of the query counts once, as in
                // wordCandidatesExceed.
                if (use.significant && m_candidateAt[q] != i) {
                    m_candidateAt[q] = i;
                    ++m_candidates[q];
                }
            }
        }
        // Five shared words keep a film of 6 words for a query of 5, as 500 reaches both 405 and
        // 486; a film of 7 needs 567 and depends on the tests below. The bound is no higher than
        // the lookup's own share, so it loses no match.
        for (int q : m_touched)
            if (m_shared[size_t(q)] * 100 >= 81 * m_wordCount[size_t(q)] && m_shared[size_t(q)] * 100 >= 81 * ew)
                keep = true;
        for (qsizetype q = 0; !keep && q < m_wanted.size(); ++q)
            keep = m_wanted[q] == key.key || TitleFallbackScan::_contained(m_wanted[q], key.key);
        return keep;
    }

    // Ids held by several films rank by slot over the whole list: that lookup needs every film.
    bool sharedIds()
    {
        // Meaningful only after the last visit. Films without a key were not recorded, just as
        // they never enter the index.
        std::sort(m_ids.begin(), m_ids.end());
        return std::adjacent_find(m_ids.begin(), m_ids.end()) != m_ids.end();
    }

    void describeWholeCatalogue(Core &core) const
    {
        // Stored under the key text because wordCandidatesExceed looks them up that way; a key
        // that was not asked for has no count and is judged by the entries present.
        QHash<QString, qsizetype> counts;
        for (qsizetype q = 0; q < m_wanted.size(); ++q)
            counts.insert(m_wanted[q], m_candidates[size_t(q)]);
        core.setWholeCatalogYears(m_years);
        core.setWholeCatalogWordCandidates(std::move(counts));
    }

private:
    struct Use {
        int query;
        bool significant;
    };
    const QSet<qint64> &m_tmdbIds;
    QStringList m_wanted;
    QHash<QStringView, std::vector<Use>> m_uses;
    std::vector<qsizetype> m_wordCount;
    std::vector<qsizetype> m_candidates;
    std::vector<qsizetype> m_shared;
    std::vector<qsizetype> m_sharedAt;
    std::vector<qsizetype> m_candidateAt;
    std::vector<int> m_touched;
    std::vector<QStringView> m_words;
    std::vector<qint64> m_ids;
    Core::Years m_years;
    qsizetype m_visited{0};
};

}  // namespace

// Returns false and adds nothing for a film without a key; otherwise the core and m_recordOf grow
// together. The added date is read only when the year is missing, as addedContradicts ignores it
// otherwise.
bool CatalogMovieTitleMatchIndex::addEntry(const Movie &movie, int record)
{
    CatalogTitleMatchKey key = catalogMovieMatchKey(movie);
    if (key.key.isEmpty())
        return false;
    titlematch::MatchEntry entry{movie.streamId, std::move(key.key), year4Value(key.year), std::nullopt};
    if (!entry.year)
        entry.addedAt = catalogAddedAt(movie.added);
    m_core.add(std::move(entry), movie.tmdbId);
    m_recordOf.push_back(record);
    return true;
}

CatalogMovieTitleMatchIndex CatalogMovieTitleMatchIndex::fromMovies(const QList<Movie> &movies)
{
    CatalogMovieTitleMatchIndex index;
    index.m_records = movies;
    index.m_core.reserve(movies.size());
    for (qsizetype i = 0; i < movies.size(); ++i)
        index.addEntry(movies[i], int(i));
    index.m_core.finish();
    // With no film skipped, positions equal record numbers and the map is dropped. If the second
    // of three films has no key, it stays as 0, 2.
    if (qsizetype(index.m_recordOf.size()) == movies.size())
        index.m_recordOf = {};
    return index;
}

// Answers only the given keys and ids; another lookup may miss films the catalogue has. Kept films
// stay in catalogue order, so ties by position come out as in the full index.
CatalogMovieTitleMatchIndex CatalogMovieTitleMatchIndex::forQueries(const QList<Movie> &movies, const QStringList &keys,
                                                                     const QSet<qint64> &tmdbIds)
{
    MovieQueryFilter filter(keys, tmdbIds);
    filter.reserve(movies.size());
    std::vector<int> kept;
    for (qsizetype i = 0; i < movies.size(); ++i)
        if (filter.visit(movies[i]))
            kept.push_back(int(i));
    if (filter.sharedIds())
        return fromMovies(movies);

    CatalogMovieTitleMatchIndex index;
    index.m_records = movies;
    index.m_core.reserve(qsizetype(kept.size()));
    for (const int i : kept)
        index.addEntry(movies[i], i);
    index.m_core.finish();
    filter.describeWholeCatalogue(index.m_core);
    return index;
}

// Copies only the kept films while the source runs. With repeated ids the source runs a second
// time for the full list, so it must be able to deliver the same films again.
CatalogMovieTitleMatchIndex CatalogMovieTitleMatchIndex::forQueries(const MovieSource &source, const QStringList &keys,
                                                                     const QSet<qint64> &tmdbIds)
{
    MovieQueryFilter filter(keys, tmdbIds);
    QList<Movie> kept;
    source([&](const Movie &movie) {
        if (filter.visit(movie))
            kept.append(movie);
    });
    if (filter.sharedIds()) {
        QList<Movie> all;
        source([&all](const Movie &movie) { all.append(movie); });
        return fromMovies(all);
    }

    CatalogMovieTitleMatchIndex index;
    index.m_records = std::move(kept);
    index.m_core.reserve(index.m_records.size());
    for (qsizetype i = 0; i < index.m_records.size(); ++i)
        index.addEntry(index.m_records[i], int(i));
    index.m_core.finish();
    // every kept film has a key, so entries and records line up
    index.m_recordOf = {};
    filter.describeWholeCatalogue(index.m_core);
    return index;
}

std::optional<Movie> CatalogMovieTitleMatchIndex::findMatch(const QString &key, const std::optional<QString> &year,
                                                            bool scanWholeCatalog) const
{
    const auto pos = m_core.findMatch(key, year, scanWholeCatalog);
    return pos ? std::optional<Movie>(m_records[m_recordOf.empty() ? *pos : m_recordOf[size_t(*pos)]]) : std::nullopt;
}

std::optional<Movie> CatalogMovieTitleMatchIndex::findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const
{
    const auto pos = m_core.findByTmdbId(tmdbId, year);
    return pos ? std::optional<Movie>(m_records[m_recordOf.empty() ? *pos : m_recordOf[size_t(*pos)]]) : std::nullopt;
}

// Tries the TMDB id, then the title, then an original title with a different key; the first hit
// wins, and none of these steps uses the whole-catalogue fallback.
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

// Works like fromMovies, but passes no added date, so addedContradicts never refuses a series.
CatalogSeriesTitleMatchIndex CatalogSeriesTitleMatchIndex::fromSeries(const QList<Series> &series)
{
    CatalogSeriesTitleMatchIndex index;
    index.m_records = series;
    index.m_core.reserve(series.size());
    for (qsizetype i = 0; i < series.size(); ++i) {
        const Series &s = series[i];
        CatalogTitleMatchKey key = catalogSeriesMatchKey(s);
        if (key.key.isEmpty())
            continue;
        index.m_core.add(titlematch::MatchEntry{s.seriesId, std::move(key.key), year4Value(key.year), std::nullopt}, s.tmdbId);
        index.m_recordOf.push_back(int(i));
    }
    index.m_core.finish();
    if (qsizetype(index.m_recordOf.size()) == series.size())
        index.m_recordOf = {};
    return index;
}

std::optional<Series> CatalogSeriesTitleMatchIndex::findMatch(const QString &key, const std::optional<QString> &year,
                                                              bool scanWholeCatalog) const
{
    const auto pos = m_core.findMatch(key, year, scanWholeCatalog);
    return pos ? std::optional<Series>(m_records[m_recordOf.empty() ? *pos : m_recordOf[size_t(*pos)]]) : std::nullopt;
}

std::optional<Series> CatalogSeriesTitleMatchIndex::findByTmdbId(qint64 tmdbId, const std::optional<QString> &year) const
{
    const auto pos = m_core.findByTmdbId(tmdbId, year);
    return pos ? std::optional<Series>(m_records[m_recordOf.empty() ? *pos : m_recordOf[size_t(*pos)]]) : std::nullopt;
}

// When findByTmdbId drops an id hit because of its year, the name search still gets its turn. An
// empty name key finds nothing.
std::optional<Series> CatalogSeriesTitleMatchIndex::matchTmdbShow(const TmdbShow &show) const
{
    const QString key = normalizeForComparison(show.name);
    const std::optional<QString> year = titleMatchLeadingYear(show.firstAirDate);
    if (auto found = findByTmdbId(show.id, year))
        return found;
    return findMatch(key, year, false);
}

}  // namespace tavoro
