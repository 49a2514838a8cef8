/*
 * Turns the provider's detail answer for one series into a SeriesInfo and flattens its seasons
 * into one episode order. Episodes may arrive keyed by season or as a plain list, and both forms
 * end in the same sorted season list. The flat functions build on that order, and a position from
 * indexOfEpisodeInOrderedFlat refers to the list passed to it.
 */
#include "series_info.h"

#include "json_read.h"
#include "movie.h"
#include "text_utils.h"

#include <algorithm>

namespace tavoro {

SeriesInfo SeriesInfo::fromJson(const QJsonObject &answer, qint64 seriesId)
{
    SeriesInfo info;
    const QJsonObject block = asJsonMap(answer.value(QLatin1String("info")));
    QJsonValue idValue = block.value(QLatin1String("series_id"));
    // The id is looked for in the info block, then beside it. An id that is present in the block
    // but unreadable skips the second place and falls back to seriesId.
    if (idValue.isUndefined() || idValue.isNull())
        idValue = answer.value(QLatin1String("series_id"));
    info.series.seriesId = jsonWholeNumber(idValue).value_or(seriesId);
    info.series.name = jsonTextOr(block.value(QLatin1String("name")));
    info.series.cover = jsonText(block.value(QLatin1String("cover")));
    info.series.plot = jsonText(block.value(QLatin1String("plot")));
    info.series.cast = jsonText(block.value(QLatin1String("cast")));
    info.series.director = jsonText(block.value(QLatin1String("director")));
    info.series.genre = jsonText(block.value(QLatin1String("genre")));
    info.series.releaseDate = jsonText(block.value(QLatin1String("releaseDate")));
    info.series.rating = jsonText(block.value(QLatin1String("rating")));
    info.series.backdrop = readProviderBackdropList(block.value(QLatin1String("backdrop_path")));

    info.series.categoryId = jsonText(block.value(QLatin1String("category_id")));
    info.series.lastModified = jsonText(block.value(QLatin1String("last_modified")));

    // Keyed episodes name their season by key; in a list of lists the position only stands in
    // for episodes that do not carry their own season.
    const QJsonValue episodes = answer.value(QLatin1String("episodes"));
    const bool positional = episodes.isArray();
    // Finds or adds a season. The reference points into info.seasons, and a later append may move
    // the elements, so it must not be kept across another call. The keyed pointer below is good
    // for its inner loop because that branch makes no further call.
    auto seasonNumbered = [&info](qint64 number) -> Season & {
        for (Season &s : info.seasons)
            if (s.number == number)
                return s;
        info.seasons.append(Season{number, {}});
        return info.seasons.last();
    };
    for (const auto &[key, value] : asJsonKeyedEntries(episodes)) {
        qint64 number = 0;
        // A key that is not a number puts its episodes in season 0.
        if (!textutil::parseDecimalInt(key, &number))
            number = 0;
        // keys that read as one number ("1" and "01", "0" and none) are one season
        Season *keyed = positional ? nullptr : &seasonNumbered(number);
        // Any other kind of value gives no elements; in the keyed form its season exists all the
        // same.
        QJsonArray elements;
        if (value.isArray() || value.isObject())
            elements = asJsonList(value);
        for (const QJsonValue &e : elements) {
            if (!e.isObject())
                continue;
            Episode episode = Episode::fromJson(e.toObject());
            // In list form the episode's own season wins: one marked 3 goes to season 3 even when
            // its entry's number is 1.
            if (positional)
                seasonNumbered(episode.season.value_or(number)).episodes.append(std::move(episode));
            else
                keyed->episodes.append(std::move(episode));
        }
        // Keeps an empty season, as the keyed form does.
        if (positional && elements.isEmpty())
            seasonNumbered(number);
    }
    // Seasons were added in the order they turned up. Sorting by number puts 10 after 2, which key
    // text would not.
    std::stable_sort(info.seasons.begin(), info.seasons.end(),
                     [](const Season &a, const Season &b) { return a.number < b.number; });
    return info;
}

QList<EpisodeWithSeason> orderedEpisodesWithSeasonFlat(const SeriesInfo &info)
{
    QList<EpisodeWithSeason> out;
    for (const Season &season : info.seasons) {
        // Sorts a copy, since info is the caller's and stays as it was.
        QList<Episode> episodes = season.episodes;
        std::stable_sort(episodes.begin(), episodes.end(), [](const Episode &a, const Episode &b) {
            if (a.episodeNum != b.episodeNum)
                return a.episodeNum < b.episodeNum;
            // Text order, so among equal episode numbers id "10" comes before "9".
            return QStringView(a.id).compare(QStringView(b.id)) < 0;
        });
        for (const Episode &e : episodes)
            out.append({e, season.number});
    }
    return out;
}

QList<Episode> orderedEpisodesFlat(const SeriesInfo &info)
{
    QList<Episode> out;
    for (const EpisodeWithSeason &e : orderedEpisodesWithSeasonFlat(info))
        out.append(e.episode);
    return out;
}

// Compares ids with episodeIdsMatch and not whole episodes; gives the first match, or -1.
qsizetype indexOfEpisodeInOrderedFlat(const QList<Episode> &episodes, const Episode &episode)
{
    for (qsizetype i = 0; i < episodes.size(); ++i)
        if (episodeIdsMatch(episodes[i].id, episode.id))
            return i;
    return -1;
}

}  // namespace tavoro
