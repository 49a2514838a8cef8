/*
 * Turns loosely typed history maps, the show's seasons and the download records into plain
 * answers; no state is kept between calls. The watch questions rest on two lookups, one for the
 * newest entry of a group of shows and one for a given episode. Both take the first match, so the
 * history list must come newest first. Fields are read through helpers that turn a missing or
 * malformed value into none, and callers then choose the fallback. The playback facts join the
 * resume target, first episode, downloads and favourites, and the two label functions read only
 * that result.
 */
#include "series_detail_rules.h"

#include "core/models/display_labels.h"
#include "core/models/title_normalization.h"
#include "core/models/whole_number.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavoro {

namespace {

const QString kSeriesType = QStringLiteral("series");

// A stored number; text or anything else is no number (such an entry is skipped).
std::optional<double> numberOf(const QVariant &value)
{
    // Listing the accepted types keeps out what QVariant would convert by itself: the text "12" or
    // a bool is no number here. NaN and infinity are refused below, so callers can compare and
    // clamp the result.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong: {
        const double d = value.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// A stored whole number truncated toward zero; one out of range is no number. Integers are
// taken as stored, not through a double that rounds ids past 2^53.
std::optional<qint64> wholeOf(const QVariantMap &entry, const QString &key)
{
    const QVariant value = entry.value(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        // An unsigned value above the signed 64-bit maximum would turn negative in the cast, so it
        // is dropped instead.
        const qulonglong n = value.toULongLong();
        return std::in_range<qint64>(n) ? std::optional<qint64>(qint64(n)) : std::nullopt;
    }
    default: {
        const auto n = numberOf(value);
        return n ? truncatedWholeNumber(*n) : std::nullopt;
    }
    }
}

bool isSeriesEntry(const QVariantMap &entry)
{
    return entry.value(QStringLiteral("type")).toString() == kSeriesType;
}

// The newest episode entry of the group.
const QVariantMap *lastWatchedEntry(const QList<QVariantMap> &history, const QSet<qint64> &group)
{
    // An entry without a readable seriesId is passed over rather than ending the search. The
    // returned pointer points into history, so it holds only while that list lives unchanged.
    for (const QVariantMap &entry : history) {
        if (!isSeriesEntry(entry))
            continue;
        const auto seriesId = wholeOf(entry, QStringLiteral("seriesId"));
        if (!seriesId)
            continue;
        if (group.contains(*seriesId))
            return &entry;
    }
    return nullptr;
}

const QVariantMap *episodeEntry(const QList<QVariantMap> &history, qint64 episodeId)
{
    // episodeStreamId gives 0 for an id that is not a number; stopping here keeps such episodes
    // from matching an entry stored with id 0.
    if (episodeId <= 0)
        return nullptr;
    for (const QVariantMap &entry : history)
        if (isSeriesEntry(entry) && wholeOf(entry, QStringLiteral("id")) == episodeId)
            return &entry;
    return nullptr;
}

// A stored progress above zero wins and is capped at 1. Otherwise the position is divided by the
// duration: 600000 of 2400000 ms gives 0.25. Both must be at least 1, which also rules out a
// division by zero.
double progressOfEntry(const QVariantMap &entry)
{
    const double progress = numberOf(entry.value(QStringLiteral("progress"))).value_or(0);
    if (progress > 0)
        return std::clamp(progress, 0.0, 1.0);
    const qint64 position = wholeOf(entry, QStringLiteral("lastPositionMs")).value_or(0);
    const qint64 duration = wholeOf(entry, QStringLiteral("durationMs")).value_or(0);
    if (position >= 1 && duration >= 1)
        return std::clamp(double(position) / double(duration), 0.0, 1.0);
    return 0;
}

QString historyExtension(const QVariantMap &entry)
{
    const QString ext = entry.value(QStringLiteral("ext")).toString().trimmed();
    // The literal text "null", in any letter case, counts as no extension, just as a blank one
    // does.
    return ext.isEmpty() || ext.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ? QStringLiteral("mp4") : ext;
}

QString extensionOf(const Episode &episode)
{
    const QString ext = episode.containerExtension.value_or(QString()).trimmed();
    return ext.isEmpty() ? QStringLiteral("mp4") : ext;
}

// Builds a target for an episode found in this show's own seasons, so the episode itself is
// attached. The position and duration come from the caller, because they may belong to a different
// history entry than the group's newest.
ShowResumeTarget targetInThisSource(qint64 seriesId, const EpisodeWithSeason &item, qint64 position, qint64 duration)
{
    ShowResumeTarget t;
    t.seriesId = seriesId;
    t.episode = item.episode;
    t.episodeId = item.episode.id.trimmed();
    t.extension = extensionOf(item.episode);
    t.title = item.episode.title;
    t.lastPositionMs = position;
    t.durationMs = duration;
    // Numbers below 1 stay unset. A season 0 therefore leaves no "S" in the resume label, and an
    // episode without a number gets the plain "resume" key.
    if (item.season >= 1)
        t.season = int(item.season);
    if (item.episode.episodeNum >= 1)
        t.episodeNumber = int(item.episode.episodeNum);
    return t;
}

bool isHttpAddress(const QString &text)
{
    const QString t = text.toLower();
    return t.startsWith(QLatin1String("http://")) || t.startsWith(QLatin1String("https://"));
}

} // namespace

