// A library screen (films or shows): which body shows (discovery page, a category's grid, a
// genre's grid, a full new-arrivals or must-watch list, or search results), the category pills,
// the grid's titles with their state, and the discovery rails. Requests left by other screens (a
// genre, the trending list) are taken once the screen exists. A kind's screen view model gives it
// its LibraryKind.
#pragma once

#include "continue_watching_cards.h"
#include "framework/qml_container.h"
#include "library_discovery_rails_model.h"
#include "library_kind.h"
#include "library_tile_model.h"

#include "framework/cells.h"

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

class BrowseRequestConsumer;

// The artwork of a browse genre's tile among the app's resources ("qrc:/…/movie_28.jpg").
QString tmdbGenreArtworkUrl(DiscoveryContentKind kind, int genreId);

class LibraryScreenViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made as a kind's screen view model")
    Q_INTERFACES(QQmlParserStatus)
    // "discovery", "catalog", "genre", "trending", "newArrivals", "mustWatch"
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
    // the body shown: the mode's, or "search" while a search text is entered
    Q_PROPERTY(QString body READ body NOTIFY modeChanged)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY modeChanged)
    Q_PROPERTY(int genreId READ genreId NOTIFY modeChanged)
    // the header of a full list: {key, title} (a message key and the watched title it names)
    Q_PROPERTY(QVariantMap listTitle READ listTitle NOTIFY modeChanged)
    // what a failed grid says: {icon, titleKey, messageKey (may be empty), retry (bool)}; a
    // search failure has fixed texts instead (titleText, messageText)
    Q_PROPERTY(QVariantMap failure READ failure NOTIFY modeChanged)
    Q_PROPERTY(QString sortMode READ sortMode NOTIFY sortModeChanged)
    Q_PROPERTY(tavoro::LibraryTileModel *grid READ grid CONSTANT)
    // "loading", "failed", "ready"
    Q_PROPERTY(QString gridState READ gridState NOTIFY gridChanged)
    Q_PROPERTY(bool gridLoadingMore READ gridLoadingMore NOTIFY gridChanged)
    Q_PROPERTY(tavoro::LibraryDiscoveryRailsModel *rails READ rails CONSTANT)
    Q_PROPERTY(QVariantList browseGenres READ browseGenres CONSTANT)
    // the cards of the continue-watching rail; none while the profile hides that section
    Q_PROPERTY(tavoro::ContinueWatchingRailModel *continueWatching READ continueWatching NOTIFY continueWatchingChanged)
    // the profile has a playlist (else the discovery page shows only the way to add one)
    Q_PROPERTY(bool hasPlaylist READ hasPlaylist NOTIFY hasPlaylistChanged)
    // the catalogue has no visible title of the kind, or no file of it: the discovery page offers
    // a playlist refresh instead of its rails
    Q_PROPERTY(bool catalogueEmpty READ catalogueEmpty NOTIFY hasPlaylistChanged)
    // what the views draw differently per kind: the object name prefix ("vod", "series"), the
    // message keys (titleKey, emptyKey, failedKey, failedMessageKey, trendingKey), the sort
    // header's kind, the card menu's kind, the grid tile's width to height and the wait before
    // a grid tile looks up its artwork (ms)
    Q_PROPERTY(QVariantMap look READ look CONSTANT)

public:
    // the container comes through takeContainer (from the engine, or the kind's own constructor)
    LibraryScreenViewModel(std::unique_ptr<LibraryKind> kind, QObject *parent = nullptr);
    ~LibraryScreenViewModel() override;

    QString mode() const { return m_mode; }
    QString body() const;
    QVariantList categories() const { return m_categories; }
    QString selectedCategoryId() const;
    QString searchText() const { return m_search; }
    int genreId() const { return m_genreId; }
    QVariantMap listTitle() const;
    QVariantMap failure() const;
    QString sortMode() const;
    LibraryTileModel *grid() const { return m_grid; }
    QString gridState() const { return m_gridState; }
    bool gridLoadingMore() const { return m_gridLoadingMore; }
    LibraryDiscoveryRailsModel *rails() const { return m_rails; }
    ContinueWatchingRailModel *continueWatching() const { return m_continueWatching; }
    // {id, key, artwork} of the TMDB genres offered for browsing, in display order
    QVariantList browseGenres() const;
    bool hasPlaylist() const;
    bool catalogueEmpty() const;
    QVariantMap look() const { return m_look; }

    Q_INVOKABLE void showDiscovery();
    // While the genre tiles are at least partly on screen the title index of the genre grids is
    // computed (and kept); a page that never shows them never starts it.
    Q_INVOKABLE void setGenreTilesVisible(bool visible);
    Q_INVOKABLE void selectCategory(const QString &categoryId);
    Q_INVOKABLE void openGenre(int genreId);
    Q_INVOKABLE void openList(const QString &listMode);
    Q_INVOKABLE void openTrending();
    // TMDB's recommendations for a watched title, as a paged grid.
    Q_INVOKABLE void openRecommendations(const QString &title, qint64 tmdbId);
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
    void continueWatchingChanged();

protected:
    void takeContainer(fw::ProviderContainer &cells) final;

private:
    void init();
    void setMode(const QString &mode);
    void rebindGrid();
    void showList(const LibraryKind::ListUpdate &update);
    void setGridState(const QString &state);
    void rebuildRails();
    // While the catalogue's first build has not merged this kind, the screen lands once on the
    // first visible category instead of an empty discovery page.
    void applyColdLandingIfNeeded();

    fw::ProviderContainer *m_cells{nullptr};
    std::unique_ptr<LibraryKind> m_kind;
    const LibraryKindCells &m_kindCells;
    QVariantMap m_look;
    QString m_mode{QStringLiteral("discovery")};
    int m_genreId{0};
    // the watched title whose recommendations the trending body shows
    QString m_seedTitle;
    qint64 m_seedTmdbId{0};
    QString m_search;
    QVariantList m_categories;
    bool m_coldLandingApplied{false};
    LibraryTileModel *m_grid;
    QString m_gridState{QStringLiteral("loading")};
    bool m_gridLoadingMore{false};
    bool m_gridHasMore{false};
    QTimer m_growthQuiet;
    LibraryDiscoveryRailsModel *m_rails;
    LibraryRailTiles m_railTiles{this};
    ContinueWatchingRailModel *m_continueWatching{nullptr};
    std::vector<fw::Subscription> m_subscriptions;
    // the grid's current list cell; replaced when the body changes
    std::vector<fw::Subscription> m_gridSubscriptions;
    std::unique_ptr<BrowseRequestConsumer> m_requests;
    std::optional<fw::Subscription> m_genreIndexWarmUp;
};

} // namespace tavoro
