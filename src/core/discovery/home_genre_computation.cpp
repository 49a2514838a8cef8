/*
 * Turns watch history into votes for genre families, and the strongest families into rails of
 * title ids returned as JSON. For each kind, history entries are matched to catalogue titles,
 * their family counts become score rows, the rows a rotated pool, and the pool's families are
 * filled from popularity ranks and the index's score order. Movies and series are worked out apart
 * and meet only in the result. Within one kind the set of ids already placed passes from rail to
 * rail, so the order in which the pool is walked matters.
 */
#include "home_genre_computation.h"

#include "core/models/preferred_language_ranking.h"
#include "core/models/same_film_rule.h"
#include "core/models/title_normalization.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace tavoro {

namespace {

const QString kMovie = QStringLiteral("movie");
const QString kSeries = QStringLiteral("series");

// The show's name is taken to end at the first dash with white space on both sides: "Dark -
// S01E02" gives "Dark", while "Spider-Man" stays whole. A name that starts with such a dash leaves
// no head, so the whole name is used.
QString seriesTitleKeyFromHistory(const QString &name)
{
    static const QRegularExpression dash(QStringLiteral("\\s+-\\s+"));
    const QRegularExpressionMatch m = dash.match(name);
    QString head = m.hasMatch() ? name.left(m.capturedStart()).trimmed() : name.trimmed();
    if (head.isEmpty())
        head = name;
    return homeGenreHistoryTitleKey(head);
}

// A repeated watch() lists the id once but counts the families again, so the callers decide
// whether repeats count: movie scoring stops them, series scoring lets one through per distinct
// entry. The list keeps the order of first matches, which the set would lose.
struct Affinity {
    QHash<QString, int> counts;
    QList<qint64> watchedOrder;
    QSet<qint64> watched;