std::optional<ShowResumeTarget> resolveSeriesResumeTarget(const QSet<qint64> &group, const QList<QVariantMap> &history,
                                                             const SeriesInfo &info, qint64 seriesId)
{
    if (seriesId <= 0)
        return std::nullopt;
    // Only this one entry decides. If it leads to no target, older entries of the group are not
    // tried.
    const QVariantMap *entry = lastWatchedEntry(history, group);
    if (!entry)
        return std::nullopt;
    const qint64 episodeId = wholeOf(*entry, QStringLiteral("id")).value_or(0);
    if (episodeId <= 0)
        return std::nullopt;
    const qint64 entrySeries = wholeOf(*entry, QStringLiteral("seriesId")).value_or(seriesId);
    const qint64 position = std::max<qint64>(0, wholeOf(*entry, QStringLiteral("lastPositionMs")).value_or(0));
    const qint64 duration = std::max<qint64>(0, wholeOf(*entry, QStringLiteral("durationMs")).value_or(0));
    const double progress = numberOf(entry->value(QStringLiteral("progress"))).value_or(0);

    // An entry of this very show can be placed among its episodes, which allows moving on to the
    // next one. An entry of another source cannot, as info holds only this show's seasons.
    if (entrySeries == seriesId) {
        const QList<EpisodeWithSeason> flat = orderedEpisodesWithSeasonFlat(info);
        const QString idText = QString::number(episodeId);
        qsizetype at = -1;
        for (qsizetype i = 0; i < flat.size() && at < 0; ++i)
            if (episodeIdsMatch(flat.at(i).episode.id, idText))
                at = i;
        // The watched episode is no longer among the seasons, so there is no place to resume or to
        // count onward from.
        if (at < 0)
            return std::nullopt;
        // With the newest entry on E2 at 0.97, E3 at 0.96 and E4 stopped at 120000 ms, the loop
        // passes over E3 and returns E4 at 120000. The flat list runs across seasons, so the last
        // episode of one leads to the first of the next.
        if (progress >= seriesdetail::watchedProgress) {
            // on to the next episode not watched yet: where it stopped, else its start
            for (qsizetype i = at + 1; i < flat.size(); ++i) {
                const qint64 nextId = episodeStreamId(flat.at(i).episode);
                const QVariantMap *own = episodeEntry(history, nextId);
                if (own && progressOfEntry(*own) >= seriesdetail::watchedProgress)
                    continue;
                const qint64 ownPosition = own ? std::max<qint64>(0, wholeOf(*own, QStringLiteral("lastPositionMs")).value_or(0)) : 0;
                // A duration is carried over only together with a position; an episode that starts
                // from the beginning gets 0 for both.
                const qint64 ownDuration = own && ownPosition > 0 ? std::max<qint64>(0, wholeOf(*own, QStringLiteral("durationMs")).value_or(0)) : 0;
                return targetInThisSource(seriesId, flat.at(i), ownPosition, ownDuration);
            }
            // Everything after the finished episode has been watched. Without a target, the
            // playback facts fall back to the first episode.
            return std::nullopt;
        }
        // A later episode counts even at position 0, since reaching it shows the viewer is past
        // the start. The first episode needs a position above 0.
        if (position > 0 || at > 0)
            return targetInThisSource(seriesId, flat.at(at), position, duration);
        return std::nullopt;
    }

    // another source of the same show: its own episode, named by its stored title
    if (position <= 0)
        return std::nullopt;
    // The episode field stays empty here, so readers must take the id, title and extension from
    // the target's own fields.
    ShowResumeTarget t;
    t.seriesId = entrySeries;
    t.episodeId = QString::number(episodeId);
    t.extension = historyExtension(*entry);
    t.title = entry->value(QStringLiteral("name")).toString().trimmed();
    t.lastPositionMs = position;
    t.durationMs = duration;
    // The entry's season and number are read out of its title. They are set only as a pair, so a
    // title that yields just one of them leaves both unset.
    const IptvEpisodeTitleParts parts = parseIptvEpisodeTitleParts(t.title, info.series.name);
    if (parts.season && parts.episode) {
        t.season = *parts.season;
        t.episodeNumber = *parts.episode;
    }
    return t;
}

