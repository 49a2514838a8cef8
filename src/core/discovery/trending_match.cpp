#include "trending_match.h"

#include "core/catalog/catalog_variant_score.h"
#include "core/catalog_store/catalog_file_readers.h"
#include "core/models/json_read.h"
#include "core/models/title_normalization.h"
#include "core/models/whole_number.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>

namespace tavoro {

namespace {

std::optional<qint64> exactWholeNumberOfJson(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    return exactWholeNumber(v.toDouble());
}

QJsonValue optText(const std::optional<QString> &v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

QJsonValue optId(const std::optional<qint64> &v)
{
    return v ? QJsonValue(double(*v)) : QJsonValue();
}

// "id" read as text and parsed; 0 when absent or not a number.
qint64 rowId(const QJsonObject &row)
{
    return jsonWholeNumber(row.value(QStringLiteral("id"))).value_or(0);
}

std::optional<QString> optionalText(const QJsonValue &v)
{
    const auto t = jsonText(v);
    if (!t || t->isEmpty() || t->compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return t;
}


// What the index needs of a catalogue movie: id, name, year (else release date), added date,
// TMDB id and the folded match key.
Movie lightMovie(const Movie &m)
{
    Movie l;
    l.streamId = m.streamId;
    l.name = m.name;
    l.year = m.year ? m.year : m.releaseDate;
    l.added = m.added;
    l.tmdbId = m.tmdbId;
    l.titleMatchKey = m.titleMatchKey;
    return l;
}

Series lightSeries(const Series &s)
{
    Series l;
    l.seriesId = s.seriesId;
    l.name = s.name;
    l.year = s.year;
    l.tmdbId = s.tmdbId;
    l.titleMatchKey = s.titleMatchKey;
    return l;
}

QList<Movie> moviesFromRows(const QJsonArray &rows)
{
    QList<Movie> movies;
    movies.reserve(rows.size());
    for (const QJsonValue &v : rows) {
        if (!v.isObject())
            continue;
        const QJsonObject row = v.toObject();
        const qint64 id = rowId(row);
        const QString name = jsonTextOr(row.value(QStringLiteral("name")));
        if (id <= 0 || name.isEmpty())
            continue;
        Movie movie = Movie::fromJson(QJsonObject{{"stream_id", double(id)},
                                                  {"name", name},
                                                  {"year", row.value(QStringLiteral("year"))},
                                                  {"added", row.value(QStringLiteral("added"))},
                                                  {"_match", row.value(QStringLiteral("_match"))},
                                                  {"tmdb_id", row.value(QStringLiteral("tmdb_id"))}});
        movies.append(lightMovie(movie));
    }
    return movies;
}

QList<Series> seriesFromRows(const QJsonArray &rows)
{
    QList<Series> series;
    series.reserve(rows.size());
    for (const QJsonValue &v : rows) {
        if (!v.isObject())
            continue;
        const QJsonObject row = v.toObject();
        const qint64 id = rowId(row);
        const QString name = jsonTextOr(row.value(QStringLiteral("name")));
        if (id <= 0 || name.isEmpty())
            continue;
        Series show = Series::fromJson(QJsonObject{{"series_id", double(id)},
                                                   {"name", name},
                                                   {"year", row.value(QStringLiteral("year"))},
                                                   {"_match", row.value(QStringLiteral("_match"))},
                                                   {"tmdb_id", row.value(QStringLiteral("tmdb_id"))}});
        series.append(lightSeries(show));
    }
    return series;
}

std::optional<QString> yearOfDate(const std::optional<QString> &date)
{
    if (!date || date->size() <= 3)
        return std::nullopt;
    return date->left(4);
}

QStringList textElements(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &e : v.toArray())
        if (e.isString())
            out.append(e.toString());
    return out;
}

bool passesLanguages(const Movie &hit, const QStringList &languages)
{
    return languages.isEmpty() || !catalogTitleIsForeignOnly(hit.name, languages);
}

template<typename RowsFn, typename MatchFn>
QJsonArray matchFromDisk(const TrendingDiskArgs &args, const char *what, const QString &idKey, RowsFn rowsFn, MatchFn matchFn)
{
    QElapsedTimer watch;
    watch.start();
    const auto rows = rowsFn(args.canonicalPath, args.scoringPath, args.hiddenCategoryIds);
    const qint64 readMs = watch.restart();
    const QJsonArray matches = matchFn(rows);
    const bool scoring = !args.scoringPath.isEmpty() && QFileInfo::exists(args.scoringPath);
    qDebug().noquote() << QStringLiteral("[CATALOG] trending %1 match: read=%2ms match=%3ms catalog=%4 source=%5")
                              .arg(QLatin1String(what))
                              .arg(readMs)
                              .arg(watch.elapsed())
                              .arg(rows.size())
                              .arg(scoring ? QStringLiteral("scoring") : QStringLiteral("canonical"));
    if (matches.isEmpty())
        return {};
    QSet<qint64> ids;
    for (const QJsonValue &m : matches)
        ids.insert(jsonWholeNumber(m.toObject().value(QStringLiteral("iptvId"))).value_or(0));
    const QHash<qint64, QJsonObject> records = readCatalogJsonlByIds(args.canonicalPath, idKey, ids);
    QJsonArray out;
    for (const QJsonValue &m : matches) {
        const QJsonObject match = m.toObject();
        const qint64 id = jsonWholeNumber(match.value(QStringLiteral("iptvId"))).value_or(0);
        const auto it = records.constFind(id);
        if (it == records.constEnd())
            continue; // the record vanished between matching and read-back
        out.append(QJsonObject{{"tmdbIndex", match.value(QStringLiteral("tmdbIndex"))}, {"iptv", *it}});
    }
    return out;
}

template<typename Pair, typename Tmdb, typename Record>
QList<Pair> pairResults(const QList<Tmdb> &trending, const QJsonArray &results)
{
    QList<Pair> out;
    for (const QJsonValue &v : results) {
        const QJsonObject row = v.toObject();
        const QJsonValue iptv = row.value(QStringLiteral("iptv"));
        const QJsonValue index = row.value(QStringLiteral("tmdbIndex"));
        if (!iptv.isObject() || !index.isDouble())
            continue;
        const auto i = exactWholeNumberOfJson(index);
        if (!i || *i < 0 || *i >= trending.size())
            continue;
        out.append(Pair{trending.at(*i), Record::fromJson(iptv.toObject())});
    }
    return out;
}

} // namespace

QString foldSequelNumbers(const QString &key)
{
    static const QHash<QString, QString> numbers{
        {"one", "1"},    {"two", "2"},    {"three", "3"},  {"four", "4"},    {"five", "5"},   {"six", "6"},
        {"seven", "7"},  {"eight", "8"},  {"nine", "9"},   {"ten", "10"},    {"un", "1"},     {"une", "1"},
        {"deux", "2"},   {"trois", "3"},  {"quatre", "4"}, {"cinq", "5"},    {"i", "1"},      {"ii", "2"},
        {"iii", "3"},    {"iv", "4"},     {"v", "5"},      {"vi", "6"},      {"vii", "7"},    {"viii", "8"},
        {"ix", "9"},     {"x", "10"},     {"xi", "11"},    {"xii", "12"},    {"first", "1"},  {"second", "2"},
        {"third", "3"},  {"premier", "1"}, {"premiere", "1"}, {"deuxieme", "2"}, {"troisieme", "3"}};
    static const QSet<QString> markers{"part", "partie", "chapter", "chapitre", "vol", "volume", "episode",
                                       "book", "livre", "act", "saison", "season"};
    // a Roman numeral ending a longer title is a sequel number too ("rocky ii")
    static const QSet<QString> trailingRomans{"ii", "iii", "iv", "vi", "vii", "viii", "ix", "xi", "xii"};
    // walk the words as views; a new text is made only when something folds
    QString out;
    qsizetype copied = 0;
    QStringView previous;
    qsizetype start = 0;
    while (start < key.size()) {
        qsizetype end = key.indexOf(QLatin1Char(' '), start);
        if (end < 0)
            end = key.size();
        const QStringView word = QStringView(key).mid(start, end - start);
        if (!previous.isEmpty() && !word.isEmpty()) {
            const auto number = numbers.constFind(word.toString());
            if (number != numbers.constEnd()) {
                const bool afterMarker = markers.contains(previous.toString());
                const bool trailingRoman = end == key.size() && trailingRomans.contains(word.toString());
                if (afterMarker || trailingRoman) {
                    out += QStringView(key).mid(copied, start - copied);
                    out += *number;
                    copied = end;
                }
            }
        }
        if (!word.isEmpty())
            previous = word;
        start = end + 1;
    }
    if (copied == 0)
        return key;
    out += QStringView(key).mid(copied);
    return out;
}

QStringList sequelKeyForms(const QString &key)
{
    QStringList forms{key};
    const QString digits = foldSequelNumbers(key);
    if (digits != key)
        forms.append(digits);
    // catalogues also write the number in Roman letters ("dune part ii")
    static const QHash<QString, QString> romans{{"2", "ii"}, {"3", "iii"}, {"4", "iv"}, {"5", "v"},   {"6", "vi"},
                                                {"7", "vii"}, {"8", "viii"}, {"9", "ix"}, {"10", "x"}, {"11", "xi"},
                                                {"12", "xii"}};
    static const QSet<QString> markers{"part", "partie", "chapter", "chapitre", "vol", "volume", "episode",
                                       "book", "livre", "act", "saison", "season"};
    QStringList words = digits.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool changed = false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const auto roman = romans.constFind(words[i]);
        if (roman != romans.constEnd() && (markers.contains(words[i - 1]) || i == words.size() - 1)) {
            words[i] = *roman;
            changed = true;
        }
    }
    if (changed && !forms.contains(words.join(QLatin1Char(' '))))
        forms.append(words.join(QLatin1Char(' ')));
    return forms;
}

QString trendingTitleKey(const QString &title)
{
    return foldSequelNumbers(normalizeForComparison(title));
}

QJsonObject movieCatalogRow(const Movie &movie)
{
    return {{"id", double(movie.streamId)},
            {"_match", movie.titleMatchKey ? movie.titleMatchKey->toJson() : QJsonValue()},
            {"name", movie.name},
            {"year", movie.year ? QJsonValue(*movie.year) : optText(movie.releaseDate)},
            {"added", optText(movie.added)},
            {"tmdb_id", optId(movie.tmdbId)}};
}

QJsonObject seriesCatalogRow(const Series &series)
{
    return {{"id", double(series.seriesId)},
            {"name", series.name},
            {"year", optText(series.year)},
            {"_match", series.titleMatchKey ? series.titleMatchKey->toJson() : QJsonValue()},
            {"tmdb_id", optId(series.tmdbId)}};
}

QJsonArray _movieCatalogPayload(const QList<Movie> &movies)
{
    QJsonArray rows;
    for (const Movie &m : movies)
        rows.append(movieCatalogRow(m));
    return rows;
}

QJsonArray _seriesCatalogPayload(const QList<Series> &series)
{
    QJsonArray rows;
    for (const Series &s : series)
        rows.append(seriesCatalogRow(s));
    return rows;
}

CatalogMovieTitleMatchIndex _movieIndexFromPayload(const QJsonArray &rows)
{
    return CatalogMovieTitleMatchIndex::fromMovies(moviesFromRows(rows));
}

CatalogSeriesTitleMatchIndex _showIndexFromPayload(const QJsonArray &rows)
{
    return CatalogSeriesTitleMatchIndex::fromSeries(seriesFromRows(rows));
}

QList<Movie> movieMatchRecordsFromDisk(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hiddenIds)
{
    QList<Movie> records;
    readCatalogScoringJsonlBatches(canonicalPath, scoringPath, [&](QList<QJsonObject> batch) {
        for (const QJsonObject &record : batch) {
            const Movie light = Movie::discoveryFields(record);
            if (light.categoryId && hiddenIds.contains(*light.categoryId))
                continue;
            if (light.streamId > 0 && !light.name.isEmpty())
                records.append(lightMovie(light));
        }
        return true;
    });
    return records;
}

QList<Series> seriesMatchRecordsFromDisk(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hiddenIds)
{
    QList<Series> records;
    readCatalogScoringJsonlBatches(canonicalPath, scoringPath, [&](QList<QJsonObject> batch) {
        for (const QJsonObject &record : batch) {
            const Series light = Series::discoveryFields(record);
            if (light.categoryId && hiddenIds.contains(*light.categoryId))
                continue;
            if (light.seriesId > 0 && !light.name.isEmpty())
                records.append(lightSeries(light));
        }
        return true;
    });
    return records;
}

CatalogMovieTitleMatchIndex movieMatchIndex(const QList<Movie> &movies)
{
    return CatalogMovieTitleMatchIndex::fromMovies(movies);
}

CatalogSeriesTitleMatchIndex seriesMatchIndex(const QList<Series> &series)
{
    return CatalogSeriesTitleMatchIndex::fromSeries(series);
}

CatalogMovieTitleMatchIndex _movieIndexFromDisk(const QString &scoringPath, const QString &canonicalPath,
                                                const QSet<QString> &hiddenIds)
{
    return CatalogMovieTitleMatchIndex::fromMovies(movieMatchRecordsFromDisk(canonicalPath, scoringPath, hiddenIds));
}

CatalogSeriesTitleMatchIndex _showIndexFromDisk(const QString &scoringPath, const QString &canonicalPath,
                                                const QSet<QString> &hiddenIds)
{
    return CatalogSeriesTitleMatchIndex::fromSeries(seriesMatchRecordsFromDisk(canonicalPath, scoringPath, hiddenIds));
}

QJsonArray _trendingMovieMatchPayload(const QList<TmdbMovie> &movies, const QHash<qint64, QStringList> &altTitles)
{
    QJsonArray rows;
    for (int i = 0; i < movies.size(); ++i) {
        const TmdbMovie &m = movies[i];
        rows.append(QJsonObject{{"index", i},
                                {"tmdbId", double(m.id)},
                                {"title", m.title},
                                {"original", optText(m.originalTitle)},
                                {"alt", QJsonArray::fromStringList(altTitles.value(m.id))},
                                {"year", optText(yearOfDate(m.releaseDate))}});
    }
    return rows;
}

QJsonArray _trendingShowMatchPayload(const QList<TmdbShow> &shows)
{
    QJsonArray rows;
    for (int i = 0; i < shows.size(); ++i) {
        const TmdbShow &s = shows[i];
        rows.append(QJsonObject{{"index", i},
                                {"tmdbId", double(s.id)},
                                {"name", s.name},
                                {"original", optText(s.originalName)},
                                {"year", optText(yearOfDate(s.firstAirDate))}});
    }
    return rows;
}

std::optional<Movie> _matchTrendingMovie(const CatalogMovieTitleMatchIndex &index, const QString &title,
                                         const std::optional<QString> &original, const std::optional<QString> &year,
                                         const QStringList &altTitles, const QStringList &languages,
                                         std::optional<qint64> tmdbId)
{
    std::optional<Movie> fallback;
    if (tmdbId && *tmdbId > 0) {
        if (auto hit = index.findByTmdbId(*tmdbId, year)) {
            if (passesLanguages(*hit, languages))
                return hit;
            fallback = std::move(hit);
        }
    }
    QStringList candidates{title};
    candidates.append(altTitles);
    candidates.append(original.value_or(QString()));
    QSet<QString> tried;
    for (const QString &candidate : candidates) {
        const QString base = normalizeForComparison(candidate);
        if (base.isEmpty())
            continue;
        for (const QString &key : sequelKeyForms(base)) {
            if (tried.contains(key))
                continue;
            tried.insert(key);
            auto hit = index.findMatch(key, year);
            if (!hit)
                continue;
            if (passesLanguages(*hit, languages))
                return hit;
            if (!fallback)
                fallback = std::move(hit);
        }
    }
    return fallback;
}

std::optional<Series> _matchTrendingShow(const CatalogSeriesTitleMatchIndex &index, const QString &name,
                                         const std::optional<QString> &original, const std::optional<QString> &year,
                                         std::optional<qint64> tmdbId)
{
    if (tmdbId && *tmdbId > 0)
        if (auto hit = index.findByTmdbId(*tmdbId, year))
            return hit;
    const QString key = normalizeForComparison(name);
    for (const QString &form : sequelKeyForms(key))
        if (auto hit = index.findMatch(form, year))
            return hit;
    const QString originalKey = normalizeForComparison(original.value_or(QString()));
    if (!originalKey.isEmpty() && originalKey != key)
        for (const QString &form : sequelKeyForms(originalKey))
            if (auto hit = index.findMatch(form, year))
                return hit;
    return std::nullopt;
}

std::optional<Movie> matchTmdbMovieToIndex(const CatalogMovieTitleMatchIndex &index, const TmdbMovie &movie)
{
    const std::optional<QString> year = yearOfDate(movie.releaseDate);
    if (movie.id > 0)
        if (auto hit = index.findByTmdbId(movie.id, year))
            return hit;
    const QString key = normalizeForComparison(movie.title);
    if (!key.isEmpty())
        for (const QString &form : sequelKeyForms(key))
            if (auto hit = index.findMatch(form, year, false))
                return hit;
    const QString original = normalizeForComparison(movie.originalTitle.value_or(QString()));
    if (!original.isEmpty() && original != key)
        for (const QString &form : sequelKeyForms(original))
            if (auto hit = index.findMatch(form, year, false))
                return hit;
    return std::nullopt;
}

std::optional<Series> matchTmdbShowToIndex(const CatalogSeriesTitleMatchIndex &index, const TmdbShow &show)
{
    const std::optional<QString> year = yearOfDate(show.firstAirDate);
    if (show.id > 0)
        if (auto hit = index.findByTmdbId(show.id, year))
            return hit;
    const QString key = normalizeForComparison(show.name);
    if (!key.isEmpty())
        for (const QString &form : sequelKeyForms(key))
            if (auto hit = index.findMatch(form, year, false))
                return hit;
    const QString original = normalizeForComparison(show.originalName.value_or(QString()));
    if (!original.isEmpty() && original != key)
        for (const QString &form : sequelKeyForms(original))
            if (auto hit = index.findMatch(form, year, false))
                return hit;
    return std::nullopt;
}

namespace {

struct PayloadRow {
    qint64 index{-1};
    QString title;
    std::optional<QString> original;
    std::optional<QString> year;
    std::optional<qint64> tmdbId;
    QStringList alt;
};

std::optional<PayloadRow> payloadRow(const QJsonValue &v, const char *titleKey)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    PayloadRow row;
    row.index = jsonWholeNumber(o.value(QStringLiteral("index"))).value_or(-1);
    if (row.index < 0)
        return std::nullopt;
    row.title = jsonTextOr(o.value(QLatin1String(titleKey)));
    row.original = optionalText(o.value(QStringLiteral("original")));
    row.year = optionalText(o.value(QStringLiteral("year")));
    row.tmdbId = jsonWholeNumber(o.value(QStringLiteral("tmdbId")));
    row.alt = textElements(o.value(QStringLiteral("alt")));
    return row;
}

} // namespace

