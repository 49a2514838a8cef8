// The cards of one home rail or search row as QML reads them: kind ("movie", "series", "live",
// "history"), title, poster, second line, progress, the location a click opens (the player) or
// the detail a click shows. Film and show cards ask once, after being shown, for their official
// (TMDB) title and poster; an answer for a row that has since changed is dropped.
#pragma once

#include "core/discovery/browse_requests.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"
#include "framework/cells.h"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tavoro {

// The card that ends a rail: the full grid behind it (a seed's recommendations, a genre, the
// trending series) or the live screen's favourites.
struct HomeRailClosing {
    enum class Action { recommendations, genre, trending, manageFavorites };
    Action action{Action::trending};
    DiscoveryContentKind kind{DiscoveryContentKind::series};
    int genreId{0};
    RecommendationsSeed seed;
    // the rail shows only part of its list
    bool cut{false};
    bool operator==(const HomeRailClosing &) const = default;
};

struct HomeCard {
    QString key;
    QString kind;
    qint64 id{0};
    QString title;
    QString posterUrl;
    QString subtitle;
    double progress{-1};
    // a player location, or empty when the card opens a detail
    QString location;
    QVariantMap detail;
    // what the official artwork is looked up by ("" for none)
    QString lookupTitle;
    std::optional<QString> lookupYear;
    // the catalogue title a film or show card opens the detail of
    std::optional<Movie> movie;
    std::optional<Series> series;
    std::optional<HomeRailClosing> closing;
    bool operator==(const HomeCard &) const = default;
};

HomeCard homeMovieCard(const Movie &movie);
HomeCard homeSeriesCard(const Series &series);
HomeCard homeLiveCard(const StreamItem &channel);
// A closing card labelled by its rail ("seeMore"), or the favourites' manage card ("manage").
HomeCard homeClosingCard(const QString &key, const QString &label, HomeRailClosing closing);
// Writes the closing card's request into its cell and gives the location to go to.
QString applyHomeRailClosing(fw::ProviderContainer &cells, const HomeRailClosing &closing);

class HomeCardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        keyRole = Qt::UserRole + 1,
        kindRole,
        cardIdRole,
        titleRole,
        posterUrlRole,
        subtitleRole,
        progressRole,
        locationRole,
        cutRole
    };

    explicit HomeCardModel(fw::ProviderContainer &cells, QObject *parent = nullptr);
    ~HomeCardModel() override;

    // Keeps rows whose card is unchanged, so a rebuilt rail does not flicker.
    void setCards(QList<HomeCard> cards);
    const QList<HomeCard> &cards() const { return m_cards; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_cards.size()); }

    Q_INVOKABLE QVariantMap detailOf(int row) const;
    // What opens a film's or show's detail page (the row's list of the same kind is its list to
    // step through); {kind: "movie" | "series", request}, or empty for another card.
    Q_INVOKABLE QVariantMap detailRequestOf(int row) const;
    Q_INVOKABLE QString locationOf(int row) const;
    // A closing card: its request goes into its cell; the location to go to, or "" for another card.
    Q_INVOKABLE QString openClosing(int row);
    // Asks once per card for its official title and poster.
    Q_INVOKABLE void requestArtwork(int row);

Q_SIGNALS:
    void countChanged();

private:
    fw::ProviderContainer &m_cells;
    QList<HomeCard> m_cards;
    QSet<QString> m_asked;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