    void watch(const HomeGenreIndexedTitle &title)
    {
        if (!watched.contains(title.id)) {
            watched.insert(title.id);
            watchedOrder.append(title.id);
        }
        for (const QString &family : title.families)
            counts[family] += 1;
    }
};

Affinity scoreMovieGenres(const QList<HomeGenreHistoryItem> &history, const HomeGenreCatalogIndex &movies)
{
    Affinity affinity;
    for (const HomeGenreHistoryItem &h : history) {
        if (h.type != kMovie || h.id < 1 || h.progress < 0)
            continue;
        std::optional<qsizetype> at = movies.byId(h.id);
        if (!at)
            at = movies.byHistoryTitleKey(homeGenreHistoryTitleKey(h.name));
        // The test uses the catalogue id, not the history id, as two entries can lead to one
        // title: entry 5 found by id and entry 900 found by name may both give title 5, which then
        // votes once.
        if (!at || affinity.watched.contains(movies.idAt(*at)))
            continue;
        affinity.watch(movies.at(*at));
    }
    return affinity;
}

// Every distinct watched episode entry of a show counts again for the show's families.
Affinity scoreSeriesGenres(const QList<HomeGenreHistoryItem> &history, const HomeGenreCatalogIndex &series)
{
    Affinity affinity;
    QSet<QString> counted;
    for (const HomeGenreHistoryItem &h : history) {
        if (h.type != kSeries || h.id < 1 || h.progress < 0)
            continue;
        std::optional<qsizetype> at;
        // A series id the catalogue lacks does not end the search: the entry's own id is tried
        // next, then the name before the dash.
        if (h.seriesId >= 1)
            at = series.byId(h.seriesId);
        if (!at)
            at = series.byId(h.id);
        if (!at)
            at = series.byHistoryTitleKey(seriesTitleKeyFromHistory(h.name));
        if (!at)
            continue;
        const HomeGenreIndexedTitle &show = series.at(*at);
        // Entries 31, 32 and 31 again of show 7 give 7:31, 7:32 and 7:31, so its families get two
        // votes. The colon keeps 1 and 23 apart from 12 and 3.
        const QString pair = QString::number(show.id) + QLatin1Char(':') + QString::number(h.id);
        if (counted.contains(pair))
            continue;
        counted.insert(pair);
        affinity.watch(show);
    }
    return affinity;
}

// Family -> (catalogue id -> rank).
using FamilyRanks = QHash<QString, QHash<qint64, int>>;

// Unwatched titles whose match title is a title key of a popular entry within a year of it
// take the entry's rank in its family (the best one when several match).
FamilyRanks popularityRanksByFamily(const HomeGenreCatalogIndex &index,
                                    const QHash<QString, QList<HomeGenrePopularityEntry>> &popularity,
                                    const QSet<qint64> &watched)
{
    FamilyRanks ranks;
    for (auto it = popularity.cbegin(); it != popularity.cend(); ++it) {
        for (const HomeGenrePopularityEntry &entry : it.value()) {
            const std::optional<int> entryYear = year4Value(entry.year);
            for (const QString &key : entry.titleKeys) {
                for (const qsizetype at : index.byMatchTitle(key)) {
                    const qint64 id = index.idAt(at);
                    // Watched titles get no rank, so a family's rank map and the watched set never
                    // share an id. A watched title can still reach the rail through its score.
                    if (watched.contains(id))
                        continue;
                    const std::optional<int> titleYear = index.matchYearOf(at);
                    // A missing year on either side does not rule the match out. With both known,
                    // an entry of 2020 takes a title of 2019 but not one of 2018.
                    if (titleYear && entryYear && std::abs(*titleYear - *entryYear) > 1)
                        continue;
                    // The family is that of the popularity list, so a title may be ranked in a
                    // family it is not itself listed under.
                    QHash<qint64, int> &family = ranks[it.key()];
                    const auto known = family.constFind(id);
                    if (known == family.cend() || entry.rank < *known)
                        family.insert(id, entry.rank);
                }
            }
        }
    }
    return ranks;
}

// sortedIds must hold the ranked titles in rank order and then the others by score, as
// sortedCandidateIds gives them, because this walk keeps that order. The period turns the ranked
// part alone. The chosen ids join used, so the kind's next rail is made with them known.
QList<qint64> rowIds(const QList<qint64> &sortedIds, const QHash<qint64, int> &familyRanks, QSet<qint64> &used,
                     int periodIndex)
{
    QList<qint64> ranked;
    QSet<int> rankValues;
    QList<qint64> unranked;
    for (const qint64 id : sortedIds) {
        const auto rank = familyRanks.constFind(id);
        if (rank != familyRanks.cend()) {
            // of several entries matching one popular title only the first in sort order stays
            if (!rankValues.contains(*rank)) {
                // With ids 40 and 41 both at rank 2, 40 stays and 41 is left out altogether
                // instead of falling back among the unranked.
                rankValues.insert(*rank);
                ranked.append(id);
            }
        } else if (unranked.size() < homegenre::railSize) {
            unranked.append(id);
        }
    }
    const QList<qint64> ids = spreadDiscoveryGenreRailIds(_rotateRowWindow(ranked, periodIndex) + unranked, used);
    for (const qint64 id : ids)
        used.insert(id);
    return ids;
}

struct Candidate {
    qint64 id;
    int rank;
    int boost;
    double score;
};

// The merge in sortedCandidateIds needs this to be the same order as the index's familyByScore.
// The id settles equal scores, so the result does not depend on the order in which a hash is
// walked.
bool byScoreThenId(const Candidate &a, const Candidate &b)
{
    if (a.score != b.score)
        return a.score > b.score;
    return a.id < b.id;
}

// A family's candidates are its own titles and the titles TMDB ranks in it, one per id.
qsizetype candidateCount(const HomeGenreCatalogIndex &index, const QString &family, const QHash<qint64, int> &familyRanks)
{
    // With 4 ids in the family and 3 ranked titles, one of them already a member, the count is 4 +
    // 2 = 6. Without the membership test that title would count twice.
    qsizetype count = index.familySize(family);
    for (auto it = familyRanks.cbegin(); it != familyRanks.cend(); ++it)
        if (!index.familyMember(family, it.key()))
            ++count;
    return count;
}

// The ranked candidates in rank order (ties: better language tags, score, id), then the first
// unranked ones by score: the unwatched in the index's order merged with the watched, scored
// with their penalty.
QList<qint64> sortedCandidateIds(const HomeGenreCatalogIndex &index, const QString &family,
                                 const QHash<qint64, int> &familyRanks, const QSet<qint64> &watched)
{
    QList<Candidate> ranked;
    for (auto it = familyRanks.cbegin(); it != familyRanks.cend(); ++it) {
        // The lookup finds a title as long as the ranks were made from this same index.
        // familyMember would not do here, since a ranked title need not belong to the family.
        const qsizetype at = *index.firstWithId(it.key());
        const int boost = vodCatalogLanguageBoostFromTags(index.language(), normalizeVodTitle(index.nameAt(at)).tags);
        ranked.append(Candidate{it.key(), it.value(), boost, index.scoreAt(at, watched.contains(it.key()))});
    }
    // A title at rank 0 stands ahead of one at rank 1 however they score. Among titles that share
    // a rank, boost, score and id decide which one rowIds keeps.
    std::sort(ranked.begin(), ranked.end(), [](const Candidate &a, const Candidate &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.boost != b.boost)
            return a.boost > b.boost;
        return byScoreThenId(a, b);
    });
    QList<Candidate> watchedOnes;
    // The index's family order rests on unwatched scores and is shared between profiles, so
    // watched members are scored apart and merged in, and the shared list stays as it is.
    for (const qint64 id : watched)
        if (!familyRanks.contains(id))
            if (const std::optional<qsizetype> at = index.familyMember(family, id))
                watchedOnes.append(Candidate{id, 0, 0, index.scoreAt(*at, true)});
    std::sort(watchedOnes.begin(), watchedOnes.end(), byScoreThenId);

