// The one record a film or show detail page publishes below its copy: the cast, the action bar,
// the resume and download lines, the recommended titles and the other sources. Built alone from
// the request's facts and the values the page read from its cells; both pages only publish it.
#pragma once

#include "core/library/movie_detail_facts.h"
#include "core/library/series_detail_rules.h"
#include "core/models/series.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace tavoro {

class AppLocalizations;

namespace detailrecord {
inline constexpr int recommendationsShown = 18;
inline constexpr int sourceTagsShown = 4;
} // namespace detailrecord

struct DetailRecord {
    QVariantList cast;
    // "ready" with cards, "loading" while the credits are asked for, else "none"
    QString castState{QStringLiteral("none")};
    QVariantList actions;
    // a show's "S1 · E3 · The Trip" and its download line; a film's come from its facts
    QString resumeLabel;
    QString downloadStatusText;
    QVariantList recommendations;
    // the inputs' recommendations the cards stand for, in the cards' order
    QList<int> recommendationPicks;
    QVariantList sources;
    bool operator==(const DetailRecord &) const = default;
};

// The credits as the page read them: none before they came; loading while asked for.
struct DetailCredits {
    std::optional<QList<QJsonObject>> entries;
    bool loading{false};
};

// A recommended title or another source of the item, as its card shows it. id is the catalogue
// entry's; menuTarget is the card's options menu (films only).
struct DetailCard {
    qint64 id{0};
    QString title;
    QString flag;
    QString poster;
    QStringList tags;
    std::optional<QVariantMap> menuTarget;
};

// What a card's options menu acts on: the catalogue film or show, named and pictured as the card
// shows it.
QVariantMap movieCardMenuTarget(const Movie &movie, const QString &name, const QString &poster);
QVariantMap seriesCardMenuTarget(const Series &series, const QString &name, const QString &poster);

struct MovieDetailInputs {
    qint64 streamId{0};
    MoviePlaybackFacts facts;
    MovieTvActionInputs actions;
    DetailCredits credits;
    // in TMDB's order; the item itself is left out of the cards
    QList<DetailCard> recommendations;
    QList<DetailCard> sources;
};

struct SeriesDetailInputs {
    qint64 seriesId{0};
    QString showName;
    std::optional<SeriesPlaybackFacts> facts;
    // the address of the facts' episode, empty without an account
    bool hasStreamUrl{false};
    bool hasService{false};
    bool favourite{false};
    bool validTrailer{false};
    bool trailerLoading{false};
    bool episodePicker{false};
    // a queued download waits while playback holds the account's connection
    bool playbackHoldsConnection{false};
    DetailCredits credits;
    QList<DetailCard> recommendations;
    QList<DetailCard> sources;
};

DetailRecord buildMovieDetailRecord(const MovieDetailInputs &inputs);
DetailRecord buildSeriesDetailRecord(const SeriesDetailInputs &inputs, const AppLocalizations &texts);

} // namespace tavoro
