// The full-page grids behind "see more": every catalogue title of one TMDB genre (two waves of
// TMDB pages, the most voted first), and the trending and recommendation grids that start from
// the titles of their rail and load three more TMDB pages on request. Only titles the provider
// carries and the profile can follow are shown, as full catalogue records. Each grid cell stays
// 300 s after its last viewer.
#pragma once

#include "core/discovery/genre_browse_index.h"
#include "core/discovery/trending_match.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "framework/cells.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavoro {

class TmdbService;

namespace homebrowse {
inline constexpr std::chrono::seconds linger{300};
inline constexpr int firstWaveLastPage = 5;
inline constexpr int secondWaveLastPage = 20;
inline constexpr int pagesPerLoad = 3;
inline constexpr int yieldEvery = 8;
} // namespace homebrowse

// Light catalogue record of a TMDB title through the index: title, then original title; no
// whole-catalogue scan.
std::optional<Movie> _matchGenreBrowseMovie(const CatalogMovieTitleMatchIndex &index, const TmdbMovie &movie);
std::optional<Series> _matchGenreBrowseShow(const CatalogSeriesTitleMatchIndex &index, const TmdbShow &show);

// Pages of TMDB titles to new catalogue records: matched through the genre browse index, each id
// once (added to seen), hydrated, titles the languages cannot follow dropped.
QCoro::Task<QList<Movie>> _matchBrowsePage(fw::ProviderContainer &container, QList<TmdbMovie> page,
                                           std::shared_ptr<QSet<qint64>> seen, QStringList languages);
QCoro::Task<QList<Series>> _matchBrowsePage(fw::ProviderContainer &container, QList<TmdbShow> page,
                                            std::shared_ptr<QSet<qint64>> seen, QStringList languages);

qint64 browseIdOf(const Movie &movie);
qint64 browseIdOf(const Series &series);

extern const fw::StreamProviderFamily<QList<Movie>, int> tmdbGenreMoviesProvider;
extern const fw::StreamProviderFamily<QList<Series>, int> tmdbGenreShowsProvider;

template<typename T>
struct TrendingBrowseState {
    QList<T> items;
    bool hasMore{false};
    bool isLoadingMore{false};
    bool operator==(const TrendingBrowseState &) const = default;
};

// The paging shared by the trending and recommendation grids; Base is the cell's notifier kind
// (keyed or not).
template<typename T, typename Tmdb, typename Base>
class TrendingBrowseNotifierBase : public Base {
public:
    // Up to three more pages; never fails: a failure ends the paging and keeps what is shown.
    QCoro::Task<> loadMore()
    {
        const auto *current = this->stateOrNull();
        if (m_loadingMore || !current || !current->hasValue() || !current->valueOrNull()->hasMore)
            co_return;
        auto self = this->retainSelf();
        m_loadingMore = true;
        const int generation = m_generation;
        const QList<T> shown = current->valueOrNull()->items;
        this->setData({shown, true, true});
        const int first = m_nextPage;
        const int last = std::min(first + homebrowse::pagesPerLoad - 1, maxPage());
        bool exhausted = last >= maxPage();
        auto seen = std::make_shared<QSet<qint64>>();
        for (const T &item : shown)
            seen->insert(browseIdOf(item));
        QList<T> added;
        try {
            std::vector<QCoro::Task<QList<Tmdb>>> requests;
            for (int page = first; page <= last; ++page)
                requests.push_back(fetchPage(page));
            QList<QList<Tmdb>> pages;
            for (auto &request : requests)
                pages.append(co_await std::move(request));
            for (const QList<Tmdb> &page : std::as_const(pages))
                exhausted = exhausted || page.isEmpty();
            for (const QList<Tmdb> &page : std::as_const(pages)) {
                if (!this->mounted())
                    co_return;
                added.append(co_await _matchBrowsePage(this->ref().container(), page, seen, languages()));
            }
        } catch (const std::exception &) {
            exhausted = true;
        }
        if (!this->mounted() || generation != m_generation)
            co_return; // a newer build already reset the paging
        m_nextPage = last + 1;
        m_loadingMore = false;
        this->setData({shown + added, !exhausted, false});
    }

