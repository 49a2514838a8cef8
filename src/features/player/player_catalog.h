// What the player reads of the catalogue (the raw channel and movie lists it ranks sources
// from, the variant indexes, the catch-up index and the stored series details of a playlist) as
// a port; by default it reads the catalogue-state cells, tests hand in fixed lists.
#pragma once

#include "core/catalog_state/source_variant_index.h"
#include "core/catchup/live_catchup_index.h"
#include "core/models/movie.h"
#include "core/models/series_info.h"
#include "core/models/stream_item.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

class PlayerCatalog {
public:
    virtual ~PlayerCatalog() = default;
    // The raw channel list when it has loaded; none while it is still loading.
    virtual std::optional<QList<StreamItem>> loadedLiveChannels() const = 0;
    virtual QCoro::Task<QList<StreamItem>> liveChannels() = 0;
    virtual QCoro::Task<QList<Movie>> movies() = 0;
    // Changes whenever the channel list changes.
    virtual quint64 liveVersion() const = 0;
    // The channels of a scope of the live screen in its order: none for every channel, a
    // category id for that category (pinned first, hidden left out); favourites scopes give
    // nothing here.
    virtual QCoro::Task<QList<StreamItem>> liveScopeChannels(std::optional<QString> scope) = 0;
    // The sources of each film or series from the catalogue build; none without an index.
    virtual QCoro::Task<std::optional<SourceVariantIndex>> movieVariantIndex() = 0;
    virtual QCoro::Task<std::optional<SourceVariantIndex>> seriesVariantIndex() = 0;
    virtual QCoro::Task<LiveCatchupIndex> liveCatchupIndex() = 0;
    // An M3U episode's address from the playlist's stored series details; none when not found.
    virtual QCoro::Task<std::optional<QString>> episodeDirectUrl(qint64 seriesId, qint64 episodeId) = 0;
    // The seasons and episodes of a series (the panel's answer, or the playlist's stored
    // details); none when they cannot be had.
    virtual QCoro::Task<std::optional<SeriesInfo>> seriesInfo(qint64 seriesId) = 0;
};

// The first episode of the details whose id matches, by its direct address.
std::optional<QString> episodeDirectUrlIn(const SeriesInfo &info, qint64 episodeId);
// The same over a stored series-details file (one answer per line); none when missing or unreadable.
std::optional<QString> episodeDirectUrlFromShard(const QString &path, qint64 seriesId, qint64 episodeId);
// The first answer of a stored series-details file that has episodes; none when missing or unreadable.
std::optional<SeriesInfo> seriesInfoFromShard(const QString &path, qint64 seriesId);

// Fixed lists; without channels the live list counts as not loaded.
class FixedPlayerCatalog final : public PlayerCatalog {
public:
    FixedPlayerCatalog(std::optional<QList<StreamItem>> channels = std::nullopt, QList<Movie> movies = {})
        : m_channels(std::move(channels)), m_movies(std::move(movies))
    {
    }
    std::optional<QList<StreamItem>> loadedLiveChannels() const override { return m_channels; }
    QCoro::Task<QList<StreamItem>> liveChannels() override { co_return m_channels.value_or(QList<StreamItem>{}); }
    QCoro::Task<QList<Movie>> movies() override { co_return m_movies; }
    quint64 liveVersion() const override { return m_version; }
    QCoro::Task<QList<StreamItem>> liveScopeChannels(std::optional<QString> scope) override
    {
        const QList<StreamItem> all = m_channels.value_or(QList<StreamItem>{});
        if (!scope)
            co_return all;
        QList<StreamItem> out;
        for (const auto &c : all)
            if (c.categoryId.value_or(QString()).trimmed() == *scope)
                out.append(c);
        co_return out;
    }
    QCoro::Task<std::optional<SourceVariantIndex>> movieVariantIndex() override { co_return m_movieIndex; }
    QCoro::Task<std::optional<SourceVariantIndex>> seriesVariantIndex() override { co_return m_seriesIndex; }
    QCoro::Task<LiveCatchupIndex> liveCatchupIndex() override { co_return LiveCatchupIndex::buildNow(m_channels.value_or(QList<StreamItem>{})); }
    QCoro::Task<std::optional<QString>> episodeDirectUrl(qint64 seriesId, qint64 episodeId) override
    {
        const auto it = m_seriesInfo.constFind(seriesId);
        co_return it == m_seriesInfo.constEnd() ? std::nullopt : episodeDirectUrlIn(*it, episodeId);
    }
    QCoro::Task<std::optional<SeriesInfo>> seriesInfo(qint64 seriesId) override
    {
        const auto it = m_seriesInfo.constFind(seriesId);
        co_return it == m_seriesInfo.constEnd() ? std::nullopt : std::optional<SeriesInfo>(*it);
    }

    void setChannels(QList<StreamItem> channels)
    {
        m_channels = std::move(channels);
        ++m_version;
    }
    void setMovieVariantIndex(std::optional<SourceVariantIndex> index) { m_movieIndex = std::move(index); }
    void setSeriesVariantIndex(std::optional<SourceVariantIndex> index) { m_seriesIndex = std::move(index); }
    void setSeriesInfo(qint64 seriesId, SeriesInfo info) { m_seriesInfo.insert(seriesId, std::move(info)); }

private:
    std::optional<QList<StreamItem>> m_channels;
    QList<Movie> m_movies;
    std::optional<SourceVariantIndex> m_movieIndex;
    std::optional<SourceVariantIndex> m_seriesIndex;
    QHash<qint64, SeriesInfo> m_seriesInfo;
    quint64 m_version{1};
};

// The port over the catalogue-state cells of the container.
std::shared_ptr<PlayerCatalog> makeCatalogStatePlayerCatalog(fw::ProviderContainer &container);

inline const auto playerCatalogProvider = fw::Provider<std::shared_ptr<PlayerCatalog>>(
    [](fw::Ref &ref) -> std::shared_ptr<PlayerCatalog> { return makeCatalogStatePlayerCatalog(ref.container()); },
    {.name = "playerCatalogProvider"});

} // namespace tavoro
