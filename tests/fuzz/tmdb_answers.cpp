// TMDB answers beyond single records: season episodes, translations, genre lists, result lists,
// and the video entries the trailer choice reads.

#include "core/tmdb/tmdb_service.h"
#include "core/tmdb/trailer_scoring.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

// The episode reader gets the raw bytes whether or not they are JSON. The readers after it need an
// object, so an array or broken text ends the run early with 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    const SeasonEpisodeMedia season = _seasonEpisodesFromJson(body);
    // An absent overview passes; one that is present but empty aborts.
    for (const EpisodeTmdbMedia &episode : season)
        fuzz::check(!episode.overview || !episode.overview->isEmpty(), "an overview is never empty");
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return 0;
    const QJsonObject answer = doc.object();
    // A language code such as "DE" would abort here, since it differs from its lower-case form.
    for (const MovieTranslationInfo &t : _translationsFrom(answer, QStringLiteral("title")))
        fuzz::check(!t.title.isEmpty() && !t.iso6391.isEmpty() && t.iso6391 == t.iso6391.toLower(), "translations are complete");
    _translationsFrom(answer, QStringLiteral("name"));
    _genresFrom(answer);
    tmdbMoviesFrom(answer);
    tmdbShowsFrom(answer);
    // Entries that are no objects are dropped, and a missing "results" leaves the list empty, so
    // the trailer choice meets that case too.
    QList<QJsonObject> videos;
    for (const QJsonValue &v : answer.value(QStringLiteral("results")).toArray())
        if (v.isObject())
            videos.append(v.toObject());
    if (const auto key = pickTmdbYoutubeTrailerKey(videos, QStringLiteral("de-DE")))
        fuzz::check(isValidYoutubeVideoId(*key), "the chosen key is a video id");
    return 0;
}
