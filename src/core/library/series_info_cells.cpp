/*
 * Tries the sources for one show in a fixed order and turns a miss into an exception only at the
 * end. The helpers answer a miss with an empty optional, so buildSeriesInfo alone decides what
 * comes next and which failure the watcher sees. The credential, store, profile and service are
 * watched, while the download records are only read. Its own two failures carry a Kind, which
 * seriesInfoFailureKey recovers from an exception_ptr.
 */
#include "series_info_cells.h"

#include "core/api/xtream_providers.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/offline/offline_downloads.h"
#include "core/profiles/active_profile.h"
#include "framework/caught.h"

#include <QFile>
#include <QJsonDocument>
#include <QMap>

#include <algorithm>

namespace tavoro {

SeriesInfoUnavailable::SeriesInfoUnavailable(Kind kind)
    : std::runtime_error(kind == Kind::unavailable ? "Series unavailable." : "Not connected."), m_kind(kind)
{
}

QString SeriesInfoUnavailable::messageKey() const
{
    return m_kind == Kind::unavailable ? QStringLiteral("seriesUnavailable") : QStringLiteral("notConnected");
}

std::optional<QString> seriesInfoFailureKey(const std::exception_ptr &failure)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so "no failure" is answered first.
    if (!failure)
        return std::nullopt;
    // An exception_ptr does not expose its type, so it is thrown again here and sorted by the
    // handlers; the catch-all keeps other failures from escaping.
    try {
        std::rethrow_exception(failure);
    } catch (const SeriesInfoUnavailable &e) {
        return e.messageKey();
    } catch (...) {
        return std::nullopt;
    }
}

