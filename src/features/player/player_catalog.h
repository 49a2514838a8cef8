// What the player reads of the catalogue (the raw channel and movie lists it ranks sources
// from), as a port the application fills in from the catalogue cells above this library.
#pragma once

#include "core/models/movie.h"
#include "core/models/stream_item.h"
#include "framework/cells.h"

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
};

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
    void setChannels(QList<StreamItem> channels)
    {
        m_channels = std::move(channels);
        ++m_version;
    }

private:
    std::optional<QList<StreamItem>> m_channels;
    QList<Movie> m_movies;
    quint64 m_version{1};
};

inline const auto playerCatalogProvider = fw::Provider<std::shared_ptr<PlayerCatalog>>(
    [](fw::Ref &) -> std::shared_ptr<PlayerCatalog> { return std::make_shared<FixedPlayerCatalog>(); },
    {.name = "playerCatalogProvider"});

} // namespace tavoro