QJsonArray matchTrendingMoviesWith(const CatalogMovieTitleMatchIndex &index, const QJsonArray &payload, const QStringList &languages)
{
    QJsonArray out;
    for (const QJsonValue &v : payload) {
        const auto row = payloadRow(v, "title");
        if (!row)
            continue;
        if (const auto hit = _matchTrendingMovie(index, row->title, row->original, row->year, row->alt, languages, row->tmdbId))
            out.append(QJsonObject{{"tmdbIndex", double(row->index)}, {"iptvId", double(hit->streamId)}});
    }
    return out;
}

QJsonArray matchTrendingShowsWith(const CatalogSeriesTitleMatchIndex &index, const QJsonArray &payload)
{
    QJsonArray out;
    for (const QJsonValue &v : payload) {
        const auto row = payloadRow(v, "name");
        if (!row)
            continue;
        if (const auto hit = _matchTrendingShow(index, row->title, row->original, row->year, row->tmdbId))
            out.append(QJsonObject{{"tmdbIndex", double(row->index)}, {"iptvId", double(hit->seriesId)}});
    }
    return out;
}

QJsonArray _matchTrendingMoviesInBackground(const QJsonObject &message)
{
    const QJsonValue catalog = message.value(QStringLiteral("catalog"));
    const QJsonValue tmdb = message.value(QStringLiteral("tmdb"));
    if (!catalog.isArray() || !tmdb.isArray())
        return {};
    return matchTrendingMoviesWith(_movieIndexFromPayload(catalog.toArray()), tmdb.toArray(),
                                   textElements(message.value(QStringLiteral("languages"))));
}

