/*
 * Builds one film's detail page out of many cells and turns the viewer's taps into signals or cell
 * commands. setRequest() drops the previous film's subscriptions and runs recompute(), which
 * subscribes, reads each source, fills the members behind the getters and hands the lists to
 * publish(). Later cell changes go through schedule(), so a burst of them costs one pass. The
 * m_subscribed fields remember which keys the current listeners were made for; recompute()
 * compares against them and resubscribes when a better id or borrowed artwork comes into play.
 * Card indexes from the page are resolved against m_recommendedMovies and m_sourceList, which must
 * stay in step with the published lists.
 */
#include "movie_detail_view_model.h"

#include "core/api/xtream_providers.h"
#include "core/api/xtream_service.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/history/favorites_notifier.h"
#include "core/library/detail_page_parts.h"
#include "core/library/library_artwork.h"
#include "core/library/movie_variant_artwork.h"
#include "core/models/tmdb_image_host.h"
#include "core/offline/offline_downloads.h"
#include "core/offline/offline_library_data.h"
#include "l10n/language_controller.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "core/tmdb/enrichment_service.h"
#include "core/tmdb/trailer_resolver.h"
#include "framework/caught.h"
#include "shared/external_player_launcher.h"
#include "shared/media_card_menu.h"
#include "shared/media_card_menu_actions.h"

#include <QJsonArray>

namespace tavoro {

namespace {


template<typename T>
const T *valueOf(const fw::AsyncValue<T> &value)
{
    return value.valueOrNull();
}

} // namespace

MovieDetailViewModel::MovieDetailViewModel(QObject *parent) : QObject(parent) {}

MovieDetailViewModel::MovieDetailViewModel(fw::ProviderContainer &cells, QObject *parent) : MovieDetailViewModel(parent)
{
    takeContainer(cells);
}

void MovieDetailViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    m_recompute.setSingleShot(true);
    // A zero interval fires on the next turn of the event loop, after the cell changes of the
    // current turn have arrived.
    m_recompute.setInterval(0);
    connect(&m_recompute, &QTimer::timeout, this, &MovieDetailViewModel::recompute);
}

MovieDetailViewModel::~MovieDetailViewModel()
{
    *m_alive = false;
}

QVariant MovieDetailViewModel::requestFor(const Movie &movie, std::optional<MovieDetailSequence> sequence)
{
    return QVariant::fromValue(MovieDetailRequest{movie, std::move(sequence)});
}

void MovieDetailViewModel::setRequest(const QVariant &request)
{
    // A value that is not a film request is ignored, and the page keeps the film it has.
    if (!request.canConvert<MovieDetailRequest>())
        return;
    m_requestValue = request;
    m_request = request.value<MovieDetailRequest>();
    // An empty list is the sign recompute() takes to subscribe again, and the keys below must be
    // reset with it, or the new film would be listened to under the old film's id. m_record is
    // left alone, so publish() signals just the lists that differ from the previous film's. The
    // container must be set by now, as recompute() reads it at once.
    m_subscriptions.clear();
    m_trailerSubscription.reset();
    m_subscribedTrailer.reset();
    m_subscribedTmdbId.reset();
    m_subscribedResolvedId = false;
    m_subscribedBorrowed = false;
    m_ambient.reset();
    Q_EMIT requestChanged();
    recompute();
}

bool MovieDetailViewModel::hasPrevious() const
{
    return m_request && detailNeighbour(m_request->sequence, m_request->movie, -1);
}

bool MovieDetailViewModel::hasNext() const
{
    return m_request && detailNeighbour(m_request->sequence, m_request->movie, 1);
}

QStringList MovieDetailViewModel::starring() const
{
    // Names from the loaded credits win; the plain cast line of the copy fills in while there are
    // none. This ties the property to the cast record, which is why publish() also emits
    // presentationChanged when the cast changes.
    const QStringList names = detailStarringNames(m_record.cast);
    return names.isEmpty() ? leadingCastOfLine(m_copy.cast) : names;
}

QString MovieDetailViewModel::downloadState() const
{
    if (!m_facts.download)
        return {};
    // isCompleted() decides over the stored status; otherwise the status text passes through as it
    // is.
    return m_facts.download->isCompleted() ? QStringLiteral("completed") : m_facts.download->status;
}

