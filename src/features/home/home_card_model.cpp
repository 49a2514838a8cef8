/*
 * Turns catalogue films, shows and channels into cards, serves them to QML as a flat list, and
 * works out what a click on each one opens. The factory functions fill a card from catalogue data,
 * setCards() merges a new list into the shown one, and requestArtwork() later writes looked-up
 * titles and pictures into the stored rows. The set of asked keys links the last two: it prevents
 * repeated lookups and tells setCards() which rows may already hold official texts. A card with a
 * location goes straight to that place, while a film or show without one opens a detail through
 * detailRequestOf().
 */
#include "home_card_model.h"

#include "core/arrangement/selected_live_category.h"
#include "core/library/movie_detail_facts.h"
#include "core/library/movie_detail_request.h"
#include "core/library/series_detail_request.h"
#include "core/models/display_labels.h"
#include "core/models/title_normalization.h"
#include "core/tmdb/enrichment_cells.h"
#include "framework/caught.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_locations.h"

#include <QPointer>

namespace tavoro {

namespace {

QString cardText(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// A year found in the name wins over the catalogue's own field. A blank or "0" field counts as no
// year.
std::optional<QString> yearOf(const QString &name, const std::optional<QString> &own)
{
    const NormalizedTitle normalized = normalizeVodTitle(name);
    if (normalized.year)
        return normalized.year;
    if (own && !own->trimmed().isEmpty() && own->trimmed() != u"0")
        return own->trimmed();
    return std::nullopt;
}

} // namespace

HomeCard homeMovieCard(const Movie &movie)
{
    HomeCard card;
    card.key = QStringLiteral("movie-") + QString::number(movie.streamId);
    card.kind = QStringLiteral("movie");
    card.id = movie.streamId;
    card.title = movie.name;
    card.posterUrl = cardText(cleanArtworkUrl(movie.streamIcon));
    card.subtitle = cardText(movieCardSubtitle(movie, nullptr));
    // Films are looked up by the normalized title plus a year, while homeSeriesCard() uses the
    // show's name as it is and sets no lookup year.
    card.lookupTitle = normalizeVodTitle(movie.name).title;
    card.lookupYear = yearOf(movie.name, movie.year);
    card.movie = movie;
    QVariantMap detail;
    detail.insert(QStringLiteral("id"), movie.streamId);
    detail.insert(QStringLiteral("kind"), card.kind);
    detail.insert(QStringLiteral("title"), movie.name);
    // Starts out equal to the title, but the artwork lookup overwrites only "title", so this entry
    // keeps the catalogue name.
    detail.insert(QStringLiteral("sourceName"), movie.name);
    detail.insert(QStringLiteral("poster"), card.posterUrl);
    detail.insert(QStringLiteral("backdrop"), cardText(cleanArtworkUrl(movie.backdrop)));
    detail.insert(QStringLiteral("overview"), cardText(movie.plot));
    detail.insert(QStringLiteral("year"), cardText(card.lookupYear));
    // A missing or zero rating becomes empty text; 7.46 becomes "7.5".
    detail.insert(QStringLiteral("rating"), movie.rating && *movie.rating > 0 ? QString::number(*movie.rating, 'f', 1) : QString());
    detail.insert(QStringLiteral("genres"), cardText(movie.genre));
    detail.insert(QStringLiteral("cast"), cardText(movie.cast));
    detail.insert(QStringLiteral("director"), cardText(movie.director));
    const QString ext = movie.containerExtension.value_or(QString()).trimmed();
    // The player location goes into the detail map and not into card.location, because
    // detailRequestOf() gives nothing for a card that has a location.
    detail.insert(QStringLiteral("playLocation"),
                  moviePlayerLocation(movie.streamId, ext.isEmpty() ? QStringLiteral("mp4") : ext, movie.name, card.posterUrl, 0));
    card.detail = detail;
    return card;
}

HomeCard homeSeriesCard(const Series &series)
{
    HomeCard card;
    card.key = QStringLiteral("series-") + QString::number(series.seriesId);
    card.kind = QStringLiteral("series");
    card.id = series.seriesId;
    card.title = series.name;
    card.posterUrl = cardText(cleanArtworkUrl(series.cover));
    card.subtitle = cardText(seriesCardSubtitle(series, nullptr));
    card.lookupTitle = series.name;
    card.series = series;
    QVariantMap detail;
    detail.insert(QStringLiteral("id"), series.seriesId);
    detail.insert(QStringLiteral("kind"), card.kind);
    detail.insert(QStringLiteral("title"), series.name);
    detail.insert(QStringLiteral("sourceName"), series.name);
    detail.insert(QStringLiteral("poster"), card.posterUrl);
    detail.insert(QStringLiteral("backdrop"), cardText(cleanArtworkUrl(series.backdrop)));
    detail.insert(QStringLiteral("overview"), cardText(series.plot));
    detail.insert(QStringLiteral("year"), cardText(yearOf(series.name, series.year)));
    detail.insert(QStringLiteral("rating"), cardText(series.rating));
    detail.insert(QStringLiteral("genres"), cardText(series.genre));
    detail.insert(QStringLiteral("cast"), cardText(series.cast));
    detail.insert(QStringLiteral("director"), cardText(series.director));
    card.detail = detail;
    return card;
}

HomeCard homeLiveCard(const StreamItem &channel)
{
    HomeCard card;
    card.key = QStringLiteral("live-") + QString::number(channel.streamId);
    card.kind = QStringLiteral("live");
    card.id = channel.streamId;
    card.title = channel.name;
    card.posterUrl = cardText(cleanArtworkUrl(channel.streamIcon));
    card.subtitle = cardText(channel.currentProgram);
    // With a location set and no detail, a channel goes directly to the player. It has no lookup
    // title either, so requestArtwork() skips it.
    card.location = liveChannelPlayerLocation(channel);
    return card;
}

HomeCard homeClosingCard(const QString &key, const QString &label, HomeRailClosing closing)
{
    HomeCard card;
    card.key = key;
    card.kind = closing.action == HomeRailClosing::Action::manageFavorites ? QStringLiteral("manage") : QStringLiteral("seeMore");
    card.title = label;
    card.closing = closing;
    return card;
}

// The request is written to its cell before the route is returned, so it is already in place when
// the caller navigates. This changes shared state, so call it only when the user really opens the
// card.
QString applyHomeRailClosing(fw::ProviderContainer &cells, const HomeRailClosing &closing)
{
    const auto libraryOf = [](DiscoveryContentKind kind) {
        return kind == DiscoveryContentKind::movie ? QString(approutes::vod) : QString(approutes::series);
    };
    switch (closing.action) {
    case HomeRailClosing::Action::recommendations:
        cells.read(recommendationsBrowseRequestProvider.notifier()).set({closing.kind, closing.seed});
        return libraryOf(closing.kind);
    case HomeRailClosing::Action::genre:
        cells.read(genreBrowseRequestProvider.notifier()).set({closing.genreId, closing.kind});
        return libraryOf(closing.kind);
    case HomeRailClosing::Action::trending:
        // The kind comes from what open() returns here, not from closing.kind.
        return libraryOf(cells.read(trendingBrowseRequestProvider.notifier()).open());
    case HomeRailClosing::Action::manageFavorites:
        cells.read(selectedLiveCategoryProvider.notifier()).select(livescope::favorites);
        return QString(approutes::live);
    }
    return {};
}

HomeCardModel::HomeCardModel(fw::ProviderContainer &cells, QObject *parent) : QAbstractListModel(parent), m_cells(cells) {}

HomeCardModel::~HomeCardModel()
{
    *m_alive = false;
}

// The same keys in the same order are updated row by row; anything else resets the whole model.
// Going from keys a, b to a, b signals only the rows that differ, while b, a or a, b, c is a
// reset.
void HomeCardModel::setCards(QList<HomeCard> cards)
{
    if (cards.size() == m_cards.size()) {
        bool sameKeys = true;
        for (qsizetype i = 0; i < cards.size() && sameKeys; ++i)
            sameKeys = cards[i].key == m_cards[i].key;
        if (sameKeys) {
            for (qsizetype i = 0; i < cards.size(); ++i) {
                // an official title or poster already found stays
                if (m_asked.contains(cards[i].key) && m_cards[i].lookupTitle == cards[i].lookupTitle) {
                    // This has to happen before the comparison below, or the catalogue title would
                    // differ from the official one and replace it. The lookup title must match as
                    // well, so a card whose lookup text changed takes its new title and poster.
                    cards[i].title = m_cards[i].title;
                    cards[i].posterUrl = m_cards[i].posterUrl;
                }
                if (!(cards[i] == m_cards[i])) {
                    m_cards[i] = cards[i];
                    Q_EMIT dataChanged(index(int(i)), index(int(i)));
                }
            }
            return;
        }
    }
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
    // Sent after every reset, even when the new list has as many cards as the old one.
    Q_EMIT countChanged();
}

int HomeCardModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant HomeCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const HomeCard &card = m_cards.at(index.row());
    switch (role) {
    case keyRole: return card.key;
    case kindRole: return card.kind;
    case cardIdRole: return card.id;
    case titleRole: return card.title;
    case posterUrlRole: return card.posterUrl;
    case subtitleRole: return card.subtitle;
    case progressRole: return card.progress;
    case locationRole: return card.location;
    // A card without a closing action reports false.
    case cutRole: return card.closing && card.closing->cut;
    default: return {};
    }
}

QHash<int, QByteArray> HomeCardModel::roleNames() const
{
    return {{keyRole, "cardKey"},   {kindRole, "kind"},         {cardIdRole, "cardId"},     {titleRole, "title"},
            {posterUrlRole, "posterUrl"}, {subtitleRole, "subtitle"}, {progressRole, "progress"}, {locationRole, "location"},
            {cutRole, "cut"}};
}

QVariantMap HomeCardModel::detailOf(int row) const
{
    return row >= 0 && row < m_cards.size() ? m_cards.at(row).detail : QVariantMap();
}

// Builds the request together with the list the detail page steps through: all cards of the same
// kind in this row that have no location, in shown order. For film A, channel L and film B, asking
// for row 2 gives the list A, B with index 1.
QVariantMap HomeCardModel::detailRequestOf(int row) const
{
    if (row < 0 || row >= m_cards.size() || !m_cards.at(row).location.isEmpty())
        return {};
    const HomeCard &card = m_cards.at(row);
    if (card.movie) {
        QList<Movie> list;
        int index = 0;
        for (qsizetype i = 0; i < m_cards.size(); ++i)
            if (m_cards.at(i).movie && m_cards.at(i).location.isEmpty()) {
                // Taken before the card is appended, so the list's current size is exactly the
                // position the card is about to get.
                if (i == row)
                    index = int(list.size());
                list << *m_cards.at(i).movie;
            }
        return {{QStringLiteral("kind"), QStringLiteral("movie")},
                {QStringLiteral("request"), QVariant::fromValue(MovieDetailRequest{*card.movie, MovieDetailSequence(list, index)})}};
    }
    if (card.series) {
        QList<Series> list;
        int index = 0;
        for (qsizetype i = 0; i < m_cards.size(); ++i)
            if (m_cards.at(i).series && m_cards.at(i).location.isEmpty()) {
                if (i == row)
                    index = int(list.size());
                list << *m_cards.at(i).series;
            }
        return {{QStringLiteral("kind"), QStringLiteral("series")},
                {QStringLiteral("request"), QVariant::fromValue(SeriesDetailRequest{*card.series, SeriesDetailSequence(list, index)})}};
    }
    return {};
}

QString HomeCardModel::locationOf(int row) const
{
    return row >= 0 && row < m_cards.size() ? m_cards.at(row).location : QString();
}

QString HomeCardModel::openClosing(int row)
{
    if (row < 0 || row >= m_cards.size() || !m_cards.at(row).closing)
        return {};
    return applyHomeRailClosing(m_cells, *m_cards.at(row).closing);
}

void HomeCardModel::requestArtwork(int row)
{
    if (row < 0 || row >= m_cards.size())
        return;
    const HomeCard card = m_cards.at(row);
    // Nothing is asked for a card without a lookup title, a key asked before, or a card whose
    // poster is already a TMDB one.
    if (card.lookupTitle.isEmpty() || m_asked.contains(card.key) || isTmdbArtworkUrl(card.posterUrl))
        return;
    // Marked before the lookup starts, so a second call during the wait does not start another. A
    // lookup that fails stays marked and is not repeated.
    m_asked.insert(card.key);
    QPointer<HomeCardModel> self(this);
    // The lambda captures nothing and takes everything as parameters: a coroutine keeps its own
    // copies of parameters, whereas captures would vanish with the temporary lambda at its first
    // suspension. The card is a copy because the rows can change during the wait.
    [](QPointer<HomeCardModel> self, fw::ProviderContainer *cells, HomeCard card) -> QCoro::Task<> {
        try {
            std::optional<EnrichedContent> official;
            if (card.kind == u"series")
                official = co_await cells->readAsync(enrichSeriesProvider(card.lookupTitle));
            else
                official = co_await cells->readAsync(enrichMovieProvider(EnrichMovieKey{card.lookupTitle, card.lookupYear}));
            // The model may have been destroyed while the lookup ran, so the guarded pointer is
            // checked before any member is touched.
            if (!self || !official)
                co_return;
            // The row number from the call may be out of date by now, so the card is found again
            // by its key. A row whose lookup title has changed in the meantime is skipped, since
            // the answer was for the earlier title.
            for (qsizetype i = 0; i < self->m_cards.size(); ++i) {
                HomeCard &now = self->m_cards[i];
                if (now.key != card.key || now.lookupTitle != card.lookupTitle)
                    continue;
                // Each official field is applied only when it has something to show, so a blank
                // title or missing poster leaves the catalogue's value in place.
                if (!official->title.trimmed().isEmpty())
                    now.title = official->title.trimmed();
                if (const auto poster = cleanArtworkUrl(official->posterUrl))
                    now.posterUrl = *poster;
                if (const auto backdrop = cleanArtworkUrl(official->backdropUrl))
                    now.detail.insert(QStringLiteral("backdrop"), *backdrop);
                if (official->synopsis && !official->synopsis->isEmpty())
                    now.detail.insert(QStringLiteral("overview"), *official->synopsis);
                // Keeps the detail's title in step with the card's, whichever of the two names
                // won.
                now.detail.insert(QStringLiteral("title"), now.title);
                Q_EMIT self->dataChanged(self->index(int(i)), self->index(int(i)));
            }
        } catch (...) {
            // Nothing awaits this task, so a failure is logged here and the card keeps what it
            // already shows.
            fw::logCaught("tavoro.home", "looking up a card's official artwork");
        }
    }(self, &m_cells, card);
}

} // namespace tavoro