QJsonArray _matchTrendingShowsInBackground(const QJsonObject &message)
{
    const QJsonValue catalog = message.value(QStringLiteral("catalog"));
    const QJsonValue tmdb = message.value(QStringLiteral("tmdb"));
    if (!catalog.isArray() || !tmdb.isArray())
        return {};
    return matchTrendingShowsWith(_showIndexFromPayload(catalog.toArray()), tmdb.toArray());
}

QJsonArray _matchTrendingMoviesFromDisk(const TrendingDiskArgs &args)
{
    return matchFromDisk(args, "movies", QStringLiteral("stream_id"), &movieMatchRecordsFromDisk,
                         [&args](const QList<Movie> &records) {
                             return matchTrendingMoviesWith(CatalogMovieTitleMatchIndex::fromMovies(records), args.tmdbPayload,
                                                            args.languages);
                         });
}

QJsonArray _matchTrendingShowsFromDisk(const TrendingDiskArgs &args)
{
    return matchFromDisk(args, "shows", QStringLiteral("series_id"), &seriesMatchRecordsFromDisk,
                         [&args](const QList<Series> &records) {
                             return matchTrendingShowsWith(CatalogSeriesTitleMatchIndex::fromSeries(records), args.tmdbPayload);
                         });
}

QList<MatchedTrendingMovie> pairTrendingMovies(const QList<TmdbMovie> &trending, const QJsonArray &results)
{
    return pairResults<MatchedTrendingMovie, TmdbMovie, Movie>(trending, results);
}

