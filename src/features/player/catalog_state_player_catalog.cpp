// The player's catalogue port over the catalogue-state cells: raw lists, variant indexes, the
// catch-up index and the stored series details of an M3U playlist.
#include "core/api/xtream_providers.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/profile_catalog.h"
#include "core/catalog_store/catalog_file_readers.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "framework/caught.h"
#include "live_catchup_cells.h"
#include "player_catalog.h"

#include <QFile>

namespace tavoro {

namespace {

// Answers the player's questions by reading cells from the container on demand. The container is
// held by reference and must outlive this object. Live channel questions first start the version
// watch, so a caller that keeps a list together with liveVersion() can tell when the list has
// changed.
class CatalogStatePlayerCatalog final : public PlayerCatalog {
public:
    explicit CatalogStatePlayerCatalog(fw::ProviderContainer &container) : m_container(container) {}

    std::optional<QList<StreamItem>> loadedLiveChannels() const override
    {
        watchLiveVersion();
        // Takes what the cell holds at this moment without waiting; while there is no value the
        // answer is none, not an empty list.
        const auto &value = m_container.read(liveStreamsCatalogRawProvider);
        if (const auto *channels = value.valueOrNull())
            return *channels;
        return std::nullopt;
    }
    QCoro::Task<QList<StreamItem>> liveChannels() override
    {
        watchLiveVersion();
        co_return co_await m_container.readAsync(liveStreamsCatalogRawProvider);
    }
    QCoro::Task<QList<Movie>> movies() override { co_return co_await m_container.readAsync(vodMoviesCatalogRawProvider); }
    quint64 liveVersion() const override
    {
        watchLiveVersion();
        return *m_liveVersion;
    }
    // Without a scope the whole list is returned as it stands. A favourites scope gives an empty
    // list, and a category gives its channels with hidden ones removed and pinned ones first in
    // pin order. With channels 3, 5, 7, 9, pins 7 then 3, and 5 hidden, the result is 7, 3, 9.
    QCoro::Task<QList<StreamItem>> liveScopeChannels(std::optional<QString> scope) override
    {
        const QList<StreamItem> all = co_await m_container.readAsync(allLiveStreamsProvider);
        if (!scope)
            co_return all;
        if (scope->startsWith(livescope::favorites))
            co_return QList<StreamItem>{};
        const LiveChannelArrangement arrangement = m_container.read(liveChannelArrangementProvider);
        const QSet<qint64> hidden = arrangement.hiddenIn(*scope);
        const QList<qint64> pinned = arrangement.pinnedIn(*scope);
        // Maps a stream id to its place in the pin order, so one pass over the channels can fill
        // the pinned slots in any order.
        QHash<qint64, int> pinRank;
        for (int i = 0; i < pinned.size(); ++i)
            pinRank.insert(pinned[i], i);
        QList<StreamItem> pinnedOut(pinned.size());
        QList<bool> pinnedFound(pinned.size(), false);
        QList<StreamItem> rest;
        for (const auto &c : all) {
            if (c.categoryId.value_or(QString()).trimmed() != *scope || hidden.contains(c.streamId))
                continue;
            const int rank = pinRank.value(c.streamId, -1);
            // Only the first channel with a pinned id takes the slot; a repeat of the same id goes
            // to the rest instead of overwriting it.
            if (rank >= 0 && !pinnedFound[rank]) {
                pinnedOut[rank] = c;
                pinnedFound[rank] = true;
            } else {
                rest.append(c);
            }
        }
        QList<StreamItem> out;
        out.reserve(rest.size() + pinned.size());
        for (int i = 0; i < pinned.size(); ++i)
            if (pinnedFound[i])
                out.append(pinnedOut[i]);
        out.append(rest);
        co_return out;
    }
    QCoro::Task<std::optional<SourceVariantIndex>> movieVariantIndex() override
    {
        co_return co_await m_container.readAsync(movieSourceVariantIndexProvider);
    }
    QCoro::Task<std::optional<SourceVariantIndex>> seriesVariantIndex() override
    {
        co_return co_await m_container.readAsync(seriesSourceVariantIndexProvider);
    }
    QCoro::Task<LiveCatchupIndex> liveCatchupIndex() override { co_return co_await m_container.readAsync(liveCatchupIndexProvider); }
    // Looks only in the stored series details, even when a service is connected.
    QCoro::Task<std::optional<QString>> episodeDirectUrl(qint64 seriesId, qint64 episodeId) override
    {
        const ProfileCatalog catalog = m_container.read(profileCatalogProvider);
        // Must come before the store and profile id are dereferenced below.
        if (!catalog.onDisk())
            co_return std::nullopt;
        co_return episodeDirectUrlFromShard(catalog.store->seriesInfoShardPath(*catalog.profileId, QString::number(seriesId)),
                                            seriesId, episodeId);
    }
    // A panel login asks the service, and a failure there is logged and answered with none,
    // without trying the stored file. An M3U playlist, or no service at all, reads the stored
    // file.
    QCoro::Task<std::optional<SeriesInfo>> seriesInfo(qint64 seriesId) override
    {
        const ProfileCatalog catalog = m_container.read(profileCatalogProvider);
        const auto service = m_container.read(xtreamServiceProvider);
        if (service && !service->credential().isM3u()) {
            try {
                co_return co_await service->getSeriesInfo(seriesId);
            } catch (...) {
                fw::logCaught("tavoro.player", "reading a series' episodes");
                co_return std::nullopt;
            }
        }
        if (!catalog.onDisk())
            co_return std::nullopt;
        co_return seriesInfoFromShard(catalog.store->seriesInfoShardPath(*catalog.profileId, QString::number(seriesId)), seriesId);
    }

private:
    // Counted from the first question on, so nothing loads the channel list before the player needs it.
    void watchLiveVersion() const
    {
        // One subscription is enough; a second would count each change twice.
        if (m_liveWatch.isActive())
            return;
        // The listener captures the shared counter rather than this object, so the count it raises
        // stays valid independently of the object's lifetime.
        m_liveWatch = m_container.listen(liveStreamsCatalogRawProvider,
                                         [version = m_liveVersion](const fw::AsyncValue<QList<StreamItem>> &) { ++*version; });
    }

