/*
 * Builds a series' playback queue from catalogue details, keeps the playing position in it, and
 * derives the next-up choice and the player address from plain values. Entries are built in one
 * pass, each mixing provider fields, numbers read from the title and whatever episode details the
 * reader returns. The notifier holds the queue as one optional state value: starting replaces it
 * whole, while later moves publish a copy with only the position changed. The position stays
 * inside the list because starting clamps it and the later moves accept only positions that exist.
 */
#include "series_playback_queue.h"

#include "core/models/episode.h"
#include "core/models/series_info.h"
#include "core/models/title_normalization.h"
#include "shared/router/app_routes.h"

#include <QUrlQuery>

namespace tavoro {

namespace {
// Blanks around the text and an upper-case scheme pass; a relative path or an empty text does not.
bool isWebAddress(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t.startsWith(QLatin1String("http://")) || t.startsWith(QLatin1String("https://"));
}
} // namespace

SeriesEpisodeQueueEntry SeriesEpisodeQueueEntry::forCatalogEpisode(int listedSeason, const Episode &episode,
                                                                   const EpisodeMediaReader &media,
                                                                   std::optional<qint64> loadedMatchId, const QString &seriesName,
                                                                   std::optional<qint64> tmdbSeriesId)
{
    const IptvEpisodeTitleParts parts = parseIptvEpisodeTitleParts(episode.title, seriesName);
    // The title's numbers count only as a pair. Season 0 is accepted, episode 0 is not; if either
    // fails, both are taken from the catalogue fields first.
    const bool parsed = parts.season.value_or(-1) >= 0 && parts.episode.value_or(0) >= 1;

    SeriesEpisodeQueueEntry entry;
    entry.episodeId = episode.id.trimmed();
    const QString ext = episode.containerExtension.value_or(QString()).trimmed();
    entry.containerExtension = ext.isEmpty() ? QStringLiteral("mp4") : ext;
    entry.seasonNumber = listedSeason;
    // Can differ from the listed season: an episode listed under 1 whose title parses as season 2,
    // episode 5 keeps seasonNumber 1 but gets season 2, and its details are looked up with 2.
    entry.season = parsed ? *parts.season : int(episode.season.value_or(listedSeason));
    entry.episodeNumber = parsed ? *parts.episode : int(episode.episodeNum);
    // A title with an episode but no season fails the pair test, yet its number still replaces a
    // catalogue number below 1: 7 in the title and 0 in the catalogue gives 7.
    if (entry.episodeNumber < 1 && parts.episode.value_or(0) > 0)
        entry.episodeNumber = *parts.episode;
    entry.title = (parts.title.trimmed().isEmpty() ? episode.title : parts.title).trimmed();
    if (meaningfulSynopsis(episode.plot))
        entry.synopsis = episode.plot->trimmed();

    if (tmdbSeriesId && *tmdbSeriesId >= 1)
        entry.tmdbSeriesId = tmdbSeriesId;
    else if (loadedMatchId && *loadedMatchId >= 1)
        entry.tmdbSeriesId = loadedMatchId;
    std::optional<EpisodeMediaLookup> details;
    // Needs the season, number and series id settled above. Without an id, or with an empty
    // reader, no lookup happens and only the provider's image can supply the still.
    if (entry.tmdbSeriesId && media)
        details = media(entry.episodeNumber, entry.season, *entry.tmdbSeriesId);
    if (details && details->stillUrl && !details->stillUrl->trimmed().isEmpty())
        entry.stillUrl = details->stillUrl->trimmed();
    else if (episode.image && isWebAddress(*episode.image))
        entry.stillUrl = episode.image->trimmed();
    return entry;
}

QList<SeriesEpisodeQueueEntry> seriesQueueEntries(const SeriesInfo &info, const EpisodeMediaReader &media,
                                                  std::optional<qint64> loadedMatchId, std::optional<qint64> tmdbSeriesId)
{
    QList<SeriesEpisodeQueueEntry> entries;
    for (const EpisodeWithSeason &e : orderedEpisodesWithSeasonFlat(info))
        entries.append(SeriesEpisodeQueueEntry::forCatalogEpisode(int(e.season), e.episode, media, loadedMatchId, info.series.name,
                                                                  tmdbSeriesId));
    return entries;
}

int seriesQueueIndexOf(const QList<SeriesEpisodeQueueEntry> &entries, const QString &episodeId)
{
    const QString id = episodeId.trimmed();
    for (int i = 0; i < entries.size(); ++i)
        if (episodeIdsMatch(entries[i].episodeId, id))
            return i;
    return -1;
}

void SeriesPlaybackQueueNotifier::startQueue(QList<SeriesEpisodeQueueEntry> entries, std::optional<QString> posterUrl,
                                             qint64 seriesId, QString seriesName, int startIndex)
{
    if (entries.isEmpty()) {
        setState(std::nullopt);
        return;
    }
    // The early return above matters here: with no entries the upper bound would be -1, below the
    // lower one, which std::clamp does not allow. With 10 entries, 12 becomes 9 and -1 becomes 0.
    const int index = std::clamp(startIndex, 0, int(entries.size()) - 1);
    setState(SeriesPlaybackQueueState{seriesId, std::move(seriesName), std::move(posterUrl), std::move(entries), index});
}

// Moves only a queue that belongs to this series. An unknown id changes nothing, and an id already
// at the current index publishes no new state.
void SeriesPlaybackQueueNotifier::syncIndexToStreamId(qint64 seriesId, const QString &episodeId)
{
    const auto &current = state();
    if (!current || current->seriesId != seriesId)
        return;
    const QString id = episodeId.trimmed();
    for (int i = 0; i < current->entries.size(); ++i) {
        if (episodeIdsMatch(current->entries[i].episodeId, id)) {
            if (i != current->currentIndex)
                setState(current->copyWith(i));
            return;
        }
    }
}

// Ignores an index outside the list instead of clamping it as startQueue does.
void SeriesPlaybackQueueNotifier::setCurrentIndex(int index)
{
    const auto &current = state();
    if (current && index >= 0 && index < current->entries.size())
        setState(current->copyWith(index));
}

QString nextUpKindText(NextUpKind kind)
{
    switch (kind) {
    case NextUpKind::autoNext:
        return QStringLiteral("NextUpKind.autoNext");
    case NextUpKind::seasonEndNext:
        return QStringLiteral("NextUpKind.seasonEndNext");
    case NextUpKind::seasonEndFinal:
        break;
    }
    return QStringLiteral("NextUpKind.seasonEndFinal");
}

// Compares only the seasons of neighbouring entries. For seasons 1, 1, 2: index 0 gives autoNext
// to 1, index 1 gives seasonEndNext to 2, and index 2 gives seasonEndFinal with -1. An empty list
// or a negative index also ends as final.
NextUpDecision resolveNextUp(const QList<int> &seasonNumbers, int index)
{
    if (index < 0 || index >= seasonNumbers.size() - 1)
        return {NextUpKind::seasonEndFinal, -1};
    const int next = index + 1;
    return {seasonNumbers[next] == seasonNumbers[index] ? NextUpKind::autoNext : NextUpKind::seasonEndNext, next};
}

QString buildSeriesPlayerLocation(const QString &episodeTitle, const QString &ext, const std::optional<QString> &posterUrl,
                                  qint64 resumeMs, qint64 seriesId, const QString &seriesName, const QString &episodeId)
{
    const QString name = seriesName.trimmed().isEmpty() ? QStringLiteral("Series") : seriesName.trimmed();
    QUrlQuery query;
    // Values are encoded before they enter the query, so an ampersand or equals sign in a title
    // cannot split it: "A & B" travels as "A%20%26%20B".
    auto add = [&](const QString &key, const QString &value) {
        query.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    };
    add(QStringLiteral("ext"), ext);
    add(QStringLiteral("resume"), QString::number(resumeMs));
    add(QStringLiteral("seriesId"), QString::number(seriesId));
    add(QStringLiteral("title"), name + QStringLiteral(" - ") + episodeTitle);
    add(QStringLiteral("poster"), posterUrl ? posterUrl->trimmed() : QString());
    return playerLocation(u"series", episodeId.trimmed()) + QLatin1Char('?') + query.query(QUrl::FullyEncoded);
}

bool meaningfulSynopsis(const std::optional<QString> &text)
{
    if (!text)
        return false;
    const QString t = text->trimmed();
    if (t.isEmpty())
        return false;
    static const QStringList placeholders{QStringLiteral("null"), QStringLiteral("n/a"), QStringLiteral("nan"),
                                          QStringLiteral("-"), QStringLiteral("—")};
    // The whole text must equal a placeholder, in any case: "N/A" is rejected, while a sentence
    // that merely contains "null" is kept.
    return !placeholders.contains(t.toLower());
}

QString seriesEpisodeTraySynopsisText(const QString &fallback, const std::optional<QString> &providerSynopsis,
                                      const std::optional<QString> &tmdbSynopsis)
{
    if (meaningfulSynopsis(tmdbSynopsis))
        return tmdbSynopsis->trimmed();
    if (meaningfulSynopsis(providerSynopsis))
        return providerSynopsis->trimmed();
    return fallback;
}

} // namespace tavoro
