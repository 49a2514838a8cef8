// The movie library screen: which body shows (discovery page, a category's grid, a genre's grid,
// a full new-arrivals or must-watch list, or search results), the category pills, the grid's
// films with their state, and the discovery rails. Requests left by other screens (a genre to
// open) are taken once the screen exists.
#pragma once

#include "library_tile_model.h"
#include "vod_discovery_rails_model.h"

#include "core/models/movie.h"
#include "framework/cells.h"

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace tavoro {

class BrowseRequestConsumer;

class VodScreenViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "discovery", "catalog", "genre", "trending", "newArrivals", "mustWatch"
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
    // the body shown: the mode's, or "search" while a search text is entered
    Q_PROPERTY(QString body READ body NOTIFY modeChanged)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY modeChanged)
    Q_PROPERTY(int genreId READ genreId NOTIFY modeChanged)
    Q_PROPERTY(QString sortMode READ sortMode NOTIFY sortModeChanged)
    Q_PROPERTY(tavoro::LibraryTileModel *grid READ grid CONSTANT)
    // "loading", "failed", "ready"
    Q_PROPERTY(QString gridState READ gridState NOTIFY gridChanged)
    Q_PROPERTY(bool gridLoadingMore READ gridLoadingMore NOTIFY gridChanged)
    Q_PROPERTY(tavoro::VodDiscoveryRailsModel *rails READ rails CONSTANT)
    Q_PROPERTY(QVariantList browseGenres READ browseGenres CONSTANT)
    // the profile has a playlist (else the discovery page shows only the way to add one)
    Q_PROPERTY(bool hasPlaylist READ hasPlaylist NOTIFY hasPlaylistChanged)

public:
    explicit VodScreenViewModel(QObject *parent = nullptr);
    explicit VodScreenViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~VodScreenViewModel() override;

    QString mode() const { return m_mode; }
    QString body() const;
    QVariantList categories() const { return m_categories; }
    QString selectedCategoryId() const;
    QString searchText() const { return m_search; }
    int genreId() const { return m_genreId; }
    QString sortMode() const;
    LibraryTileModel *grid() const { return m_grid; }
    QString gridState() const { return m_gridState; }
    bool gridLoadingMore() const { return m_gridLoadingMore; }
    VodDiscoveryRailsModel *rails() const { return m_rails; }
    // {id, key} of the TMDB genres offered for browsing, in display order
    QVariantList browseGenres() const;
    bool hasPlaylist() const;

    Q_INVOKABLE void showDiscovery();
    Q_INVOKABLE void selectCategory(const QString &categoryId);
    Q_INVOKABLE void openGenre(int genreId);
    Q_INVOKABLE void openList(const QString &listMode);
    Q_INVOKABLE void openTrending();
    // The grid reached its end: the next pages of a paged list (trending), when there are more.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void closeList();
    Q_INVOKABLE void chooseSortMode(const QString &modeName);
    Q_INVOKABLE void retry();
    // Records a category chosen in the categories menu among the recent ones.
    Q_INVOKABLE void recordRecentCategory(const QString &categoryId);
    Q_INVOKABLE QVariantList recentCategoryIds() const;

Q_SIGNALS:
    void modeChanged();
    void categoriesChanged();
    void selectedCategoryChanged();
    void sortModeChanged();
    void gridChanged();
    void hasPlaylistChanged();

private:
    void init();
    void setMode(const QString &mode);
    void rebindGrid();
    void showGridList(const QList<Movie> &movies, bool officialTitles);
    void setGridState(const QString &state);
    void rebuildRails();
    QCoro::Task<> runSearch(QList<Movie> movies, QString query, int generation);

    fw::ProviderContainer &m_cells;
    QString m_mode{QStringLiteral("discovery")};
    int m_genreId{0};
    QString m_search;
    QVariantList m_categories;
    LibraryTileModel *m_grid;
    QString m_gridState{QStringLiteral("loading")};
    bool m_gridLoadingMore{false};
    bool m_gridHasMore{false};
    QTimer m_growthQuiet;
    VodDiscoveryRailsModel *m_rails;
    std::vector<fw::Subscription> m_subscriptions;
    // the grid's current list cell; replaced when the body changes
    std::vector<fw::Subscription> m_gridSubscriptions;
    // the lists the rails show, kept so a rail keeps its tiles while others change
    std::vector<LibraryTileModel *> m_railTiles;
    int m_searchGeneration{0};
    std::unique_ptr<BrowseRequestConsumer> m_requests;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
