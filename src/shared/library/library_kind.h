// One kind of on-demand library (films, shows) as the shared library screen reads it: its
// category cells, the texts and measures its views use, the list behind each body, and its
// discovery rails. LibraryKindOf (library_kind_of.h) builds one from a kind's traits.
#pragma once

#include "library_discovery_rails_model.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/section_layout.h"
#include "core/discovery/discovery_genre_families.h"
#include "core/library/vod_library_cells.h"
#include "core/prefs/appearance_preferences.h"
#include "framework/cells.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace tavoro {

struct Category;
class LibraryTileSource;
class LibraryTileModel;

struct LibraryKindCells {
    DiscoveryContentKind kind;
    const fw::NotifierProvider<SelectedLibraryCategoryNotifier> &selected;
    const fw::FutureProvider<QList<Category>> &categories;
    const fw::NotifierProvider<HiddenCategoriesNotifier> &hidden;
    const fw::NotifierProvider<RecentCatalogCategoriesNotifier> &recent;
    const fw::NotifierProvider<CatalogSortModeNotifier> &sortMode;
    const fw::NotifierProvider<SectionLayoutNotifier<CatalogDiscoverySection>> &sectionLayout;
    // whether the merged catalogue has a visible title of the kind
    const fw::FutureProvider<bool> &hasTitles;
    // the catalogue kind of the stored files and the cold start ("movies", "series")
    QString catalogKind;
    // the whole catalogue's title sort keys, made in the background while the screen exists
    const fw::FutureProvider<qsizetype> &titleKeys;
};

// The tile models of the rails, kept from one build of the rails to the next so a rail keeps
// its tiles (and its scroll place) while others change.
class LibraryRailTiles {
public:
    explicit LibraryRailTiles(QObject *owner) : m_owner(owner) {}
    void restart() { m_used = 0; }
    LibraryTileModel *next();

private:
    QObject *m_owner;
    std::vector<LibraryTileModel *> m_models;
    std::size_t m_used{0};
};

class LibraryKind {
public:
    struct ListUpdate {
        // "loading", "failed", "ready"
        QString state;
        std::shared_ptr<const LibraryTileSource> tiles;
        bool hasMore{false};
        bool loadingMore{false};
        // a list that arrives in parts (a genre's titles)
        bool growing{false};
    };
    using Sink = std::function<void(const ListUpdate &)>;

    virtual ~LibraryKind() = default;
    virtual const LibraryKindCells &cells() const = 0;
    // Message keys and measures the views read (see LibraryScreenViewModel::look).
    virtual QVariantMap look() const = 0;
    // What a body's list depends on besides its name.
    struct ListArgs {
        int genreId{0};
        // a watched title's TMDB id: the trending body shows its recommendations (0: trending)
        qint64 seedTmdbId{0};
        QString query;
        bool officialTitles{true};
    };
    // The list behind a body ("catalog", "search", "genre", "trending", "newArrivals",
    // "mustWatch"); "search" filters the sorted slice by the query.
    virtual std::vector<fw::Subscription> follow(fw::ProviderContainer &cells, const QString &body, const ListArgs &args,
                                                 Sink sink) = 0;
    virtual void loadMoreTrending(fw::ProviderContainer &cells, qint64 seedTmdbId) = 0;
    // Retry of the list behind a body.
    virtual void invalidateList(fw::ProviderContainer &cells, const QString &body, int genreId, qint64 seedTmdbId) = 0;
    virtual std::vector<fw::Subscription> listenRails(fw::ProviderContainer &cells, std::function<void()> changed) = 0;
    virtual QList<DiscoveryRail> rails(fw::ProviderContainer &cells, LibraryRailTiles &pool) = 0;
};

} // namespace tavoro
