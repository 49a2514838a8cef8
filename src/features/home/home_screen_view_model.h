// The home page ("/"): the hero's state and slides, the rails in the profile's section order,
// and the catalogue-wide search that replaces both while a search is active. A few seconds after
// the page is first shown the search indexes are loaded into the search worker, so the first
// search is quick.
#pragma once

#include "framework/qml_container.h"
#include "home_rails_model.h"
#include "home_search_results.h"
#include "shared/library/continue_watching_cards.h"

#include "core/catalog_state/watch_history_notifier.h"
#include "framework/cells.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/playlist_refresh/playlist_background_refresh.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

class HomeScreenViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool searchActive READ searchActive NOTIFY searchActiveChanged)
    Q_PROPERTY(tavoro::HomeSearchResults *search READ search CONSTANT)
    // "loading", "slides", "noPlaylist", "noMovies", "noMatch"
    Q_PROPERTY(QString heroState READ heroState NOTIFY heroChanged)
    Q_PROPERTY(QVariantList heroSlides READ heroSlides NOTIFY heroChanged)
    // the key of the slide list: the same while the matched list is only refreshed
    Q_PROPERTY(QString heroKey READ heroKey NOTIFY heroChanged)
    Q_PROPERTY(tavoro::HomeRailsModel *rails READ rails CONSTANT)
    // every visible rail has settled with nothing to show
    Q_PROPERTY(bool railsSettledEmpty READ railsSettledEmpty NOTIFY railsChanged)
    // the window's width and the strip thumbnail's, for the number of hero slides
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY heroChanged)
    Q_PROPERTY(double thumbWidth READ thumbWidth WRITE setThumbWidth NOTIFY heroChanged)
    // while held, the rails' cells are neither read nor built: the page's first frame comes
    // without their work (a page made from C++ starts them at once)
    Q_PROPERTY(bool railsHeld READ railsHeld WRITE setRailsHeld NOTIFY railsHeldChanged)

public:
    explicit HomeScreenViewModel(QObject *parent = nullptr);
    explicit HomeScreenViewModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~HomeScreenViewModel() override;

    bool searchActive() const { return m_searchActive; }
    HomeSearchResults *search() const { return m_search; }
    QString heroState() const { return m_heroState; }
    QVariantList heroSlides() const { return m_heroSlides; }
    QString heroKey() const { return m_heroKey; }
    HomeRailsModel *rails() const { return m_rails; }
    bool railsSettledEmpty() const { return m_railsSettledEmpty; }
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    double thumbWidth() const { return m_thumbWidth; }
    void setThumbWidth(double width);
    bool railsHeld() const { return m_railsHeld; }
    void setRailsHeld(bool held);
    // a playlist refresh runs (the hero's choice waits for it; its callout shows it)
    bool refreshing() const { return m_refresh.phase == PlaylistRefreshPhase::refreshing; }

    // The page is on screen: starts the search worker's warm-up once, a few seconds later.
    Q_INVOKABLE void pageShown();
    // Removes a continue-watching card (its whole title, or the channel from the recent ones).
    Q_INVOKABLE void removeContinueWatching(int row);
    // A TMDB-only slide leads to the movies page; while the playlist is being prepared it shows
    // a note to wait instead and answers false.
    Q_INVOKABLE bool moviesPageReady() const;
    // What opens the detail page of a slide's catalogue film (the slides are its list); invalid
    // for a slide without one.
    Q_INVOKABLE QVariant slideDetailRequest(qint64 streamId) const;

Q_SIGNALS:
    void searchActiveChanged();
    void heroChanged();
    void railsChanged();
    void railsHeldChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void componentComplete() override;
    void init();
    void startRails();
    // what a change makes stale: the hero, the rails or both
    enum Part { heroPart = 1, railsPart = 2, bothParts = heroPart | railsPart };
    void scheduleRebuild(int parts = bothParts);
    void rebuildHero();
    void rebuildRails();
    void updateSearch();
    QCoro::Task<> warmUp();
    // Subscribes once to a cell only some states of the page need.
    template<typename P>
    void watchLazily(const QString &name, const P &provider, int parts)
    {
        if (m_lazy.contains(name))
            return;
        m_lazy.insert(name);
        m_subscriptions.push_back(m_cells->listen(provider, [this, parts](const auto &) { scheduleRebuild(parts); }));
    }

    fw::ProviderContainer *m_cells{nullptr};
    HomeSearchResults *m_search{nullptr};
    HomeRailsModel *m_rails{nullptr};
    bool m_searchActive{false};
    QString m_heroState{QStringLiteral("loading")};
    QVariantList m_heroSlides;
    QList<Movie> m_heroMovies;
    QString m_heroKey;
    bool m_railsSettledEmpty{false};
    bool m_railsHeld{false};
    bool m_complete{false};
    bool m_railsStarted{false};
    PlaylistRefreshRunState m_refresh;
    double m_windowWidth{1280};
    double m_thumbWidth{100};
    WatchHistoryEntries m_continueWatching;
    std::optional<ContinueWatchingTitles> m_continueTitles;
    bool m_warmUpStarted{false};
    QSet<QString> m_lazy;
    QTimer m_rebuild;
    int m_stale{0};
    QTimer m_warmUpDelay;
    std::vector<fw::Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