QList<MatchedTrendingShow> pairTrendingShows(const QList<TmdbShow> &trending, const QJsonArray &results)
{
    return pairResults<MatchedTrendingShow, TmdbShow, Series>(trending, results);
}

bool _trendingMatchStillFresh(const std::optional<QString> &storedSignature, const QString &inputStamp, qint64 nowMs)
{
    if (!storedSignature || !storedSignature->startsWith(inputStamp + QLatin1Char('|')))
        return false;
    bool ok = false;
    const qint64 at = storedSignature->mid(inputStamp.size() + 1).toLongLong(&ok);
    if (!ok)
        return false;
    const qint64 elapsed = nowMs - at;
    return elapsed >= 0 && elapsed < trending::freshMs;
}

QJsonObject _matchedTrendingMovieToCacheJson(const MatchedTrendingMovie &pair)
{
    const TmdbMovie &m = pair.tmdb;
    QJsonArray genres;
    for (qint64 g : m.genreIds)
        genres.append(double(g));
    const QJsonObject tmdb{{"id", double(m.id)},
                           {"title", m.title},
                           {"original_title", optText(m.originalTitle)},
                           {"overview", m.overview},
                           {"poster_path", optText(m.posterPath)},
                           {"backdrop_path", optText(m.backdropPath)},
                           {"vote_average", m.voteAverage},
                           {"release_date", optText(m.releaseDate)},
                           {"genre_ids", genres}};
    return {{"tmdb", tmdb}, {"iptv", pair.iptv.toJson()}};
}

