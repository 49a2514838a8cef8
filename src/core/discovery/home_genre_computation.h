// The home genre rails computed from plain data: every watched title votes for the genre families
// of its catalogue entry, the families with most votes (padded with default ones) form a pool of
// five that turns by two places a week, and the first two families with at least six titles
// become rails of up to 18 ids, TMDB's most voted titles of the family first. A pure function of
// its input, meant for a background worker. The catalogue side is read through a
// HomeGenreCatalogIndex, which a caller may keep for as long as the catalogue stays the same.
#pragma once

#include "home_genre_catalog_index.h"
#include "home_genre_payload.h"
#include "home_genre_scoring.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tavoro {

// What the rails take of the profile: its history, TMDB's popularity lists and the week.
struct HomeGenreProfileInput {
    QList<HomeGenreHistoryItem> history;
    QHash<QString, QList<HomeGenrePopularityEntry>> moviePopularity;
    QHash<QString, QList<HomeGenrePopularityEntry>> seriesPopularity;
    int periodIndex{0};
};

// The input already read; a caller that holds the records builds it without the map form.
struct HomeGenreComputationInput {
    QList<HomeGenrePayloadItem> movies;
    QList<HomeGenrePayloadItem> series;
    QHash<QString, QString> movieCategories;
    QHash<QString, QString> seriesCategories;
    QList<HomeGenreHistoryItem> history;
    QHash<QString, QList<HomeGenrePopularityEntry>> moviePopularity;
    QHash<QString, QList<HomeGenrePopularityEntry>> seriesPopularity;
    int periodIndex{0};
    QString language{QStringLiteral("en-US")};
};

// The rails of a profile against indexed catalogues (each kind scored in its index's language).
QJsonObject homeGenreComputation(const HomeGenreCatalogIndex &movies, const HomeGenreCatalogIndex &series,
                                 const HomeGenreProfileInput &profile);
QJsonObject homeGenreComputation(const HomeGenreComputationInput &input);
// {"movies", "series", "movieCategories", "seriesCategories", "history", "moviePopularity",
// "seriesPopularity", "periodIndex", "lang"} -> {"movieScores", "seriesScores",
// "watchedMovieIds", "watchedSeriesIds", "rows"}.
QJsonObject homeGenreComputationInBackground(const QJsonObject &input);

} // namespace tavoro