double MovieDetailViewModel::downloadProgress() const
{
    // An unknown or zero total gives 0, which also avoids dividing by zero. With 30 of 120 bytes
    // received the result is 0.25; 130 of 120 is clamped to 1.
    if (!m_facts.download || !m_facts.download->totalBytes || *m_facts.download->totalBytes <= 0)
        return 0;
    return std::clamp(double(m_facts.download->receivedBytes) / double(*m_facts.download->totalBytes), 0.0, 1.0);
}

QString MovieDetailViewModel::downloadStatusText() const
{
    if (!m_facts.download || m_facts.streamUrl.isEmpty())
        return {};
    const AppLocalizations &texts = LanguageController::instance()->catalogue();
    const QString state = downloadState();
    // A queued download has two texts: one for waiting its turn, one for being held back because
    // playback uses the connection. If that cell throws, the plain queued text is shown.
    if (state == u"queued") {
        bool held = false;
        try {
            held = m_cells->read(playbackHoldsConnectionProvider);
        } catch (...) {
            fw::logCaught("tavoro.vod", "reading whether playback holds the connection");
        }
        return held ? texts.downloadPausedForPlayback() : texts.downloadQueued();
    }
    if (state == u"downloading")
        return texts.downloadInProgress();
    if (state == u"failed")
        return offlineDownloadFailureText(texts, m_facts.download->error);
    if (state == u"completed")
        return texts.downloadCompleted();
    return {};
}

void MovieDetailViewModel::schedule()
{
    // Starting a timer that is already running restarts it, so ten changes in one turn still lead
    // to a single recompute().
    m_recompute.start();
}

QString MovieDetailViewModel::streamUrl() const
{
    if (!m_request)
        return {};
    try {
        // No account, or an error while reading it, gives an empty address, which callers take as
        // "cannot stream". The address depends on m_facts.extension, so the facts must be resolved
        // first.
        if (const std::shared_ptr<XtreamService> service = m_cells->read(xtreamServiceProvider))
            return service->streamUrl(StreamKind::movie, m_request->movie.streamId, m_facts.extension);
    } catch (...) {
        fw::logCaught("tavoro.vod", "reading the account for a film's stream");
    }
    return {};
}

void MovieDetailViewModel::resubscribe()
{
    const Movie &movie = m_request->movie;
    const EnrichMovieKey key = movieArtworkKey(movie);
    auto again = [this](const auto &) { schedule(); };
    // Rebuilds the whole list, since a changed id alters the keys of several listeners at once.
    // The trailer listener lives in its own member and survives this.
    m_subscriptions.clear();
    m_subscriptions.push_back(m_cells->listen(enrichMovieProvider(key), again));
    m_subscriptions.push_back(m_cells->listen(vodInfoProvider(movie.streamId), again));
    m_subscriptions.push_back(m_cells->listen(favoritesProvider, again));
    m_subscriptions.push_back(m_cells->listen(offlineDownloadsProvider, again));
    m_subscriptions.push_back(m_cells->listen(resumeHistoryProvider, again));
    m_subscriptions.push_back(m_cells->listen(xtreamServiceProvider, again));
    m_subscriptions.push_back(m_cells->listen(playbackHoldsConnectionProvider, again));
    // The id lookup is listened to only after recompute() has found that neither the official
    // record nor the catalogue gives an id.
    if (m_subscribedResolvedId)
        m_subscriptions.push_back(m_cells->listen(resolvedMovieTmdbIdProvider(key), again));
    const qint64 id = m_subscribedTmdbId.value_or(0);
    // With a known id the credits are keyed by it and recommendations become possible; without one
    // the credits are looked up by title, and there is no recommendations listener.
    if (id > 0) {
        m_subscriptions.push_back(m_cells->listen(movieCreditsByTmdbIdProvider(id), again));
        m_subscriptions.push_back(m_cells->listen(matchedMovieRecommendationsProvider(id), again));
    } else {
        m_subscriptions.push_back(m_cells->listen(movieCreditsByTitleProvider(key), again));
    }
    m_subscriptions.push_back(m_cells->listen(movieDetailSourcesProvider(MovieSourceKey{movie.streamId, m_subscribedTmdbId}), again));
    if (m_subscribedBorrowed)
        m_subscriptions.push_back(m_cells->listen(movieVariantArtworkProvider(MovieSourceKey{movie.streamId, m_subscribedTmdbId}), again));
}

