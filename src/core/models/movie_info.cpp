/*
 * Builds a movie's detail record from a provider's JSON object, trying alternative keys for fields
 * that providers name differently. The text fields share one cleaning step, so each ends up either
 * absent or holding trimmed, non-empty text; the rating is read as a number instead.
 */
#include "movie_info.h"

#include "json_read.h"
#include "text_utils.h"

#include <QJsonArray>

namespace tavoro {

namespace {

std::optional<QString> movieInfoClean(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString t = textutil::trimmedString(*text);
    // The word null sent as text counts as absent in any letter case, so " NULL " gives nothing
    // after trimming.
    if (t.isEmpty() || t.compare(u"null", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return t;
}

// The first of the keys with a usable text: panels fill some alternatives and leave others "".
std::optional<QString> movieInfoCleanKey(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (auto text = movieInfoClean(jsonText(json.value(QLatin1String(key)))))
            return text;
    return std::nullopt;
}

}  // namespace

MovieInfo MovieInfo::fromJson(const QJsonObject &json)
{
    MovieInfo info;
    const QJsonValue backdrop = json.value(QLatin1String("backdrop_path"));
    // A list gives only its first entry, even if that one is unusable and a later one is not; an
    // empty list leaves the backdrop absent.
    if (backdrop.isArray()) {
        const QJsonArray a = backdrop.toArray();
        if (!a.isEmpty())
            info.backdrop = movieInfoClean(jsonText(a.at(0)));
    } else {
        info.backdrop = movieInfoClean(jsonText(backdrop));
    }
    info.rating = jsonDecimal(jsonFirstPresent(json, {"rating", "vote_average", "rating_5based"}));
    info.image = movieInfoCleanKey(json, {"movie_image", "cover_big", "stream_icon"});
    info.plot = movieInfoCleanKey(json, {"plot", "description"});
    info.cast = movieInfoCleanKey(json, {"cast", "actors"});
    info.director = movieInfoCleanKey(json, {"director"});
    info.genre = movieInfoCleanKey(json, {"genre"});
    info.releaseDate = movieInfoCleanKey(json, {"releasedate", "releaseDate", "release_date"});
    info.year = movieInfoCleanKey(json, {"year"});
    info.duration = movieInfoCleanKey(json, {"duration"});
    return info;
}

}  // namespace tavoro