    QList<qint64> ids;
    for (const Candidate &c : ranked)
        ids.append(c.id);
    const std::shared_ptr<const QList<qsizetype>> members = index.familyByScore(family);
    qsizetype member = 0;
    qsizetype seen = 0;
    int unranked = 0;
    while (unranked < homegenre::railSize) {
        std::optional<Candidate> next;
        while (member < members->size()) {
            const qsizetype at = members->at(member);
            const qint64 id = index.idAt(at);
            if (!familyRanks.contains(id) && !watched.contains(id)) {
                // member stays on this title until it is taken, so if a watched title wins the
                // turn the same one is offered again.
                next = Candidate{id, 0, 0, index.scoreAt(at, false)};
                break;
            }
            ++member;
        }
        // With unwatched scores 9 and 6 and a watched score of 7 the order is 9, 7, 6. On equal
        // scores the lower id goes first, and once the unwatched run out the watched ones fill the
        // places left.
        const bool takeWatched = seen < watchedOnes.size() && (!next || byScoreThenId(watchedOnes.at(seen), *next));
        if (takeWatched) {
            ids.append(watchedOnes.at(seen++).id);
        } else if (next) {
            ids.append(next->id);
            ++member;
        } else {
            break;
        }
        ++unranked;
    }
    return ids;
}

// Families are tried in pool order, and only the finished rails are put in editorial order.
// Sorting the pool first would change which families are chosen and the order in which used fills.
QJsonArray recommendationRows(const HomeGenreCatalogIndex &index, const QJsonArray &pool, const QSet<qint64> &watched,
                              const QHash<QString, QList<HomeGenrePopularityEntry>> &popularity, int periodIndex)
{
    const DiscoveryContentKind kind = index.kind();
    const FamilyRanks ranks = popularityRanksByFamily(index, popularity, watched);
    QSet<qint64> used;
    QJsonArray rails;
    for (const QJsonValue &poolRow : pool) {
        const QJsonObject row = poolRow.toObject();
        const QString family = row.value(QStringLiteral("familyKey")).toString();
        if (family.isEmpty())
            continue;
        const QHash<qint64, int> familyRanks = ranks.value(family);
        // A family that is too small uses up no rail slot, so the next one in the pool gets its
        // chance. Counting first spares the scoring and sorting of a family that would be dropped.
        if (candidateCount(index, family, familyRanks) < homegenre::minRailTitles)
            continue;
        QJsonArray ids;
        for (const qint64 id : rowIds(sortedCandidateIds(index, family, familyRanks, watched), familyRanks, used, periodIndex))
            ids.append(id);
        rails.append(QJsonObject{{QStringLiteral("kind"), kind == DiscoveryContentKind::series ? kSeries : kMovie},
                                 {QStringLiteral("familyKey"), family},
                                 {QStringLiteral("score"), homeGenreRowScore(row.value(QStringLiteral("score"))).value_or(0)},
                                 {QStringLiteral("ids"), ids}});
        if (rails.size() >= homegenre::railsPerKind)
            break;
    }
    QList<QJsonValue> sorted(rails.cbegin(), rails.cend());
    std::stable_sort(sorted.begin(), sorted.end(), [kind](const QJsonValue &a, const QJsonValue &b) {
        const QString ka = a.toObject().value(QStringLiteral("familyKey")).toString();
        const QString kb = b.toObject().value(QStringLiteral("familyKey")).toString();
        const int ra = discoveryGenreEditorialRank(ka, kind);
        const int rb = discoveryGenreEditorialRank(kb, kind);
        return ra != rb ? ra < rb : ka < kb;
    });
    QJsonArray out;
    for (const QJsonValue &v : sorted)
        out.append(v);
    return out;
}