void MovieDetailViewModel::recompute()
{
    if (!m_request)
        return;
    const Movie &movie = m_request->movie;
    const EnrichMovieKey key = movieArtworkKey(movie);
    if (m_subscriptions.empty())
        resubscribe();

    // Two layers of absence: a null cell pointer means no value has arrived, while an empty
    // optional inside means the lookup gave no record. Both leave official null, but only the
    // outer one matters for needsLookup below.
    const std::optional<EnrichedContent> *officialCell = valueOf(m_cells->read(enrichMovieProvider(key)));
    const EnrichedContent *official = officialCell && *officialCell ? &**officialCell : nullptr;
    const std::optional<MovieInfo> *infoCell = valueOf(m_cells->read(vodInfoProvider(movie.streamId)));
    const MovieInfo *info = infoCell && *infoCell ? &**infoCell : nullptr;

    // the id the official record or the catalogue carries, else the one a lookup finds
    std::optional<qint64> tmdbId;
    // Ids of zero or less count as missing. With an official id of 0 and a catalogue id of 42, 42
    // is used.
    if (official && official->tmdbId && *official->tmdbId > 0)
        tmdbId = official->tmdbId;
    else if (movie.tmdbId && *movie.tmdbId > 0)
        tmdbId = movie.tmdbId;
    // The lookup starts when the official cell has no value, or has one and is settled without an
    // id. While an existing value is being reloaded it waits, since the reload may bring the id.
    const bool needsLookup = !tmdbId && (!officialCell || !m_cells->read(enrichMovieProvider(key)).isLoading());
    if (needsLookup) {
        if (!m_subscribedResolvedId) {
            m_subscribedResolvedId = true;
            resubscribe();
        }
        if (const auto *resolved = valueOf(m_cells->read(resolvedMovieTmdbIdProvider(key))); resolved && *resolved && **resolved > 0)
            tmdbId = *resolved;
    }
    // Listeners must follow the id the reads below use. If the first pass has no id and a later
    // one finds 42, the credits listener moves from the title to 42 and the sources listener gets
    // a new key.
    if (tmdbId != m_subscribedTmdbId) {
        m_subscribedTmdbId = tmdbId;
        resubscribe();
    }
    m_tmdbId = tmdbId;

    m_copy = movieDetailCopy(movie, info, official);
    // art of the film's other entries, only when its official record lacks some
    if (!m_subscribedBorrowed && !m_cells->read(enrichMovieProvider(key)).isLoading()
        && (!official || !cleanArtworkUrl(official->posterUrl) || !cleanArtworkUrl(official->backdropUrl))) {
        // Stays set until the next setRequest(), so the listener is added once and the borrowed
        // art remains available in later passes.
        m_subscribedBorrowed = true;
        resubscribe();
    }
    const BorrowedArtwork *borrowed =
        m_subscribedBorrowed ? valueOf(m_cells->read(movieVariantArtworkProvider(MovieSourceKey{movie.streamId, m_subscribedTmdbId})))
                             : nullptr;
    m_artwork = movieDetailArtwork(movie, info, official, borrowed);
    // A banner made from the poster is not offered as a banner here; the poster is passed on its
    // own anyway.
    m_ambientUrl = m_ambient.resolve(m_artwork.bannerFromPoster ? std::nullopt : m_artwork.bannerUrl, m_artwork.posterUrl);
    m_title = movieDetailTitle(movie, m_copy);
    m_metadata = movieDetailMetadata(DisplayContext::system(), m_copy);

    // trailer: looked up once the title or the id is known
    m_trailerKey.clear();
    m_trailerLoading = false;
    // Without an id and with a blank title there is nothing to search by, so the trailer stays
    // empty and not loading.
    if (tmdbId || !key.title.trimmed().isEmpty()) {
        TrailerResolutionKey trailerKey;
        trailerKey.mediaType = TrailerMediaType::movie;
        trailerKey.tmdbId = tmdbId;
        try {
            trailerKey.language = m_cells->read(tmdbContentLanguageProvider);
        } catch (...) {
            fw::logCaught("tavoro.vod", "reading the metadata language");
        }
        trailerKey.title = official ? official->title : key.title;
        trailerKey.year = key.year;
        // Listens again only when some part of the key differs, for instance when the id arrives
        // or the official title replaces the catalogue's. An unchanged key keeps its listener
        // across passes.
        if (!m_trailerSubscription || !m_subscribedTrailer || !(*m_subscribedTrailer == trailerKey)) {
            m_subscribedTrailer = trailerKey;
            m_trailerSubscription.emplace(m_cells->listen(youtubeTrailerResolutionProvider(trailerKey), [this](const auto &) { schedule(); }));
        }
        const auto &trailer = m_cells->read(youtubeTrailerResolutionProvider(trailerKey));
        // A reload that still holds an earlier value does not count as loading, so the trailer
        // button does not turn busy again. The credits below follow the same rule.
        m_trailerLoading = trailer.isLoading() && !trailer.hasValue();
        if (const auto *resolved = valueOf(trailer); resolved && *resolved && (*resolved)->hasValidKey())
            m_trailerKey = (*resolved)->key;
    }
    // Sent on each pass without comparing, unlike the lists, which publish() checks one by one.
    Q_EMIT presentationChanged();

    // cast, playback facts, actions, recommendations and other sources: one record
    MovieDetailInputs inputs;
    inputs.streamId = movie.streamId;
    const fw::AsyncValue<std::optional<CastList>> &credits =
        tmdbId ? m_cells->read(movieCreditsByTmdbIdProvider(*tmdbId)) : m_cells->read(movieCreditsByTitleProvider(key));
    if (const auto *list = valueOf(credits); list && *list)
        inputs.credits.entries = **list;
    inputs.credits.loading = credits.isLoading() && !credits.hasValue();

    QSet<QString> favourites;
    QList<OfflineDownloadRecord> records;
    QList<QVariantMap> history;
    // The reads share one try block: if one throws, those after it are skipped, their local sets
    // stay empty and m_hasService keeps its last value. The page is still built from what was
    // read.
    try {
        favourites = m_cells->read(favoritesProvider);
        records = m_cells->read(offlineDownloadsProvider);
        history = m_cells->read(resumeHistoryProvider);
        m_hasService = m_cells->read(xtreamServiceProvider) != nullptr;
    } catch (...) {
        fw::logCaught("tavoro.vod", "reading a film's playback facts");
    }
    // tmdbId equals m_subscribedTmdbId by now, so this reads the very cell that resubscribe()
    // listens to.
    const QList<AlternativeSource> sources = m_cells->read(movieDetailSourcesProvider(MovieSourceKey{movie.streamId, tmdbId}));
    QSet<qint64> otherSources;
    for (const AlternativeSource &s : sources)
        otherSources.insert(s.movie.streamId);
    m_facts = resolveMoviePlaybackFacts(movie, {}, favourites, records, history, otherSources);
    // Filled in after the facts are resolved, because streamUrl() reads the container extension
    // out of m_facts.
    m_facts.streamUrl = streamUrl();
    inputs.facts = m_facts;
    inputs.actions = {.hasService = m_hasService, .validTrailer = !m_trailerKey.isEmpty(), .trailerLoading = m_trailerLoading};

    QList<Movie> recommended;
    if (tmdbId)
        if (const auto *matched = valueOf(m_cells->read(matchedMovieRecommendationsProvider(*tmdbId))))
            for (const MatchedRecommendedMovie &m : *matched) {
                const QString poster = m.tmdb.posterUrl().value_or(QString());
                // Appended together with the card below, so position n in both lists means the
                // same film; publish() relies on this when it follows the picks.
                recommended << m.iptv;
                inputs.recommendations << DetailCard{.id = m.iptv.streamId, .title = m.tmdb.title, .poster = poster,
                                                     .menuTarget = movieCardMenuTarget(m.iptv, m.tmdb.title, poster)};
            }

    // Stays null if the read fails; the source cards then do without a cached poster.
    std::shared_ptr<const EnrichmentService> enrichment;
    try {
        enrichment = m_cells->read(enrichmentServiceProvider);
    } catch (...) {
        fw::logCaught("tavoro.vod", "reading the enrichment service");
    }
    for (const AlternativeSource &s : sources) {
        std::optional<QString> cachedPoster;
        if (enrichment) {
            const EnrichMovieKey k = movieArtworkKey(s.movie);
            // Asks the service's cache by title and year, with no id passed.
            if (const auto cached = enrichment->cachedMovie(k.title, std::nullopt, k.year))
                cachedPoster = cached->posterUrl;
        }
        const QString poster = initialLibraryPoster(std::nullopt, cachedPoster, s.movie.streamIcon).value_or(QString());
        // The card shows the translated title where there is one, while its menu target keeps the
        // catalogue name.
        inputs.sources << DetailCard{.id = s.movie.streamId, .title = s.translation ? s.translation->title : s.movie.name,
                                     .flag = s.flag.value_or(QString()), .poster = poster, .tags = s.title.tags,
                                     .menuTarget = movieCardMenuTarget(s.movie, s.movie.name, poster)};
    }
    // Must come before watchBetterSource(), which searches the m_sourceList that publish() fills.
    publish(buildMovieDetailRecord(inputs), recommended, sources);
    watchBetterSource();
}