    fw::ProviderContainer &m_container;
    // Mutable because the const questions start the watch on first use.
    mutable fw::Subscription m_liveWatch;
    std::shared_ptr<quint64> m_liveVersion{std::make_shared<quint64>(1)};
};

} // namespace

QCoro::Task<LiveCatchupIndex> buildLiveCatchupIndex(fw::Ref &ref)
{
    // Selecting the one flag keeps changes to other preferences from rebuilding the index. With
    // raw sources shown the index stays empty and the channel list is not requested here.
    const bool raw = ref.select(catalogProfilePreferencesProvider,
                                [](const CatalogProfilePreferences &prefs) { return prefs.showRawIptvSources; });
    if (raw)
        co_return LiveCatchupIndex();
    const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    co_return co_await LiveCatchupIndex::build(channels);
}

std::shared_ptr<PlayerCatalog> makeCatalogStatePlayerCatalog(fw::ProviderContainer &container)
{
    return std::make_shared<CatalogStatePlayerCatalog>(container);
}

// The first matching id ends the search, even if that episode has no direct URL, so none can mean
// either no such episode or no URL for it.
std::optional<QString> episodeDirectUrlIn(const SeriesInfo &info, qint64 episodeId)
{
    const QString wanted = QString::number(episodeId);
    for (const auto &season : info.seasons)
        for (const auto &episode : season.episodes)
            if (episodeIdsMatch(episode.id, wanted))
                return episode.directUrl;
    return std::nullopt;
}

// In the line callback, true stops the reading and false goes on to the next line. A missing file,
// an exception and an episode that is not found all give none.
std::optional<QString> episodeDirectUrlFromShard(const QString &path, qint64 seriesId, qint64 episodeId)
{
    std::optional<QString> found;
    if (!QFile::exists(path))
        return found;
    try {
        // lines are read up to the episode; a line that is not JSON ends the search without an answer
        _forEachJsonlLine(path, [&](const char *bytes, qsizetype start, qsizetype end, qint64) {
            // Blank lines are skipped here, since the decoder's failure below would end the whole
            // search.
            if (QByteArrayView(bytes + start, end - start).trimmed().isEmpty())
                return false;
            const std::optional<QJsonObject> line = _decodeJsonlLineBytes(bytes, start, end);
            if (!line)
                return true;
            found = episodeDirectUrlIn(SeriesInfo::fromJson(*line, seriesId), episodeId);
            // An episode without a URL leaves found empty, so later lines are still tried.
            return found.has_value();
        });
    } catch (...) {
        return std::nullopt;
    }
    return found;
}

} // namespace tavoro

namespace tavoro {

// Returns the first stored line that has seasons. Blank lines and details without seasons are
// passed over, while a line that cannot be decoded stops the search with none. Unlike the URL
// lookup, an exception here is logged.
std::optional<SeriesInfo> seriesInfoFromShard(const QString &path, qint64 seriesId)
{
    std::optional<SeriesInfo> found;
    if (!QFile::exists(path))
        return found;
    try {
        _forEachJsonlLine(path, [&](const char *bytes, qsizetype start, qsizetype end, qint64) {
            if (QByteArrayView(bytes + start, end - start).trimmed().isEmpty())
                return false;
            const std::optional<QJsonObject> line = _decodeJsonlLineBytes(bytes, start, end);
            if (!line)
                return true;
            SeriesInfo info = SeriesInfo::fromJson(*line, seriesId);
            // Details without seasons offer no episodes, so a later line may still give a usable
            // answer.
            if (info.seasons.isEmpty())
                return false;
            found = std::move(info);
            return true;
        });
    } catch (...) {
        fw::logCaught("tavoro.player", "reading stored series details");
        return std::nullopt;
    }
    return found;
}

} // namespace tavoro