    int nextPage() const { return m_nextPage; }

protected:
    virtual int initialPageCount() const = 0;
    virtual int maxPage() const = 0;
    virtual QCoro::Task<QList<Tmdb>> fetchPage(int page) = 0;

    // The build's common steps around the rail's items.
    TrendingBrowseState<T> startPaging(QList<T> railItems)
    {
        ++m_generation;
        m_loadingMore = false;
        m_nextPage = initialPageCount() + 1;
        return {std::move(railItems), m_nextPage <= maxPage(), false};
    }
    QStringList languages() const { return this->ref().container().read(catalogProfilePreferencesProvider).preferredLanguages; }

private:
    int m_nextPage{1};
    int m_generation{0};
    bool m_loadingMore{false};
};

class TrendingShowsBrowseNotifier
    : public TrendingBrowseNotifierBase<Series, TmdbShow, fw::AsyncNotifier<TrendingBrowseState<Series>>> {
public:
    QCoro::Task<TrendingBrowseState<Series>> build() override;

protected:
    int initialPageCount() const override { return 2; }
    int maxPage() const override { return 15; }
    QCoro::Task<QList<TmdbShow>> fetchPage(int page) override;
};

class TrendingMoviesBrowseNotifier
    : public TrendingBrowseNotifierBase<Movie, TmdbMovie, fw::AsyncNotifier<TrendingBrowseState<Movie>>> {
public:
    QCoro::Task<TrendingBrowseState<Movie>> build() override;

protected:
    int initialPageCount() const override { return 3; }
    int maxPage() const override { return 15; }
    QCoro::Task<QList<TmdbMovie>> fetchPage(int page) override;
};

class RecommendedShowsBrowseNotifier
    : public TrendingBrowseNotifierBase<Series, TmdbShow, fw::AsyncFamilyNotifier<TrendingBrowseState<Series>, qint64>> {
public:
    QCoro::Task<TrendingBrowseState<Series>> build(const qint64 &tmdbId) override;

protected:
    int initialPageCount() const override { return 1; }
    int maxPage() const override { return 5; }
    QCoro::Task<QList<TmdbShow>> fetchPage(int page) override;
};

class RecommendedMoviesBrowseNotifier
    : public TrendingBrowseNotifierBase<Movie, TmdbMovie, fw::AsyncFamilyNotifier<TrendingBrowseState<Movie>, qint64>> {
public:
    QCoro::Task<TrendingBrowseState<Movie>> build(const qint64 &tmdbId) override;

protected:
    int initialPageCount() const override { return 1; }
    int maxPage() const override { return 5; }
    QCoro::Task<QList<TmdbMovie>> fetchPage(int page) override;
};

inline const auto trendingShowsBrowseProvider = fw::AsyncNotifierProvider<TrendingShowsBrowseNotifier>(
    {.name = "trendingShowsBrowseProvider", .autoDispose = true, .disposeDelay = homebrowse::linger});
inline const auto trendingMoviesBrowseProvider = fw::AsyncNotifierProvider<TrendingMoviesBrowseNotifier>(
    {.name = "trendingMoviesBrowseProvider", .autoDispose = true, .disposeDelay = homebrowse::linger});
inline const auto recommendedShowsBrowseProvider = fw::AsyncNotifierProviderFamily<RecommendedShowsBrowseNotifier>(
    {.name = "recommendedShowsBrowseProvider", .autoDispose = true, .disposeDelay = homebrowse::linger});
inline const auto recommendedMoviesBrowseProvider = fw::AsyncNotifierProviderFamily<RecommendedMoviesBrowseNotifier>(
    {.name = "recommendedMoviesBrowseProvider", .autoDispose = true, .disposeDelay = homebrowse::linger});

} // namespace tavoro