void MovieDetailViewModel::publish(DetailRecord record, const QList<Movie> &recommended, const QList<AlternativeSource> &sources)
{
    // Each part is compared and stored before its signal goes out, so a handler reading the
    // getters sees the new data, and unchanged lists do not make the page rebuild its cards.
    if (record.cast != m_record.cast || record.castState != m_record.castState) {
        m_record.cast = record.cast;
        m_record.castState = record.castState;
        Q_EMIT castChanged();
        Q_EMIT presentationChanged();
    }
    if (record.actions != m_record.actions) {
        m_record.actions = record.actions;
        Q_EMIT actionsChanged();
    }
    if (record.recommendations != m_record.recommendations) {
        // The picks are positions in recommended, in card order. With picks 2 and 0, card 0 opens
        // the third film and card 1 the first, so the tapped index can be used directly in
        // recommendationRequest().
        m_recommendedMovies.clear();
        for (const int pick : std::as_const(record.recommendationPicks))
            m_recommendedMovies << recommended.at(pick);
        m_record.recommendations = record.recommendations;
        m_record.recommendationPicks = record.recommendationPicks;
        Q_EMIT recommendationsChanged();
    }
    if (record.sources != m_record.sources) {
        // Replaced along with the shown cards, so an index from the page finds the source it was
        // drawn from.
        m_sourceList = sources;
        m_record.sources = record.sources;
        Q_EMIT sourcesChanged();
    }
}