namespace {

bool isCompleteEpisodeOf(const OfflineDownloadRecord &record, qint64 seriesId)
{
    // seriesId and localPath are optionals, so each is tested before it is dereferenced. Only the
    // record is consulted, not whether the file is still on disk.
    return record.contentKind == downloadkind::seriesEpisode && record.seriesId && *record.seriesId == seriesId
           && record.status == downloadstatus::completed && record.localPath && !record.localPath->isEmpty();
}

std::optional<SeriesInfo> downloadedFallback(fw::Ref &ref, qint64 seriesId)
{
    // read without subscribing: a finished download does not rebuild the show by itself
    return seriesInfoFromDownloads(ref.read(libraryDownloadRecordsProvider), seriesId);
}

std::optional<SeriesInfo> storedM3uAnswer(fw::Ref &ref, qint64 seriesId)
{
    // The credential comes first: for one that is not M3U the function returns before it watches
    // the store or the profile.
    const std::optional<Credential> credential = ref.watch(credentialProvider);
    if (!credential || !credential->isM3u())
        return std::nullopt;
    const std::optional<CatalogDiskStore> store = ref.watch(catalogDiskStoreProvider);
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    if (!store || !profileId || profileId->isEmpty())
        return std::nullopt;
    // One file per show and profile: show 42 is looked up as shard "42" of "series_info".
    return readStoredSeriesInfo(store->categoryShardPath(*profileId, QStringLiteral("series_info"), QString::number(seriesId)),
                                seriesId);
}

// A coroutine that takes both parameters by reference and uses them again after the panel has
// answered, so both must outlive the await.
QCoro::Task<SeriesInfo> buildSeriesInfo(fw::Ref &ref, const qint64 &seriesId)
{
    if (std::optional<SeriesInfo> stored = storedM3uAnswer(ref, seriesId))
        co_return *stored;
    const std::shared_ptr<XtreamService> service = ref.watch(xtreamServiceProvider);
    const std::optional<Credential> credential = ref.watch(credentialProvider);
    // Tested before the missing service, so an M3U show without an answer is reported as
    // unavailable and not as "not connected". Both ways out of this branch skip the panel request.
    if (credential && credential->isM3u()) {
        if (std::optional<SeriesInfo> downloaded = downloadedFallback(ref, seriesId))
            co_return *downloaded;
        throw SeriesInfoUnavailable(SeriesInfoUnavailable::Kind::unavailable);
    }
    if (!service) {
        if (std::optional<SeriesInfo> downloaded = downloadedFallback(ref, seriesId))
            co_return *downloaded;
        throw SeriesInfoUnavailable(SeriesInfoUnavailable::Kind::notConnected);
    }
    // Kept beyond the handler so the downloads can be tried first; without any, the panel's own
    // exception reaches the watcher with its type and text intact.
    std::exception_ptr failure;
    try {
        co_return co_await service->getSeriesInfo(seriesId);
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (std::optional<SeriesInfo> downloaded = downloadedFallback(ref, seriesId))
        co_return *downloaded;
    std::rethrow_exception(failure);
}

} // namespace

std::optional<SeriesInfo> seriesInfoFromDownloads(const QList<OfflineDownloadRecord> &records, qint64 seriesId)
{
    // Pointers into the caller's list, which stays unchanged for the whole call; no record is
    // copied.
    QList<const OfflineDownloadRecord *> episodes;
    for (const OfflineDownloadRecord &record : records)
        if (isCompleteEpisodeOf(record, seriesId))
            episodes.append(&record);
    if (episodes.isEmpty())
        return std::nullopt;
    // Sorted before the loop because the show's name, its cover and the place numbers all depend
    // on the order met there. Records with equal stream ids keep their list order.
    std::stable_sort(episodes.begin(), episodes.end(),
                     [](const auto *a, const auto *b) { return a->streamId < b->streamId; });

    SeriesInfo info;
    info.series.seriesId = seriesId;
    QMap<qint64, Season> seasons;
    for (const OfflineDownloadRecord *record : episodes) {
        const QString title = record->title.trimmed();
        // Searched in the untrimmed title so the offset fits mid() and left(). "Dark - Pilot" has
        // it at 4, giving show "Dark" and episode "Pilot"; only the first separator splits, so
        // later ones stay in the episode title.
        const qsizetype separator = record->title.indexOf(QStringLiteral(" - "));
        QString episodeTitle = separator >= 0 ? record->title.mid(separator + 3).trimmed() : QString();
        if (episodeTitle.isEmpty())
            episodeTitle = title;
        // The first title with text before the separator names the show. Without one, the name
        // stays empty.
        if (info.series.name.isEmpty() && separator > 0)
            info.series.name = record->title.left(separator).trimmed();
        if (!info.series.cover && record->poster && !record->poster->isEmpty())
            info.series.cover = record->poster;

        const qint64 seasonNumber = record->seasonNumber && *record->seasonNumber > 0 ? *record->seasonNumber : 1;
        Season &season = seasons[seasonNumber];
        season.number = seasonNumber;
        Episode episode;
        episode.id = QString::number(record->streamId);
        // The size is read before the append, so an unnumbered episode in a season that already
        // holds two becomes number 3. Zero and negative numbers count as unknown.
        episode.episodeNum = record->episodeNumber && *record->episodeNumber > 0 ? *record->episodeNumber
                                                                                 : season.episodes.size() + 1;
        episode.title = episodeTitle;
        episode.containerExtension = record->ext;
        episode.image = record->posterLocalPath ? record->posterLocalPath : record->poster;
        episode.season = seasonNumber;
        season.episodes.append(episode);
    }
    // QMap keeps its keys sorted, which is what puts the seasons in ascending order.
    info.seasons = seasons.values();
    return info;
}

std::optional<SeriesInfo> readStoredSeriesInfo(const QString &path, qint64 seriesId)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = file.readLine().trimmed();
    if (line.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // An exception while the object is converted is logged and answered as a miss, so the caller
    // goes on to the downloads.
    try {
        return SeriesInfo::fromJson(document.object(), seriesId);
    } catch (const std::exception &) {
        fw::logCaught("tavoro.library", "reading a stored series answer");
        return std::nullopt;
    }
}

// Shared by the fallback above, which only reads it, and by the download id keys of both
// libraries, which watch it.
const fw::Provider<QList<OfflineDownloadRecord>> libraryDownloadRecordsProvider(
    [](fw::Ref &ref) { return ref.watch(offlineDownloadsProvider); }, {.name = "libraryDownloadRecordsProvider"});

const fw::FutureProviderFamily<SeriesInfo, qint64> seriesInfoProvider(&buildSeriesInfo, {.name = "seriesInfoProvider"});

} // namespace tavoro