bool hasSeriesWatchHistory(const QList<QVariantMap> &history, const QSet<qint64> &group)
{
    // Needs just an entry of the group, so it can be true where no resume target exists, for
    // example after the last episode was finished.
    return !group.isEmpty() && lastWatchedEntry(history, group) != nullptr;
}

std::optional<Episode> firstEpisodeInSeries(const SeriesInfo &info)
{
    // Sorts a copy, since info is read-only. Equal season numbers keep their given order, and
    // among equal episode numbers the earlier one wins. Empty seasons are skipped: with season 1
    // empty, the answer comes from season 2.
    QList<Season> seasons = info.seasons;
    std::stable_sort(seasons.begin(), seasons.end(), [](const Season &a, const Season &b) { return a.number < b.number; });
    for (const Season &season : seasons) {
        if (season.episodes.isEmpty())
            continue;
        return *std::min_element(season.episodes.begin(), season.episodes.end(),
                                 [](const Episode &a, const Episode &b) { return a.episodeNum < b.episodeNum; });
    }
    return std::nullopt;
}

double episodeWatchProgress(const QList<QVariantMap> &history, qint64 episodeId)
{
    const QVariantMap *entry = episodeEntry(history, episodeId);
    return entry ? progressOfEntry(*entry) : 0;
}

int seasonWatchedCount(const QList<QVariantMap> &history, const Season &season)
{
    // Each episode searches the history anew, so the cost grows with episodes times entries. An
    // episode whose id is not a number has progress 0 and is not counted.
    int count = 0;
    for (const Episode &e : season.episodes)
        if (episodeWatchProgress(history, episodeStreamId(e)) >= seriesdetail::watchedProgress)
            ++count;
    return count;
}

qint64 episodeStartPositionMs(const QList<QVariantMap> &history, qint64 episodeId)
{
    const QVariantMap *entry = episodeEntry(history, episodeId);
    // A watched episode starts over instead of opening on its closing seconds; a negative stored
    // position also becomes 0.
    if (!entry || progressOfEntry(*entry) >= seriesdetail::watchedProgress)
        return 0;
    return std::max<qint64>(0, wholeOf(*entry, QStringLiteral("lastPositionMs")).value_or(0));
}

std::optional<OfflineDownloadRecord> findSeriesEpisodeDownload(const QList<OfflineDownloadRecord> &records, qint64 streamId)
{
    // The kind is compared as well as the id, so a record of another kind with the same number is
    // not taken. The first match is returned whatever its state; callers check whether it is
    // completed.
    for (const OfflineDownloadRecord &record : records)
        if (record.contentKind == downloadkind::seriesEpisode && record.streamId == streamId)
            return record;
    return std::nullopt;
}

int shownSeasonIndex(const SeriesInfo &info, int selected)
{
    // With three seasons, 2 stays 2, while 3 and -1 give 0. It gives 0 for a show without seasons
    // too, so check for an empty list before indexing.
    return selected >= 0 && selected < info.seasons.size() ? selected : 0;
}

QList<Episode> seasonEpisodesInListOrder(const SeriesInfo &info, int seasonIndex)
{
    if (info.seasons.isEmpty())
        return {};
    // Wraps the one season in its own SeriesInfo, so that orderedEpisodesFlat, and not a second
    // sort here, sets the order.
    SeriesInfo one;
    one.series = info.series;
    one.seasons = {info.seasons.at(shownSeasonIndex(info, seasonIndex))};
    return orderedEpisodesFlat(one);
}