void MovieDetailViewModel::watchBetterSource()
{
    // once per page, and never away from a source the viewer picked
    if (m_betterSourceTaken || !m_request || m_sourceList.isEmpty())
        return;
    try {
        // sourceRequest() records a picked source here, and that choice outranks the profile's
        // languages.
        if (m_cells->read(chosenMovieSourcesProvider).contains(m_request->movie.streamId))
            return;
        const QStringList languages = m_cells->read(catalogProfilePreferencesProvider).preferredLanguages;
        const std::optional<Movie> better = watchableDetailSource(m_request->movie, m_sourceList, languages);
        if (!better)
            return;
        // Set before the switch is queued, so another recompute() in between cannot queue a second
        // one. setRequest() does not clear it, which keeps the model from hopping from source to
        // source.
        m_betterSourceTaken = true;
        const QVariant next = requestFor(*better, m_request->sequence);
        // Deferred because this runs at the end of recompute(), and setRequest() would replace the
        // request and start a nested pass. Having this as the context drops the call if the model
        // is destroyed first.
        QTimer::singleShot(0, this, [this, next] { setRequest(next); });
    } catch (...) {
        fw::logCaught("tavoro.vod", "looking for a source the profile can follow");
    }
}

void MovieDetailViewModel::play(bool fromStart)
{
    if (!m_request)
        return;
    const Movie &movie = m_request->movie;
    const qint64 start = movieStartPositionMs(m_facts, fromStart);
    // A downloaded file is preferred and is tried before the account check, so it plays without a
    // service.
    if (m_facts.localPath) {
        OfflinePlaybackArgs args;
        args.localPath = *m_facts.localPath;
        args.mediaType = QStringLiteral("movie");
        args.streamId = movie.streamId;
        args.title = movie.name;
        args.poster = m_artwork.posterUrl;
        args.resumeMs = start;
        Q_EMIT playRequested(offlinePlayerLocation(args), args.toExtra());
        return;
    }
    if (!m_hasService)
        return;
    // The location carries the stream id and extension, not the stream address.
    Q_EMIT playRequested(moviePlayerLocation(movie.streamId, m_facts.extension, movie.name, posterUrl(), start), QVariant());
}

