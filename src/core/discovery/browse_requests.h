// See-more requests that travel from an opener (home page, discovery page) to the movies or
// series screen: written into a cell, taken and cleared once by the screen of that kind.
#pragma once

#include "discovery_genre_families.h"

#include "framework/cells.h"

#include <optional>

namespace tavoro {

struct GenreBrowseRequest {
    int genreId{0};
    DiscoveryContentKind kind{DiscoveryContentKind::movie};
    bool operator==(const GenreBrowseRequest &) const = default;
};

struct RecommendationsSeed {
    QString title;
    qint64 tmdbId{0};
    bool operator==(const RecommendationsSeed &) const = default;
};

struct RecommendationsBrowseRequest {
    DiscoveryContentKind kind{DiscoveryContentKind::movie};
    RecommendationsSeed seed;
    bool operator==(const RecommendationsBrowseRequest &) const = default;
};

class GenreBrowseRequestNotifier : public fw::Notifier<std::optional<GenreBrowseRequest>> {
public:
    std::optional<GenreBrowseRequest> build() override { return std::nullopt; }
    void set(GenreBrowseRequest request) { setState(request); }
    void clear() { setState(std::nullopt); }
};

class TrendingBrowseRequestNotifier : public fw::Notifier<std::optional<DiscoveryContentKind>> {
public:
    std::optional<DiscoveryContentKind> build() override { return std::nullopt; }
    // The only opener asks for the series grid.
    DiscoveryContentKind open()
    {
        setState(DiscoveryContentKind::series);
        return DiscoveryContentKind::series;
    }
    void clear() { setState(std::nullopt); }
};

class RecommendationsBrowseRequestNotifier : public fw::Notifier<std::optional<RecommendationsBrowseRequest>> {
public:
    std::optional<RecommendationsBrowseRequest> build() override { return std::nullopt; }
    void set(RecommendationsBrowseRequest request) { setState(std::move(request)); }
    void clear() { setState(std::nullopt); }
};

inline const auto genreBrowseRequestProvider =
    fw::NotifierProvider<GenreBrowseRequestNotifier>({.name = "genreBrowseRequestProvider"});
inline const auto trendingBrowseRequestProvider =
    fw::NotifierProvider<TrendingBrowseRequestNotifier>({.name = "trendingBrowseRequestProvider"});
inline const auto recommendationsBrowseRequestProvider =
    fw::NotifierProvider<RecommendationsBrowseRequestNotifier>({.name = "recommendationsBrowseRequestProvider"});

// What a screen of one kind does with the three cells: after the current notification it takes
// a request of its kind (clearing it) and hands it to the screen's opener. The screen owns it;
// destroying it (the screen going away) drops a pending take.
class BrowseRequestConsumer : public QObject {
public:
    struct Handlers {
        std::function<void(int genreId)> openGenre;
        std::function<void()> openTrending;
        std::function<void(const RecommendationsSeed &seed)> openRecommendations;
    };

    BrowseRequestConsumer(fw::ProviderContainer &container, DiscoveryContentKind kind, Handlers handlers,
                          QObject *parent = nullptr);

private:
    void schedule();
    void take();

    fw::ProviderContainer &m_container;
    DiscoveryContentKind m_kind;
    Handlers m_handlers;
    std::vector<fw::Subscription> m_subscriptions;
    bool m_pending{false};
};

} // namespace tavoro
