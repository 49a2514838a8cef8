/*
 * Converts movie and show records between TMDB's JSON and two structs through one shared field
 * set. Reading goes from fromJson through readTmdbTitle, which takes the three key names that
 * differ, into the shared set and then into the struct; toJson runs the same way back through
 * writeTmdbTitle. toJsonText adds a fixed key order on top of toJson. Poster and backdrop
 * addresses are put together on request from the stored path and the current image base.
 */
#include "tmdb_title.h"

#include "json_read.h"
#include "json_write.h"
#include "text_utils.h"
#include "tmdb_image_host.h"
#include "whole_number.h"

#include <QJsonArray>


namespace tavoro {

namespace {

// Common part of both records; field names differ only for title, original title and date.
struct TmdbTitleFields {
    // Member order is part of the contract: toJson fills this by position, and posterPath and
    // backdropPath share a type, so a swap would compile unnoticed.
    qint64 id{0};
    QString title;
    std::optional<QString> originalTitle;
    QString overview;
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    double voteAverage{0};
    qint64 voteCount{0};
    std::optional<QString> date;
    QList<qint64> genreIds;
};

// Missing and null count as 0 and succeed; a value of another kind, even the text "7.5", fails,
// and readTmdbTitle then rejects the record.
bool tmdbNumber(const QJsonValue &v, double *out)
{
    if (v.isUndefined() || v.isNull()) {
        *out = 0;
        return true;
    }
    if (!v.isDouble())
        return false;
    *out = v.toDouble();
    return true;
}


std::optional<TmdbTitleFields> readTmdbTitle(const QJsonObject &json, const char *titleKey,
                                             const char *originalKey, const char *dateKey)
{
    TmdbTitleFields f;
    double id = 0;
    double average = 0;
    double count = 0;
    if (!tmdbNumber(json.value(QLatin1String("id")), &id)
        || !tmdbNumber(json.value(QLatin1String("vote_average")), &average)
        || !tmdbNumber(json.value(QLatin1String("vote_count")), &count))
        return std::nullopt;
    // Fractions are cut off and a number outside the integer range becomes 0, so a strange id or
    // count does not reject the record.
    f.id = truncatedWholeNumber(id).value_or(0);
    f.voteAverage = average;
    f.voteCount = truncatedWholeNumber(count).value_or(0);
    const QJsonValue genres = json.value(QLatin1String("genre_ids"));
    if (!genres.isUndefined() && !genres.isNull()) {
        if (!genres.isArray())
            return std::nullopt;
        for (const QJsonValue &g : genres.toArray()) {
            // A genre of the wrong kind rejects the whole record, while one that is merely out of
            // range is left out below: [18, 1e300] gives [18], [18, "x"] gives no record.
            if (!g.isDouble())
                return std::nullopt;
            // a genre id that fits no integer names no genre
            if (const auto genre = truncatedWholeNumber(g.toDouble()))
                f.genreIds.append(*genre);
        }
    }
    f.title = jsonTextOr(json.value(QLatin1String(titleKey)));
    if (const auto original = jsonText(json.value(QLatin1String(originalKey)))) {
        // A blank original title counts as absent; otherwise it is stored trimmed, unlike the
        // title, which is not trimmed here.
        const QString t = textutil::trimmedString(*original);
        if (!t.isEmpty())
            f.originalTitle = t;
    }
    f.overview = jsonTextOr(json.value(QLatin1String("overview")));
    f.posterPath = jsonText(json.value(QLatin1String("poster_path")));
    f.backdropPath = jsonText(json.value(QLatin1String("backdrop_path")));
    f.date = jsonText(json.value(QLatin1String(dateKey)));
    return f;
}

QJsonObject writeTmdbTitle(const TmdbTitleFields &f, const char *titleKey, const char *originalKey,
                           const char *dateKey)
{
    QJsonArray genres;
    for (const qint64 g : f.genreIds)
        genres.append(g);
    // Absent optional texts still get their key, and QJsonObject keeps keys sorted by name rather
    // than in this order, which is why toJsonText passes tmdbTitleKeyOrder along.
    return QJsonObject{
        {QStringLiteral("id"), f.id},
        {QLatin1String(titleKey), f.title},
        {QLatin1String(originalKey), optionalToJson(f.originalTitle)},
        {QStringLiteral("overview"), f.overview},
        {QStringLiteral("poster_path"), optionalToJson(f.posterPath)},
        {QStringLiteral("backdrop_path"), optionalToJson(f.backdropPath)},
        {QStringLiteral("vote_average"), f.voteAverage},
        {QStringLiteral("vote_count"), f.voteCount},
        {QLatin1String(dateKey), optionalToJson(f.date)},
        {QStringLiteral("genre_ids"), genres},
    };
}

// Has to list the same ten keys writeTmdbTitle writes; a field added there needs its place here
// too.
QStringList tmdbTitleKeyOrder(const char *titleKey, const char *originalKey, const char *dateKey)
{
    return {QStringLiteral("id"),          QLatin1String(titleKey),       QLatin1String(originalKey),
            QStringLiteral("overview"),    QStringLiteral("poster_path"), QStringLiteral("backdrop_path"),
            QStringLiteral("vote_average"), QStringLiteral("vote_count"), QLatin1String(dateKey),
            QStringLiteral("genre_ids")};
}

std::optional<QString> tmdbW500Url(const std::optional<QString> &path)
{
    if (!path)
        return std::nullopt;
    // The base has its trailing slash removed, so the path has to bring its own: "/abc.jpg" ends
    // as "/t/p/w500/abc.jpg". Reading the base on each call lets a changed setting take effect at
    // once.
    return tmdbImageBaseUrl() + QStringLiteral("/t/p/w500") + *path;
}

}  // namespace

std::optional<TmdbMovie> TmdbMovie::fromJson(const QJsonObject &json)
{
    const auto f = readTmdbTitle(json, "title", "original_title", "release_date");
    if (!f)
        return std::nullopt;
    return TmdbMovie{f->id,          f->title,       f->originalTitle, f->overview,
                     f->posterPath,  f->backdropPath, f->voteAverage,  f->voteCount,
                     f->date,        f->genreIds};
}

QJsonObject TmdbMovie::toJson() const
{
    return writeTmdbTitle({id, title, originalTitle, overview, posterPath, backdropPath, voteAverage, voteCount,
                           releaseDate, genreIds},
                          "title", "original_title", "release_date");
}

QByteArray TmdbMovie::toJsonText() const
{
    // Built once on first call; the key names have to match those in toJson.
    static const QStringList keys = tmdbTitleKeyOrder("title", "original_title", "release_date");
    return writeJsonOrdered(toJson(), keys);
}

std::optional<QString> TmdbMovie::posterUrl() const { return tmdbW500Url(posterPath); }
std::optional<QString> TmdbMovie::backdropUrl() const { return tmdbW500Url(backdropPath); }

std::optional<TmdbShow> TmdbShow::fromJson(const QJsonObject &json)
{
    const auto f = readTmdbTitle(json, "name", "original_name", "first_air_date");
    if (!f)
        return std::nullopt;
    return TmdbShow{f->id,         f->title,        f->originalTitle, f->overview,
                    f->posterPath, f->backdropPath, f->voteAverage,   f->voteCount,
                    f->date,       f->genreIds};
}

QJsonObject TmdbShow::toJson() const
{
    // Show names travel in the shared title fields: name as title, firstAirDate as date.
    return writeTmdbTitle({id, name, originalName, overview, posterPath, backdropPath, voteAverage, voteCount,
                           firstAirDate, genreIds},
                          "name", "original_name", "first_air_date");
}

QByteArray TmdbShow::toJsonText() const
{
    static const QStringList keys = tmdbTitleKeyOrder("name", "original_name", "first_air_date");
    return writeJsonOrdered(toJson(), keys);
}

std::optional<QString> TmdbShow::posterUrl() const { return tmdbW500Url(posterPath); }
std::optional<QString> TmdbShow::backdropUrl() const { return tmdbW500Url(backdropPath); }

}  // namespace tavoro