void MovieDetailViewModel::runAction(const QString &id)
{
    if (!m_request)
        return;
    // A copy rather than a reference into m_request, so it stays valid if a handler of the signals
    // below sets another request. An unknown id falls through the chain and does nothing.
    const Movie movie = m_request->movie;
    if (id == u"play" || id == u"play-from-start") {
        play(id == u"play-from-start");
    } else if (id == u"trailer") {
        if (!m_trailerKey.isEmpty())
            Q_EMIT trailerRequested(m_trailerKey);
    } else if (id == u"favorite") {
        m_cells->read(favoritesProvider.notifier()).toggle(QStringLiteral("vod"), movie.streamId);
    } else if (id == u"download") {
        auto &downloads = m_cells->read(offlineDownloadsProvider.notifier());
        // One button serves several states; the current download record decides whether a tap
        // cancels, starts or is ignored.
        switch (movieDownloadTap(m_facts.download)) {
        case MovieDownloadTap::cancel:
            downloads.cancelDownload(OfflineDownloadRecord::innerKeyVod(movie.streamId));
            break;
        case MovieDownloadTap::nothing:
            break;
        case MovieDownloadTap::start:
            // Without an account there is no address, and the tap starts nothing.
            if (!streamUrl().isEmpty())
                downloads.startVodDownload(OfflineMovieRequest{movie.streamId, movie.name, m_artwork.posterUrl, m_facts.extension});
            break;
        }
    } else if (id == u"delete-download") {
        m_cells->read(offlineDownloadsProvider.notifier()).removeDownload(OfflineDownloadRecord::innerKeyVod(movie.streamId));
    } else if (id == u"external-player") {
        openStreamInExternalPlayer(*m_cells, streamUrl());
    } else if (id == u"copy-link") {
        copyStreamLink(streamUrl());
    } else if (id == u"send-to-tv") {
        // the television resumes where this device stopped
        MediaCardMenuTarget target;
        target.kind = QStringLiteral("movie");
        target.id = movie.streamId;
        target.containerExtension = m_facts.extension;
        // m_title is the title the page shows; the catalogue name stands in while it is empty.
        target.name = m_title.isEmpty() ? movie.name : m_title;
        target.poster = m_artwork.posterUrl;
        target.lastPositionMs = m_facts.lastPositionMs;
        sendMenuTargetToTv(target);
    }
}

QVariant MovieDetailViewModel::recommendationRequest(int index) const
{
    if (index < 0 || index >= m_recommendedMovies.size())
        return {};
    // The recommendations become the new page's sequence, so its previous and next move among them
    // instead of the list this film came from.
    return requestFor(m_recommendedMovies.at(index), MovieDetailSequence(m_recommendedMovies, index));
}

QVariant MovieDetailViewModel::sourceRequest(int index)
{
    if (!m_request || index < 0 || index >= m_sourceList.size())
        return {};
    const Movie picked = m_sourceList.at(index).movie;
    // Must be recorded before the request is opened, or watchBetterSource() could switch the
    // viewer away from the source just picked.
    m_cells->read(chosenMovieSourcesProvider.notifier()).choose(picked.streamId);
    // another source of the same film keeps the list the film was picked from
    return requestFor(picked, m_request->sequence);
}

QVariant MovieDetailViewModel::neighbourRequest(int step) const
{
    const std::optional<Movie> neighbour = m_request ? detailNeighbour(m_request->sequence, m_request->movie, step) : std::nullopt;
    // The neighbour keeps the same sequence, so stepping can go on from there. No request or no
    // neighbour gives an invalid value.
    return neighbour ? requestFor(*neighbour, m_request->sequence) : QVariant();
}

QVariantMap MovieDetailViewModel::neighbourPreview(int step) const
{
    const std::optional<Movie> neighbour = m_request ? detailNeighbour(m_request->sequence, m_request->movie, step) : std::nullopt;
    if (!neighbour)
        return {};
    // Built only from the catalogue entry, with no cell reads, so a drag starts no lookups.
    // Missing artwork becomes an empty string.
    return {{QStringLiteral("title"), neighbour->name},
            {QStringLiteral("poster"), cleanArtworkUrl(neighbour->streamIcon).value_or(QString())},
            {QStringLiteral("backdrop"), cleanArtworkUrl(neighbour->backdrop).value_or(QString())},
            {QStringLiteral("icon"), QStringLiteral("movie")}};
}

} // namespace tavoro