std::optional<MatchedTrendingMovie> _matchedTrendingMovieFromCacheJson(const QJsonObject &json)
{
    const QJsonValue tmdb = json.value(QStringLiteral("tmdb"));
    const QJsonValue iptv = json.value(QStringLiteral("iptv"));
    if (!tmdb.isObject() || !iptv.isObject())
        return std::nullopt;
    const auto movie = TmdbMovie::fromJson(tmdb.toObject());
    if (!movie || movie->id <= 0 || movie->title.trimmed().isEmpty())
        return std::nullopt;
    const Movie record = Movie::fromJson(iptv.toObject());
    if (record.streamId <= 0)
        return std::nullopt;
    return MatchedTrendingMovie{*movie, record};
}

QJsonObject _matchedTrendingShowToCacheJson(const MatchedTrendingShow &pair)
{
    const TmdbShow &s = pair.tmdb;
    QJsonArray genres;
    for (qint64 g : s.genreIds)
        genres.append(double(g));
    const QJsonObject tmdb{{"id", double(s.id)},
                           {"name", s.name},
                           {"original_name", optText(s.originalName)},
                           {"overview", s.overview},
                           {"poster_path", optText(s.posterPath)},
                           {"backdrop_path", optText(s.backdropPath)},
                           {"vote_average", s.voteAverage},
                           {"first_air_date", optText(s.firstAirDate)},
                           {"genre_ids", genres}};
    return {{"tmdb", tmdb}, {"iptv", pair.iptv.toJson()}};
}

std::optional<MatchedTrendingShow> _matchedTrendingShowFromCacheJson(const QJsonObject &json)
{
    const QJsonValue tmdb = json.value(QStringLiteral("tmdb"));
    const QJsonValue iptv = json.value(QStringLiteral("iptv"));
    if (!tmdb.isObject() || !iptv.isObject())
        return std::nullopt;
    const auto show = TmdbShow::fromJson(tmdb.toObject());
    if (!show || show->id <= 0 || show->name.trimmed().isEmpty())
        return std::nullopt;
    const Series record = Series::fromJson(iptv.toObject());
    if (record.seriesId <= 0)
        return std::nullopt;
    return MatchedTrendingShow{*show, record};
}

} // namespace tavoro