qint64 episodeStreamId(const Episode &episode)
{
    bool ok = false;
    // The whole trimmed text must be a number: " 42 " gives 42, while "42a" or a number too large
    // for 64 bits gives 0.
    const qint64 id = episode.id.trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

std::optional<QString> episodeImageSource(const std::optional<QString> &image, const QStringList &appFolders)
{
    if (!image)
        return std::nullopt;
    const QString text = image->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (isHttpAddress(text))
        return text;
    // anything with a scheme other than a plain path is refused (file:, data:, qrc:, ...)
    if (!QDir::isAbsolutePath(text) || text.contains(QLatin1String("://")))
        return std::nullopt;
    // Cleaning resolves ".." before the folder test: "/app/downloads/../x.jpg" becomes
    // "/app/x.jpg" and no longer lies under "/app/downloads".
    const QString path = QDir::cleanPath(text);
    for (const QString &folder : appFolders) {
        const QString root = QDir::cleanPath(folder.trimmed());
        if (root.isEmpty() || !QDir::isAbsolutePath(root))
            continue;
        // The added slash demands a whole folder name, so "/data/app2/x.jpg" does not pass for the
        // folder "/data/app".
        if (path.startsWith(root + QLatin1Char('/')))
            return QUrl::fromLocalFile(path).toString();
    }
    return std::nullopt;
}

EpisodeStillLayers episodeStillLayers(const std::optional<QString> &image, bool tmdbAsked, const std::optional<QString> &tmdbStill)
{
    const QString still = tmdbStill ? tmdbStill->trimmed() : QString();
    if (!image || image->isEmpty())
        return {tmdbAsked ? still : QString(), {}};
    if (!isHttpAddress(*image))
        return {*image, {}};
    // The host is tested on the address tmdbEpisodeStillUrl returns, which is also the one drawn.
    // Any other host gets the TMDB still as a second layer, empty until the answer arrives.
    const QString provider = tmdbEpisodeStillUrl(*image);
    if (isTmdbArtworkUrl(provider) || !tmdbAsked)
        return {provider, {}};
    return {provider, still};
}

EpisodeCardTitle episodeCardTitle(const Episode &episode, const QString &showName, int listedSeason)
{
    const IptvEpisodeTitleParts parts = parseIptvEpisodeTitleParts(episode.title, showName);
    // The title's code is used only when it gives both a season and an episode of at least 1;
    // season 0 is accepted. Otherwise the listed numbers apply.
    const bool codesCount = parts.season.value_or(-1) >= 0 && parts.episode.value_or(0) >= 1;
    EpisodeCardTitle t;
    t.seasonNumber = codesCount ? *parts.season : int(episode.season.value_or(listedSeason));
    t.episodeNumber = codesCount ? *parts.episode : int(episode.episodeNum);
    // Last resort when the list has no usable number: a title that gives episode 7 but no season
    // still yields 7.
    if (t.episodeNumber < 1 && parts.episode.value_or(0) > 0)
        t.episodeNumber = *parts.episode;
    t.cleanTitle = (parts.title.trimmed().isEmpty() ? episode.title : parts.title).trimmed();
    QString whole = normalizeVodTitle(episode.title).title.trimmed();
    if (whole.isEmpty())
        whole = episode.title.trimmed();
    // If a number was found and yet the parsed title equals the whole normalized one, the parser
    // had no separate name to give, so none is shown. cleanTitle still holds the text.
    t.displayName = parts.episode && parts.title == whole ? QString() : parts.title.trimmed();
    return t;
}

bool hasRealDuration(const std::optional<QString> &duration)
{
    if (!duration || duration->trimmed().isEmpty())
        return false;
    QString digits;
    for (const QChar c : *duration)
        if (c.isDigit())
            digits += c;
    if (digits.isEmpty())
        return true;
    // "45 min" reads as 45 and counts. toULongLong returns 0 when the digits overflow, so the
    // length test keeps a very long run of digits from being taken for zero.
    return digits.toULongLong() != 0 || digits.size() > 18;
}

std::optional<SeriesPlaybackFacts> resolveSeriesPlaybackFacts(const QSet<qint64> &group, const QList<QVariantMap> &history,
                                                              const SeriesInfo &info, qint64 seriesId,
                                                              const QSet<QString> &favourites,
                                                              const QList<OfflineDownloadRecord> &records)
{
    const std::optional<ShowResumeTarget> target = resolveSeriesResumeTarget(group, history, info, seriesId);
    const std::optional<Episode> first = firstEpisodeInSeries(info);
    if (!target && !first)
        return std::nullopt;
    SeriesPlaybackFacts f;
    // For a target of another source this is still the first episode of this show, while the id,
    // title and extension below come from the target. Use streamId, not the episode's id, to know
    // what will play.
    f.episode = target && target->episode ? target->episode : first;
    f.seriesId = target ? target->seriesId : seriesId;
    f.title = target ? target->title : f.episode ? f.episode->title : QString();
    const QString idText = (target ? target->episodeId : f.episode ? f.episode->id : QString()).trimmed();
    bool ok = false;
    const qint64 id = idText.toLongLong(&ok);
    f.streamId = ok ? id : 0;
    f.extension = target ? target->extension : f.episode ? extensionOf(*f.episode) : QStringLiteral("mp4");
    f.download = findSeriesEpisodeDownload(records, f.streamId);
    // An unfinished download is still reported in download, but it gives no local path to play
    // from.
    if (f.download && f.download->isCompleted())
        f.localPath = f.download->localPath;
    if (target) {
        f.lastPositionMs = target->lastPositionMs;
        f.durationMs = target->durationMs;
        f.season = target->season;
        f.episodeNumber = target->episodeNumber;
    }
    f.hasResumeTarget = target.has_value();
    f.hasWatchHistory = hasSeriesWatchHistory(history, group);
    // Looks up the show the page was opened for, as in "series_42", even when the target plays
    // from another source.
    f.favourite = favourites.contains(QStringLiteral("series_") + QString::number(seriesId));
    return f;
}

SeriesPlayLabel seriesPlayLabel(const SeriesPlaybackFacts &facts)
{
    if (!facts.hasResumeTarget)
        return {QStringLiteral("play"), {}};
    // The episode number, when known, becomes the label's argument: 3 gives "E3".
    if (!facts.episodeNumber)
        return {QStringLiteral("resume"), {}};
    return {QStringLiteral("resumeEpisode"), QStringLiteral("E") + QString::number(*facts.episodeNumber)};
}

QString seriesResumeLabel(const SeriesPlaybackFacts &facts, const QString &showName)
{
    if (!facts.hasResumeTarget)
        return {};
    QStringList parts;
    QStringList marker;
    // Each part is optional: without a season the label reads "E3 · The Trip", and with no usable
    // part it is empty.
    if (facts.season && *facts.season > 0)
        marker << QStringLiteral("S") + QString::number(*facts.season);
    if (facts.episodeNumber && *facts.episodeNumber > 0)
        marker << QStringLiteral("E") + QString::number(*facts.episodeNumber);
    if (!marker.isEmpty())
        parts << marker.join(QStringLiteral(" · "));
    const QString clean = parseIptvEpisodeTitleParts(facts.title, showName).title.trimmed();
    if (!clean.isEmpty())
        parts << clean;
    return parts.join(QStringLiteral(" · "));
}

QString seriesEpisodePlayerLocation(const QString &episodeTitle, const QString &extension, const QString &poster,
                                    qint64 resumeMs, qint64 seriesId, const QString &showName, const QString &episodeId)
{
    // Encoding each text keeps its own "&", "?" or "/" from splitting the address: show "A&B" with
    // episode "Pilot" gives title=A%26B%20-%20Pilot.
    const auto encoded = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    const QString name = showName.trimmed().isEmpty() ? QStringLiteral("Series") : showName.trimmed();
    return QStringLiteral("/player/series/") + encoded(episodeId.trimmed()) + QStringLiteral("?ext=") + encoded(extension)
        + QStringLiteral("&resume=") + QString::number(std::max<qint64>(0, resumeMs)) + QStringLiteral("&seriesId=")
        + QString::number(seriesId) + QStringLiteral("&title=") + encoded(name + QStringLiteral(" - ") + episodeTitle.trimmed())
        + QStringLiteral("&poster=") + encoded(poster.trimmed());
}

} // namespace tavoro