QJsonArray idsJson(const QList<qint64> &ids)
{
    QJsonArray out;
    for (const qint64 id : ids)
        out.append(id);
    return out;
}

} // namespace

// The score rows go out whole, while the pools made from them serve the rails alone. The watched
// lists hold catalogue ids in order of first match, which can differ from the ids in the history.
QJsonObject homeGenreComputation(const HomeGenreCatalogIndex &movies, const HomeGenreCatalogIndex &series,
                                 const HomeGenreProfileInput &profile)
{
    const Affinity movieAffinity = scoreMovieGenres(profile.history, movies);
    const Affinity seriesAffinity = scoreSeriesGenres(profile.history, series);
    const QJsonArray movieScores = _sortedGenreScoreRows(movieAffinity.counts, DiscoveryContentKind::movie);
    const QJsonArray seriesScores = _sortedGenreScoreRows(seriesAffinity.counts, DiscoveryContentKind::series);
    const QJsonArray moviePool = _rotatedGenreFamilyPool(movieScores, DiscoveryContentKind::movie, profile.periodIndex);
    const QJsonArray seriesPool = _rotatedGenreFamilyPool(seriesScores, DiscoveryContentKind::series, profile.periodIndex);

    QJsonArray rows =
        recommendationRows(movies, moviePool, movieAffinity.watched, profile.moviePopularity, profile.periodIndex);
    for (const QJsonValue &row :
         recommendationRows(series, seriesPool, seriesAffinity.watched, profile.seriesPopularity, profile.periodIndex))
        rows.append(row);
    return QJsonObject{{QStringLiteral("movieScores"), movieScores},
                       {QStringLiteral("seriesScores"), seriesScores},
                       {QStringLiteral("watchedMovieIds"), idsJson(movieAffinity.watchedOrder)},
                       {QStringLiteral("watchedSeriesIds"), idsJson(seriesAffinity.watchedOrder)},
                       {QStringLiteral("rows"), rows}};
}

QJsonObject homeGenreComputation(const HomeGenreComputationInput &input)
{
    const HomeGenreCatalogIndex movies(input.movies, input.movieCategories, DiscoveryContentKind::movie, input.language);
    const HomeGenreCatalogIndex series(input.series, input.seriesCategories, DiscoveryContentKind::series, input.language);
    return homeGenreComputation(movies, series,
                                HomeGenreProfileInput{input.history, input.moviePopularity, input.seriesPopularity,
                                                      input.periodIndex});
}

QJsonObject homeGenreComputationInBackground(const QJsonObject &input)
{
    HomeGenreComputationInput in;
    // Without the key the language keeps the struct's default of en-US; a key holding null gives
    // an empty text instead.
    if (input.contains(QStringLiteral("lang")))
        in.language = homeGenreValueText(input.value(QStringLiteral("lang")));
    in.movies = _moviePayloadItemsFromRaw(input.value(QStringLiteral("movies")));
    in.series = _seriesPayloadItemsFromRaw(input.value(QStringLiteral("series")));
    in.movieCategories = _stringMapFromRaw(input.value(QStringLiteral("movieCategories")));
    in.seriesCategories = _stringMapFromRaw(input.value(QStringLiteral("seriesCategories")));
    in.history = _historyPayloadItemsFromRaw(input.value(QStringLiteral("history")));
    in.moviePopularity = _genrePopularityEntriesFromRaw(input.value(QStringLiteral("moviePopularity")));
    in.seriesPopularity = _genrePopularityEntriesFromRaw(input.value(QStringLiteral("seriesPopularity")));
    in.periodIndex = int(_readIntValue(input.value(QStringLiteral("periodIndex"))));
    return homeGenreComputation(in);
}

} // namespace tavoro
