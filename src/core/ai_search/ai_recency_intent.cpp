/*
 * Turns a prompt into a year, wanted kinds, a genre key and folded words, then turns that into
 * suggestions from TMDB's discover lists. readRecencyIntent does the first half without any
 * network access, and its result is passed by value into AiRecentCompletion::releases. There a
 * film part and a series part run side by side, each finding its genre id before it sends its
 * discover query. They share one cache of genre names, used when the built-in table has no id for
 * the prompt's genre. A failed part is reported as an empty optional, which is kept apart from an
 * empty list.
 */
#include "ai_recency_intent.h"

#include "core/discovery/discovery_genre_families.h"
#include "core/models/letter_folding.h"
#include "core/tmdb/tmdb_cells.h"

#include <QDebug>
#include <QRegularExpression>

#include <array>

namespace tavoro {

namespace {

// Phrases of several words are searched as substrings of the lower-cased prompt, because the word
// list below holds single words. Nothing is folded before the search, so accented and plain
// spellings are both listed.
constexpr std::array<const char *, 9> kRecentPhrases{"cette annee", "cette année", "en ce moment", "du moment", "this year",
                                                     "right now",   "este ano",    "este año",     "ahora mismo"};
// Compared with whole lower-cased words, accents included, so a new entry must be lower case and
// needs each spelling and inflection that should count.
const QSet<QString> &recentWords()
{
    static const QSet<QString> words{
        QStringLiteral("recent"),     QStringLiteral("recents"),     QStringLiteral("recente"),   QStringLiteral("recentes"),
        QStringLiteral("récent"),     QStringLiteral("récents"),     QStringLiteral("récente"),   QStringLiteral("récentes"),
        QStringLiteral("nouveau"),    QStringLiteral("nouveaux"),    QStringLiteral("nouvelle"),  QStringLiteral("nouvelles"),
        QStringLiteral("nouveaute"),  QStringLiteral("nouveautes"),  QStringLiteral("nouveauté"), QStringLiteral("nouveautés"),
        QStringLiteral("dernier"),    QStringLiteral("derniers"),    QStringLiteral("derniere"),  QStringLiteral("dernieres"),
        QStringLiteral("dernière"),   QStringLiteral("dernières"),   QStringLiteral("sortie"),    QStringLiteral("sorties"),
        QStringLiteral("actuellement"), QStringLiteral("maintenant"), QStringLiteral("new"),      QStringLiteral("newest"),
        QStringLiteral("latest"),     QStringLiteral("recently"),    QStringLiteral("reciente"),  QStringLiteral("recientes"),
        QStringLiteral("nuevo"),      QStringLiteral("nuevos"),      QStringLiteral("nueva"),     QStringLiteral("nuevas"),
        QStringLiteral("novedad"),    QStringLiteral("novedades"),   QStringLiteral("ultimo"),    QStringLiteral("ultimos"),
        QStringLiteral("ultima"),     QStringLiteral("ultimas"),     QStringLiteral("último"),    QStringLiteral("últimos"),
        QStringLiteral("última"),     QStringLiteral("últimas"),     QStringLiteral("estreno"),   QStringLiteral("estrenos"),
        QStringLiteral("ahora")};
    return words;
}
const QSet<QString> &movieWords()
{
    static const QSet<QString> words{QStringLiteral("film"),     QStringLiteral("films"),     QStringLiteral("movie"),
                                     QStringLiteral("movies"),   QStringLiteral("cinema"),    QStringLiteral("cinéma"),
                                     QStringLiteral("pelicula"), QStringLiteral("peliculas"), QStringLiteral("película"),
                                     QStringLiteral("películas")};
    return words;
}
const QSet<QString> &seriesWords()
{
    static const QSet<QString> words{QStringLiteral("serie"),  QStringLiteral("series"),   QStringLiteral("série"),
                                     QStringLiteral("séries"), QStringLiteral("saison"),   QStringLiteral("saisons"),
                                     QStringLiteral("show"),   QStringLiteral("shows"),    QStringLiteral("temporada"),
                                     QStringLiteral("temporadas")};
    return words;
}

// TMDB numbers film and series genres apart, so one family key carries two ids: "action" is 28 for
// films and 10759 for series. Two keys may share an id, as "fantasy" and "science_fiction" do with
// 10765 for series.
struct GenreIds {
    const char *key;
    int movie; // 0: none
    int series;
};
constexpr std::array<GenreIds, 19> kGenreIds{{{"action", 28, 10759},
                                              {"animation", 16, 16},
                                              {"comedy", 35, 35},
                                              {"crime", 80, 80},
                                              {"documentary", 99, 99},
                                              {"drama", 18, 18},
                                              {"family", 10751, 10751},
                                              {"fantasy", 14, 10765},
                                              {"history", 36, 0},
                                              {"horror", 27, 0},
                                              {"music", 10402, 0},
                                              {"mystery", 9648, 9648},
                                              {"reality", 0, 10764},
                                              {"romance", 10749, 0},
                                              {"science_fiction", 878, 10765},
                                              {"talk", 0, 10767},
                                              {"thriller", 53, 0},
                                              {"war", 10752, 10768},
                                              {"western", 37, 37}}};

// A 0 in the table comes back as no id, the same as an unknown key. "horror" gives 27 for films
// but nothing for series, and genreFor then tries the names in TMDB's own list.
std::optional<int> genreId(const std::optional<QString> &key, bool movies)
{
    if (!key)
        return std::nullopt;
    for (const GenreIds &row : kGenreIds) {
        if (*key == QLatin1String(row.key)) {
            const int id = movies ? row.movie : row.series;
            return id ? std::optional<int>(id) : std::nullopt;
        }
    }
    return std::nullopt;
}

bool anyWordIn(const QStringList &words, const QSet<QString> &list)
{
    for (const QString &w : words)
        if (list.contains(w))
            return true;
    return false;
}

// Picks the latest year in the prompt that lies within one year of currentYear. With currentYear
// 2025, "2019 2024 2026" gives 2026, while "films de 1994" gives nothing and leaves the decision
// to the recent words. The word boundaries keep digits inside a longer number, such as 120255,
// from being read as a year.
std::optional<int> explicitYear(const QString &lower, int currentYear)
{
    static const QRegularExpression year(QStringLiteral("\\b(19|20)\\d{2}\\b"));
    std::optional<int> best;
    for (auto it = year.globalMatch(lower); it.hasNext();) {
        const int n = it.next().captured(0).toInt();
        if (n >= currentYear - 1 && n <= currentYear + 1 && (!best || n > *best))
            best = n;
    }
    return best;
}

bool saysRecent(const QString &lower, const QStringList &words)
{
    for (const char *phrase : kRecentPhrases)
        if (lower.contains(QString::fromUtf8(phrase)))
            return true;
    return anyWordIn(words, recentWords());
}

// The prompt is tried as written first; the second try joins the words with inflections removed,
// so "comédies policières" is asked again as "comédie policier". A prompt without letters or
// digits has no words to join and ends with no key.
std::optional<QString> genreFamilyKeyOf(const QString &prompt, const QStringList &lowerWords)
{
    if (auto key = discoveryGenreFamilyKey(prompt))
        return key;
    QStringList folded;
    for (const QString &w : lowerWords)
        folded.append(airecency::foldInflection(w));
    const QString joined = folded.join(QLatin1Char(' '));
    if (joined.isEmpty())
        return std::nullopt;
    return discoveryGenreFamilyKey(joined);
}

// Takes the part before the first dash: "2025-03-14" gives 2025. A missing or empty date fails the
// number conversion and gives none, which lets the callers use their fallback year.
std::optional<int> yearOfDate(const std::optional<QString> &date)
{
    const QString head = date.value_or(QString()).section(QLatin1Char('-'), 0, 0);
    bool ok = false;
    const int year = head.toInt(&ok);
    return ok ? std::optional<int>(year) : std::nullopt;
}

using Genres = AiRecentCompletion::Genres;

// The built-in table answers without a request; TMDB's genre names are the second choice. Each
// list is fetched when first needed and then kept in the shared cache. Lookups that overlap before
// it is filled may each fetch it, and the later result replaces the earlier one.
QCoro::Task<std::optional<int>> genreFor(std::shared_ptr<const TmdbService> tmdb, std::shared_ptr<Genres> genres, AiPromptRecency recency,
                                         bool movies)
{
    if (auto id = genreId(recency.genreFamilyKey, movies))
        co_return id;
    if (recency.words.isEmpty())
        co_return std::nullopt;
    // Films and series have separate slots, so the two parts running side by side do not write to
    // the same one.
    std::optional<QMap<int, QString>> &list = movies ? genres->movies : genres->shows;
    if (!list) {
        // a failed fetch keeps nothing, so the next lookup asks again
        QMap<int, QString> fetched = movies ? co_await tmdb->movieGenres() : co_await tmdb->showGenres();
        (movies ? genres->movies : genres->shows) = std::move(fetched);
    }
    co_return airecency::matchGenreName(*(movies ? genres->movies : genres->shows), recency.words);
}

// The genre id is awaited first because the discover query carries it; when none is found the
// query goes out with the year alone. That year also serves as the fallback for releases without a
// readable date.
QCoro::Task<QList<AiSuggestion>> moviesOf(std::shared_ptr<const TmdbService> tmdb, std::shared_ptr<Genres> genres, AiPromptRecency recency)
{
    TmdbDiscoverQuery query;
    query.year = recency.year;
    query.genreId = co_await genreFor(tmdb, genres, recency, true);
    const QList<TmdbMovie> found = co_await tmdb->discoverMovies(query);
    QList<AiSuggestion> out;
    for (const TmdbMovie &m : found)
        if (auto s = airecency::movieSuggestion(m, recency.year))
            out.append(*s);
    co_return out;
}

// Same steps as moviesOf, but with the series genre ids, which differ from the film ids for
// several families.
QCoro::Task<QList<AiSuggestion>> seriesOf(std::shared_ptr<const TmdbService> tmdb, std::shared_ptr<Genres> genres, AiPromptRecency recency)
{
    TmdbDiscoverQuery query;
    query.year = recency.year;
    query.genreId = co_await genreFor(tmdb, genres, recency, false);
    const QList<TmdbShow> found = co_await tmdb->discoverShows(query);
    QList<AiSuggestion> out;
    for (const TmdbShow &s : found)
        if (auto suggestion = airecency::showSuggestion(s, recency.year))
            out.append(*suggestion);
    co_return out;
}

// The part's suggestions, or none when any of its TMDB requests failed.
QCoro::Task<std::optional<QList<AiSuggestion>>> settled(bool wanted, QCoro::Task<QList<AiSuggestion>> (*part)(std::shared_ptr<const TmdbService>, std::shared_ptr<Genres>, AiPromptRecency),
                                                        std::shared_ptr<const TmdbService> tmdb, std::shared_ptr<Genres> genres,
                                                        AiPromptRecency recency)
{
    // An unwanted part counts as a success with nothing in it. Returning no value here would look
    // like a failure to releases, which would then drop the other part's suggestions too.
    if (!wanted)
        co_return QList<AiSuggestion>();
    try {
        // Awaiting inside the try brings a failure of the genre fetch or the discover query here,
        // so that it ends as a log line and an empty optional instead of reaching the search.
        co_return co_await part(std::move(tmdb), std::move(genres), std::move(recency));
    } catch (const std::exception &e) {
        qInfo().noquote() << "[AI] recent releases unavailable:" << e.what();
    } catch (...) {
        qInfo().noquote() << "[AI] recent releases unavailable";
    }
    co_return std::nullopt;
}

} // namespace

namespace airecency {

// Combining marks count as part of a word, so an accent stored as a separate character does not
// split it. Everything else separates: "l'été 2025" gives "l", "été" and "2025".
QStringList words(const QString &text)
{
    QStringList out;
    QString current;
    for (QChar c : text) {
        if (c.isLetterOrNumber() || c.isMark()) {
            current.append(c);
        } else if (!current.isEmpty()) {
            out.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        out.append(current);
    return out;
}

// The feminine ending is replaced first: "policières" loses "ières" and gains "ier", giving
// "policier". Then one final s is removed from words longer than three characters, so "comedies"
// becomes "comedie" while "bus" is left alone.
QString foldInflection(const QString &word)
{
    QString w = word;
    for (const char *ending : {"ières", "ière", "ieres", "iere"}) {
        const QString e = QString::fromUtf8(ending);
        if (w.endsWith(e)) {
            w = w.left(w.size() - e.size()) + QStringLiteral("ier");
            break;
        }
    }
    if (w.size() > 3 && w.endsWith(QLatin1Char('s')))
        w.chop(1);
    return w;
}

// Either title stands in for the other when one is blank after trimming, so a returned suggestion
// has both filled in. A release with neither cannot be looked up and is skipped.
std::optional<AiSuggestion> movieSuggestion(const TmdbMovie &movie, int fallbackYear)
{
    const QString title = movie.title.trimmed();
    const QString native = movie.originalTitle.value_or(QString()).trimmed();
    if (title.isEmpty() && native.isEmpty())
        return std::nullopt;
    AiSuggestion s;
    s.kind = AiSuggestionKind::movie;
    s.title = title.isEmpty() ? native : title;
    s.originalTitle = native.isEmpty() ? title : native;
    s.year = yearOfDate(movie.releaseDate).value_or(fallbackYear);
    return s;
}

// The show's name is used for both titles here, so a show with a blank name gives no suggestion.
std::optional<AiSuggestion> showSuggestion(const TmdbShow &show, int fallbackYear)
{
    const QString name = show.name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    AiSuggestion s;
    s.kind = AiSuggestionKind::series;
    s.title = name;
    s.originalTitle = name;
    s.year = yearOfDate(show.firstAirDate).value_or(fallbackYear);
    return s;
}

// The map is walked by rising genre id, so the lowest matching id wins. The words must already be
// folded with foldedTitleKey, as readRecencyIntent does, since the genre's name words are folded
// that way before the comparison. One word is enough: "fiction" matches a genre named "Science
// Fiction". The length is measured after folding, so "War" cannot match.
std::optional<int> matchGenreName(const QMap<int, QString> &genres, const QSet<QString> &words)
{
    for (auto it = genres.begin(); it != genres.end(); ++it) {
        for (const QString &nameWord : it.value().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString key = foldedTitleKey(nameWord.toLower());
            if (key.size() > 3 && words.contains(key))
                return it.key();
        }
    }
    return std::nullopt;
}

} // namespace airecency

std::optional<int> tmdbMovieGenreId(const std::optional<QString> &genreFamilyKey)
{
    return genreId(genreFamilyKey, true);
}

std::optional<int> tmdbSeriesGenreId(const std::optional<QString> &genreFamilyKey)
{
    return genreId(genreFamilyKey, false);
}

// A year written in the prompt wins over the recent words: with currentYear 2025, "latest movies
// 2024" gives 2024, while "latest movies" gives 2025.
std::optional<AiPromptRecency> readRecencyIntent(const QString &prompt, int currentYear)
{
    const QString lower = prompt.toLower();
    const QStringList words = airecency::words(lower);
    std::optional<int> year = explicitYear(lower, currentYear);
    if (!year && saysRecent(lower, words))
        year = currentYear;
    if (!year)
        return std::nullopt;
    AiPromptRecency r;
    r.year = *year;
    const bool series = anyWordIn(words, seriesWords());
    const bool movies = anyWordIn(words, movieWords());
    // Naming one kind leaves out the other; naming both or neither asks for both. For "latest
    // films", movies is true and series false, so only wantsMovies is set.
    r.wantsMovies = movies || !series;
    r.wantsSeries = series || !movies;
    r.genreFamilyKey = genreFamilyKeyOf(prompt, words);
    for (const QString &w : words) {
        // Folded with the same function as the genre names, otherwise matchGenreName would miss
        // words that differ in form only. Words that fold to nothing are left out.
        const QString key = foldedTitleKey(w);
        if (!key.isEmpty())
            r.words.insert(key);
    }
    return r;
}

// The service may be null; releases then gives an empty list.
AiRecentCompletion::AiRecentCompletion(std::shared_ptr<const TmdbService> tmdb) : m_tmdb(std::move(tmdb)) {}

QCoro::Task<QList<AiSuggestion>> AiRecentCompletion::releases(AiPromptRecency recency)
{
    // copies: the lookup may outlive this object when the TMDB service is replaced
    std::shared_ptr<const TmdbService> tmdb = m_tmdb;
    std::shared_ptr<Genres> genres = m_genres;
    if (!tmdb)
        co_return QList<AiSuggestion>();
    // both parts run at once
    QCoro::Task<std::optional<QList<AiSuggestion>>> movies = settled(recency.wantsMovies, &moviesOf, tmdb, genres, recency);
    // QCoro tasks start when they are created, so the series part is already under way before the
    // film part is awaited. The order of the awaits therefore doesn't make one wait for the other
    // to begin.
    QCoro::Task<std::optional<QList<AiSuggestion>>> series = settled(recency.wantsSeries, &seriesOf, tmdb, genres, recency);
    const std::optional<QList<AiSuggestion>> m = co_await std::move(movies);
    const std::optional<QList<AiSuggestion>> s = co_await std::move(series);
    // Both parts have ended by now. If one failed, the other's results are dropped as well, so the
    // caller gets the full set or nothing.
    if (!m || !s)
        co_return QList<AiSuggestion>();
    co_return *m + *s;
}

// The genre cache belongs to the object built here, so one built for another service starts with
// empty lists.
std::shared_ptr<AiRecentCompletion> buildAiRecentCompletion(fw::Ref &ref)
{
    return std::make_shared<AiRecentCompletion>(ref.watch(tmdbServiceProvider));
}

} // namespace tavoro
