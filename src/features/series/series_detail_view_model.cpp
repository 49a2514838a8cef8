/*
 * Turns one show and the live cells about it into the texts, rows and navigation requests that a
 * series page displays. A new request resets the state and recomputes at once, while a later
 * change in a watched cell or in the language only starts a zero-length timer, so a burst of
 * changes ends in one pass. Each pass settles the show's TMDB id first, because credits,
 * recommendations, trailer and sources depend on it, then hands a record to the publishing step,
 * which replaces and signals only the parts that differ. User actions work from what the last pass
 * stored, above all the playback facts and the episode row. When the show's information fails to
 * load, one timed search through its other sources may ask the host to replace the page.
 */
#include "series_detail_view_model.h"

#include "series_app_hooks.h"

#include "core/api/xtream_providers.h"
#include "core/api/xtream_service.h"
#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/discovery/detail_recommendations.h"
#include "core/history/favorites_notifier.h"
#include "core/home/continue_watching.h"
#include "core/library/detail_page_parts.h"
#include "core/library/library_artwork.h"
#include "core/library/movie_detail_copy.h"
#include "core/library/series_info_cells.h"
#include "core/models/display_labels.h"
#include "core/models/title_normalization.h"
#include "core/models/tmdb_image_host.h"
#include "core/offline/offline_downloads.h"
#include "core/offline/offline_library_data.h"
#include "core/offline/offline_paths.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/interface_language.h"
#include "core/prefs/refresh_preferences.h"
#include "core/tmdb/enrichment_cells.h"
#include "framework/caught.h"
#include "l10n/language_controller.h"
#include "shared/external_player_launcher.h"
#include "shared/media_card_menu_actions.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace tavoro {

namespace {


// Treats filler text as absent, so that callers can fall through to their next source. The whole
// trimmed text is compared without regard to case: " N/A " gives nothing, while "Null Island" is
// kept. The result is trimmed.
std::optional<QString> meaningful(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString t = text->trimmed();
    static const QStringList placeholders{QStringLiteral("null"), QStringLiteral("n/a"), QStringLiteral("nan"),
                                          QStringLiteral("-"), QStringLiteral("—")};
    if (t.isEmpty() || placeholders.contains(t.toLower()))
        return std::nullopt;
    return t;
}

// An empty string stands for no record. Completion is decided by isCompleted() and not by the
// status text; any other record passes its raw status on.
QString downloadStateOf(const std::optional<OfflineDownloadRecord> &record)
{
    if (!record)
        return {};
    return record->isCompleted() ? QStringLiteral("completed") : record->status;
}

// A missing, zero or negative total gives 0, which also keeps the division valid. The clamp covers
// a count that overshoots its total: 50 of 200 gives 0.25, 210 of 200 gives 1.
double downloadProgressOf(const std::optional<OfflineDownloadRecord> &record)
{
    if (!record || !record->totalBytes || *record->totalBytes <= 0)
        return 0;
    return std::clamp(double(record->receivedBytes) / double(*record->totalBytes), 0.0, 1.0);
}

// When the parser leaves nothing of the title, the trimmed original is used, so an episode goes
// untitled only if its title was blank to begin with.
QString cleanEpisodeTitle(const QString &title, const QString &showName)
{
    const QString clean = parseIptvEpisodeTitleParts(title, showName).title.trimmed();
    return clean.isEmpty() ? title.trimmed() : clean;
}

// A cell without a value and a read that throws both come back as null, so callers need a single
// test. The pointer is borrowed: use it within the current call or copy from it. Where the cell's
// value is itself optional, the inner one needs its own test.
template<typename P>
auto loadedOf(fw::ProviderContainer &cells, const P &provider) -> const typename P::Value::ValueType *
{
    try {
        return cells.read(provider).valueOrNull();
    } catch (...) {
        fw::logCaught("tavoro.series", "reading a show's detail cell");
    }
    return nullptr;
}

// Asks up to four other sources of the show for their seasons, in order, and hands back the
// first that answers. The page may go at any await: it is asked through a guarded pointer only.
QCoro::Task<> searchAnsweringSibling(QPointer<SeriesDetailViewModel> page, fw::ProviderContainer *cells, qint64 seriesId,
                                     std::function<bool()> stillWanted, std::function<void(std::optional<Series>)> done)
{
    // If the listing throws, this stays empty, the loop is skipped and the caller is told at once
    // that nothing was found.
    QList<AlternativeSeriesSource> siblings;
    try {
        siblings = co_await cells->readAsync(alternativeSeriesSourcesProvider(seriesId));
    } catch (...) {
        fw::logCaught("tavoro.series", "listing a show's other sources");
    }
    std::optional<Series> found;
    for (qsizetype i = 0; i < siblings.size() && i < seriesdetail::recoverySiblings; ++i) {
        // Asked before each load, because the page may have closed or taken another request while
        // the previous await was suspended.
        if (!page || !stillWanted())
            co_return;
        try {
            // Only success counts here. The loaded seasons are dropped, and the sibling's own list
            // entry is what gets handed back.
            co_await cells->readAsync(seriesInfoProvider(siblings.at(i).series.seriesId));
            found = siblings.at(i).series;
        } catch (...) {
            // this one cannot load either: the next
            fw::logCaught("tavoro.series", "loading another source of a show");
        }
        if (found)
            break;
    }
    // The last load suspended too, so the test is repeated. An empty result is still reported,
    // which lets the page stop waiting before its time limit.
    if (page && stillWanted())
        done(found);
}

} // namespace

SeriesDetailViewModel::SeriesDetailViewModel(QObject *parent) : QObject(parent) {}

SeriesDetailViewModel::SeriesDetailViewModel(fw::ProviderContainer &cells, QObject *parent) : SeriesDetailViewModel(parent)
{
    takeContainer(cells);
}

// Has to run before the first request, since the reads below go through m_cells, and only once,
// since a second call would connect both signals again. The container is not owned and must
// outlive this object.
void SeriesDetailViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    m_recompute.setSingleShot(true);
    m_recompute.setInterval(0);
    connect(&m_recompute, &QTimer::timeout, this, &SeriesDetailViewModel::recompute);
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, &SeriesDetailViewModel::schedule);
}

// Recovery closures hold copies of this shared flag. A QPointer is cleared only in the QObject
// destructor, after this class's members are gone, so the flag tells them earlier.
SeriesDetailViewModel::~SeriesDetailViewModel()
{
    *m_alive = false;
}

// Wraps a show in the one type setRequest accepts, so a host can carry it around without knowing
// what is inside.
QVariant SeriesDetailViewModel::requestFor(const Series &series, std::optional<SeriesDetailSequence> sequence)
{
    return QVariant::fromValue(SeriesDetailRequest{series, std::move(sequence)});
}

// A value of another type leaves the current page untouched. Otherwise all that belongs to the
// former show is dropped before recomputing; the empty subscription list is what makes the next
// pass listen afresh.
void SeriesDetailViewModel::setRequest(const QVariant &request)
{
    if (!request.canConvert<SeriesDetailRequest>())
        return;
    m_requestValue = request;
    m_request = request.value<SeriesDetailRequest>();
    m_subscriptions.clear();
    m_episodeSubscriptions.clear();
    m_sourceSubscriptions.clear();
    m_sourceArtworkTitles.clear();
    m_trailerSubscription.reset();
    m_subscribedTrailer.reset();
    m_subscribedTmdbId.reset();
    m_subscribedEpisodeTvId.reset();
    // Differs from the 0 used while no season is listed. With 0 here, a first pass without a TMDB
    // id would look unchanged and never listen for the id lookup.
    m_subscribedEpisodeSeason = -1;
    m_selectedSeason = 0;
    m_recoveryTried = false;
    m_recovering = false;
    // Makes a search or time limit started for the former show fail its run check, even if the new
    // show has begun a recovery of its own by then.
    ++m_recoveryRun;
    m_info.reset();
    // Handlers of this signal still see the former show's texts and rows; the recompute that
    // follows replaces them.
    Q_EMIT requestChanged();
    recompute();
}

// Uses the same lookup as neighbourRequest and neighbourPreview, so a true answer means that both
// have something to return for step -1.
bool SeriesDetailViewModel::hasPrevious() const
{
    return m_request && detailNeighbour(m_request->sequence, m_request->series, -1);
}

bool SeriesDetailViewModel::hasNext() const
{
    return m_request && detailNeighbour(m_request->sequence, m_request->series, 1);
}

QStringList SeriesDetailViewModel::starring() const
{
    return detailStarringNames(m_record.cast);
}

// m_selectedSeason is what was asked for; this is the index actually shown for the loaded seasons.
// It is 0 while none are loaded.
int SeriesDetailViewModel::selectedSeason() const
{
    return m_info ? shownSeasonIndex(*m_info, m_selectedSeason) : 0;
}

// Serves as the callback of the cell listeners. Waiting for the event loop keeps a cell that
// notifies during a recompute from re-entering it, and starting a running timer again merges the
// calls.
void SeriesDetailViewModel::schedule()
{
    m_recompute.start();
}

// An id below 1, no account and a failed read all give an empty string, so callers test only for
// that.
QString SeriesDetailViewModel::streamUrlOf(qint64 streamId, const QString &extension) const
{
    if (streamId < 1)
        return {};
    try {
        if (const std::shared_ptr<XtreamService> service = m_cells->read(xtreamServiceProvider))
            return service->streamUrl(StreamKind::series, streamId, extension);
    } catch (...) {
        fw::logCaught("tavoro.series", "reading the account for an episode's stream");
    }
    return {};
}

std::optional<QString> SeriesDetailViewModel::sourcePoster(const Series &source)
{
    // the source's own cover first; only without one its official poster, looked up once and
    // watched so the card fills in when it arrives
    if (const std::optional<QString> cover = cleanArtworkUrl(source.cover))
        return cover;
    const QString title = seriesArtworkKey(source).title;
    if (title.trimmed().isEmpty())
        return std::nullopt;
    // Sources that share a title share one listener. Without this set, each pass would add another
    // one for every source that has no cover.
    if (!m_sourceArtworkTitles.contains(title)) {
        m_sourceArtworkTitles.insert(title);
        m_sourceSubscriptions.push_back(m_cells->listen(enrichSeriesProvider(title), [this](const auto &) { schedule(); }));
    }
    // Gives nothing until the lookup has answered; the listener above then schedules the pass that
    // fills the card in.
    const auto *official = loadedOf(*m_cells, enrichSeriesProvider(title));
    return official && *official ? cleanArtworkUrl((*official)->posterUrl) : std::nullopt;
}

// A failed read gives an empty list, so the episode row is still built.
QStringList SeriesDetailViewModel::imageFolders() const
{
    try {
        return {offlineMediaRootLocation(m_cells->read(offlineDownloadDirectoryProvider))};
    } catch (...) {
        fw::logCaught("tavoro.series", "reading the download folder");
    }
    return {};
}

// Rebuilds the whole list, because the set of watched cells depends on m_subscribedTmdbId. Set
// that field before calling, and call only with a request in place.
void SeriesDetailViewModel::resubscribe()
{
    const Series &series = m_request->series;
    const SeriesArtworkKey key = seriesArtworkKey(series);
    auto again = [this](const auto &) { schedule(); };
    m_subscriptions.clear();
    m_subscriptions.push_back(m_cells->listen(seriesInfoProvider(series.seriesId), again));
    m_subscriptions.push_back(m_cells->listen(enrichSeriesProvider(key.title), again));
    m_subscriptions.push_back(m_cells->listen(favoritesProvider, again));
    m_subscriptions.push_back(m_cells->listen(offlineDownloadsProvider, again));
    m_subscriptions.push_back(m_cells->listen(resumeHistoryProvider, again));
    m_subscriptions.push_back(m_cells->listen(xtreamServiceProvider, again));
    m_subscriptions.push_back(m_cells->listen(seriesSourceVariantIndexProvider, again));
    m_subscriptions.push_back(m_cells->listen(playbackHoldsConnectionProvider, again));
    // With an id, the credits and recommendations are watched. Without one, the title lookup that
    // may still find an id is watched instead, and its answer leads to a pass that calls this
    // again.
    const qint64 id = m_subscribedTmdbId.value_or(0);
    if (id > 0) {
        m_subscriptions.push_back(m_cells->listen(seriesCreditsByTmdbIdProvider(id), again));
        m_subscriptions.push_back(m_cells->listen(matchedShowRecommendationsProvider(id), again));
    } else {
        m_subscriptions.push_back(m_cells->listen(resolvedSeriesTmdbIdProvider(key.title), again));
    }
    // The id is part of this key, so a changed id names a different cell. recompute reads with the
    // same pair.
    m_subscriptions.push_back(m_cells->listen(seriesDetailSourcesProvider(SeriesSourceKey{series.seriesId, m_subscribedTmdbId}), again));
}

// The order of the steps matters: the seasons come first, then the TMDB id, then what is keyed by
// it, and the playback facts last. Cells are read afresh on each pass, so it can be repeated at
// any time.
void SeriesDetailViewModel::recompute()
{
    if (!m_request)
        return;
    const Series &series = m_request->series;
    const SeriesArtworkKey key = seriesArtworkKey(series);
    // Empty on the first pass after a request. That pass listens without an id here and, if it
    // finds one below, listens again with it.
    if (m_subscriptions.empty())
        resubscribe();
    const AppLocalizations &texts = LanguageController::instance()->catalogue();

    // the show's seasons: an error wins over an older value; while another source is tried the
    // page keeps loading
    const fw::AsyncValue<SeriesInfo> &infoCell = m_cells->read(seriesInfoProvider(series.seriesId));
    QString state;
    m_errorText.clear();
    if (infoCell.hasError()) {
        // This sets m_recovering before the test below, so the page goes straight to "loading"
        // without showing the error first.
        if (!m_recoveryTried)
            startRecovery();
        m_info.reset();
        if (m_recovering) {
            state = QStringLiteral("loading");
        } else {
            state = QStringLiteral("error");
            // the two failures of the show's information have their own texts
            const std::optional<QString> key = seriesInfoFailureKey(infoCell.error());
            // A failure without a known key, or with a key the catalogue lacks, gives -1 and falls
            // back to the general text with the cell's own message.
            const int index = key ? AppLocalizations::keyIndex(*key) : -1;
            m_errorText = index >= 0 ? texts.messageAt(index, {}) : texts.errorWithMessage(infoCell.errorMessage());
        }
    } else if (const SeriesInfo *info = infoCell.valueOrNull()) {
        // Kept as a copy, because user actions use the seasons long after this pass has ended.
        m_info = *info;
        state = QStringLiteral("ready");
    } else {
        m_info.reset();
        state = QStringLiteral("loading");
    }
    m_state = state;

    const auto *officialCell = loadedOf(*m_cells, enrichSeriesProvider(key.title));
    const EnrichedContent *official = officialCell && *officialCell ? &**officialCell : nullptr;

    std::optional<qint64> tmdbId;
    // The official record's id wins, then the one on the show itself, then the lookup by title.
    // Zero and negative ids count as absent: an official 0 with 42 on the show gives 42, and the
    // title lookup is not read.
    if (official && official->tmdbId && *official->tmdbId > 0)
        tmdbId = official->tmdbId;
    else if (series.tmdbId && *series.tmdbId > 0)
        tmdbId = series.tmdbId;
    else if (const auto *resolved = loadedOf(*m_cells, resolvedSeriesTmdbIdProvider(key.title)); resolved && *resolved && **resolved > 0)
        tmdbId = *resolved;
    // Done before anything keyed by the id is read, so that listeners for those cells are in
    // place. The field is set first because resubscribe builds its keys from it.
    if (tmdbId != m_subscribedTmdbId) {
        m_subscribedTmdbId = tmdbId;
        resubscribe();
    }
    m_tmdbId = tmdbId;

    // texts: the first that is not blank, official record first
    const Series *infoSeries = m_info ? &m_info->series : nullptr;
    const std::optional<QString> officialTitle = official ? firstNonBlank({official->title}) : std::nullopt;
    m_title = officialTitle ? *officialTitle : firstNonBlank({infoSeries ? std::optional(infoSeries->name) : std::nullopt, key.title}).value_or(series.name);
    m_genres = limitGenreList(firstNonBlank({infoSeries ? infoSeries->genre : std::nullopt, series.genre}), 2).value_or(QString());
    // A plot such as "N/A" counts as missing and lets the next source through. The official
    // synopsis is tested for blankness only.
    m_overview = firstNonBlank({official ? official->synopsis : std::nullopt, infoSeries ? meaningful(infoSeries->plot) : std::nullopt,
                                meaningful(series.plot)})
                     .value_or(QString());
    // An official rating of 0 means unrated here, so the show's own rating text is used instead.
    if (official && official->rating && *official->rating > 0)
        m_rating = detailRatingText(official->rating);
    else
        m_rating = firstNonBlank({infoSeries ? infoSeries->rating : std::nullopt, series.rating}).value_or(QString());
    const std::optional<QString> releaseDate =
        firstNonBlank({official ? official->releaseDate : std::nullopt, infoSeries ? infoSeries->releaseDate : std::nullopt, series.releaseDate});
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    // Accepts exactly four digits after trimming: " 2019 " passes, while "2019-2021" is dropped
    // and leaves the label to the release date.
    const std::optional<QString> keyYear = key.year && fourDigits.match(key.year->trimmed()).hasMatch() ? std::optional(key.year->trimmed()) : std::nullopt;
    m_metadata.clear();
    if (const auto label = releaseDateLabel(DisplayContext::system(), {releaseDate}, keyYear))
        m_metadata << *label;
    if (m_info && !m_info->seasons.isEmpty())
        m_metadata << texts.detailSeasonCount(m_info->seasons.size());

    // artwork: the official backdrop is the banner, else the poster stands in
    const std::optional<QString> officialPoster = official ? httpArtUrl(official->posterUrl) : std::nullopt;
    const std::optional<QString> officialBackdrop = official ? httpArtUrl(official->backdropUrl) : std::nullopt;
    const std::optional<QString> cover = httpArtUrl(series.cover);
    // The official poster comes first, then the cover from the request, then the one from the
    // loaded information. The result also serves as the banner when there is no official backdrop.
    const std::optional<QString> poster = officialPoster ? officialPoster : cover ? cover : infoSeries ? httpArtUrl(infoSeries->cover) : std::nullopt;
    m_posterUrl = poster.value_or(QString());
    m_backdropUrl = detailBannerUrl(officialBackdrop, poster).value_or(QString());
    m_backdropFallbackUrl = detailFallbackBanner(officialBackdrop, poster).value_or(QString());
    // A fallback equal to the banner would only repeat the same failed load.
    if (m_backdropFallbackUrl == m_backdropUrl)
        m_backdropFallbackUrl.clear();
    // True when a banner is shown that is not the official backdrop, so the page can treat a
    // stretched poster differently.
    m_posterFallback = !m_backdropUrl.isEmpty() && !officialBackdrop;

    // trailer
    m_trailerKey.clear();
    m_trailerLoading = false;
    // A trailer can be looked up by id or by title; with neither, the key stays empty and nothing
    // is loading.
    if ((tmdbId && *tmdbId > 0) || !key.title.trimmed().isEmpty()) {
        TrailerResolutionKey trailerKey;
        trailerKey.mediaType = TrailerMediaType::series;
        trailerKey.tmdbId = tmdbId;
        try {
            trailerKey.language = m_cells->read(tmdbContentLanguageProvider);
        } catch (...) {
            fw::logCaught("tavoro.series", "reading the metadata language");
        }
        trailerKey.title = officialTitle.value_or(key.title);
        // Title, id and language are all part of the key, so a change in one of them moves the
        // subscription to another cell. Without the comparison, every pass would drop and renew
        // the listener.
        if (!m_trailerSubscription || !m_subscribedTrailer || !(*m_subscribedTrailer == trailerKey)) {
            m_subscribedTrailer = trailerKey;
            m_trailerSubscription.emplace(m_cells->listen(youtubeTrailerResolutionProvider(trailerKey), [this](const auto &) { schedule(); }));
        }
        const auto &trailer = m_cells->read(youtubeTrailerResolutionProvider(trailerKey));
        // A refresh that still holds an earlier value does not count as loading, so a trailer
        // already known stays usable.
        m_trailerLoading = trailer.isLoading() && !trailer.hasValue();
        // Three things must hold: the cell has a value, a trailer was found, and its key is valid.
        // Otherwise m_trailerKey stays empty, which disables the action.
        if (const auto *resolved = trailer.valueOrNull(); resolved && *resolved && (*resolved)->hasValidKey())
            m_trailerKey = (*resolved)->key;
    }
    // Sent on every pass without comparing, unlike the signals of publish. At this point cast,
    // actions and rows still hold the values of the previous pass.
    Q_EMIT presentationChanged();

    // cast, playback facts, the action bar, recommendations and other sources: one record
    SeriesDetailInputs inputs;
    inputs.seriesId = series.seriesId;
    inputs.showName = m_info ? m_info->series.name : series.name;
    // Without an id the credits stay empty and are not marked as loading.
    if (tmdbId) {
        const auto &credits = m_cells->read(seriesCreditsByTmdbIdProvider(*tmdbId));
        if (const auto *list = credits.valueOrNull(); list && *list)
            inputs.credits.entries = **list;
        inputs.credits.loading = credits.isLoading() && !credits.hasValue();
    }

    QSet<QString> favourites;
    QList<OfflineDownloadRecord> records;
    QList<QVariantMap> history;
    std::optional<SourceVariantIndex> variants;
    // The reads share one guard: the first that throws skips the ones after it, and the pass goes
    // on with whatever was read up to then.
    try {
        favourites = m_cells->read(favoritesProvider);
        records = m_cells->read(offlineDownloadsProvider);
        history = m_cells->read(resumeHistoryProvider);
        m_hasService = m_cells->read(xtreamServiceProvider) != nullptr;
        if (const auto *index = m_cells->read(seriesSourceVariantIndexProvider).valueOrNull())
            variants = *index;
    } catch (...) {
        fw::logCaught("tavoro.series", "reading a show's playback facts");
    }
    // Facts exist only together with loaded seasons, which is why the actions test them before
    // use. The group of ids lets progress made on another source of the same show count here.
    m_facts.reset();
    if (m_info)
        m_facts = resolveSeriesPlaybackFacts(continueWatchingGroupIds(series.seriesId, variants), history, *m_info, series.seriesId,
                                             favourites, records);
    inputs.facts = m_facts;
    // Favourites are stored under a kind prefix and the id, so show 42 is looked up as
    // "series_42".
    inputs.favourite = favourites.contains(QStringLiteral("series_") + QString::number(series.seriesId));
    inputs.hasStreamUrl = m_facts && !streamUrlOf(m_facts->streamId, m_facts->extension).isEmpty();
    inputs.hasService = m_hasService;
    inputs.validTrailer = !m_trailerKey.isEmpty();
    inputs.trailerLoading = m_trailerLoading;
    // The picker is offered only when there is something to stream, and a missing hook turns it
    // off.
    if (inputs.hasStreamUrl) {
        try {
            inputs.episodePicker = bool(m_cells->read(seriesAppHooksProvider)->showEpisodePicker);
        } catch (...) {
            fw::logCaught("tavoro.series", "reading the episode picker");
        }
        // Whether playback holds the connection matters only to a download still waiting its turn,
        // so it is not read for one that is running or finished.
        if (m_facts->download && !m_facts->download->isCompleted() && m_facts->download->status == u"queued") {
            try {
                inputs.playbackHoldsConnection = m_cells->read(playbackHoldsConnectionProvider);
            } catch (...) {
                fw::logCaught("tavoro.series", "reading whether playback holds the connection");
            }
        }
    }

    // shows of the catalogue TMDB relates to this one
    QList<Series> recommended;
    if (tmdbId)
        if (const auto *matched = loadedOf(*m_cells, matchedShowRecommendationsProvider(*tmdbId)))
            for (const MatchedRecommendedShow &m : *matched) {
                // Grows in step with the cards, so position 3 here is the show behind card 3.
                // publish depends on this when it turns picks back into shows.
                recommended << m.iptv;
                inputs.recommendations << DetailCard{.id = m.iptv.seriesId, .title = m.tmdb.name,
                                                     .poster = m.tmdb.posterUrl().value_or(QString())};
            }
    // other sources: their own cover first
    const QList<AlternativeSeriesSource> sources = m_cells->read(seriesDetailSourcesProvider(SeriesSourceKey{series.seriesId, tmdbId}));
    // Cards follow the order of the source list; sourceRequest later uses a card's index directly
    // in that list.
    for (const AlternativeSeriesSource &s : sources)
        inputs.sources << DetailCard{.id = s.series.seriesId, .title = s.series.name, .poster = sourcePoster(s.series).value_or(QString()),
                                     .tags = s.title.tags};
    publish(buildSeriesDetailRecord(inputs, texts), recommended, sources, history, records);
}

// Compares group by group with the last published record. Each group is stored before its signal
// is sent, so a handler that reads the property back gets the new value.
void SeriesDetailViewModel::publish(DetailRecord record, const QList<Series> &recommended,
                                    const QList<AlternativeSeriesSource> &sources, const QList<QVariantMap> &history,
                                    const QList<OfflineDownloadRecord> &records)
{
    if (record.cast != m_record.cast || record.castState != m_record.castState) {
        m_record.cast = record.cast;
        m_record.castState = record.castState;
        Q_EMIT castChanged();
    }
    if (record.actions != m_record.actions || record.resumeLabel != m_record.resumeLabel
        || record.downloadStatusText != m_record.downloadStatusText) {
        m_record.actions = record.actions;
        m_record.resumeLabel = record.resumeLabel;
        m_record.downloadStatusText = record.downloadStatusText;
        Q_EMIT actionsChanged();
    }
    // Runs on every pass and does its own comparing, since the row also depends on the selected
    // season and on TMDB data that the record does not carry.
    recomputeEpisodes(history, records);
    if (record.recommendations != m_record.recommendations) {
        // The picks name places in the full list. With picks 0 and 3, the stored list holds those
        // two shows at 0 and 1, so a card's index finds its show without going through the picks
        // again.
        m_recommendedShows.clear();
        for (const int pick : std::as_const(record.recommendationPicks))
            m_recommendedShows << recommended.at(pick);
        m_record.recommendations = record.recommendations;
        m_record.recommendationPicks = record.recommendationPicks;
        Q_EMIT recommendationsChanged();
    }
    if (record.sources != m_record.sources) {
        // Replaced together with the cards, so that an index coming from the page refers to the
        // list the page is showing.
        m_sourceList = sources;
        m_record.sources = record.sources;
        Q_EMIT sourcesChanged();
    }
}

// Takes the history and downloads already read by this pass, so that the row and the action bar
// agree. Without loaded seasons everything stays empty, which clears the former show's row.
void SeriesDetailViewModel::recomputeEpisodes(const QList<QVariantMap> &history, const QList<OfflineDownloadRecord> &records)
{
    const AppLocalizations &texts = LanguageController::instance()->catalogue();
    QVariantList seasons;
    QString progressText;
    QList<Episode> row;
    int listedSeason = 0;
    if (m_info) {
        for (const Season &s : m_info->seasons)
            seasons << QVariantMap{{QStringLiteral("label"), QStringLiteral("Season ") + QString::number(s.number)},
                                   {QStringLiteral("number"), s.number}};
        if (!m_info->seasons.isEmpty()) {
            const Season &shown = m_info->seasons.at(shownSeasonIndex(*m_info, m_selectedSeason));
            // The selection is an index, while titles and TMDB keys need the season's number:
            // index 0 may well be season 3. It stays 0 when nothing is listed.
            listedSeason = int(shown.number);
            progressText = texts.seasonEpisodeCount(shown.episodes.size());
            // With nothing watched, the separator and the second part are left out.
            if (const int watched = seasonWatchedCount(history, shown); watched > 0)
                progressText += QStringLiteral(" · ") + texts.seasonWatchedCount(watched);
            row = seasonEpisodesInListOrder(*m_info, m_selectedSeason);
        }
    }
    if (seasons != m_seasons || progressText != m_seasonProgressText) {
        m_seasons = seasons;
        m_seasonProgressText = progressText;
        Q_EMIT seasonsChanged();
    }

    // what TMDB knows of each episode of the row, once the show's TMDB id is known
    const QString showName = m_info ? m_info->series.name : m_request->series.name;
    // If the show has no id, a separate lookup by show name may supply one for the episodes. It
    // stays local and does not change m_tmdbId or what depends on it.
    std::optional<qint64> tvId = m_tmdbId;
    if (!tvId && !showName.trimmed().isEmpty())
        if (const auto *match = loadedOf(*m_cells, seriesTmdbTvIdForEpisodesProvider(showName.trimmed())); match && *match && **match > 0)
            tvId = *match;
    // Listeners are renewed only when the id or the season changes, not on every pass. The stored
    // season number also serves playEpisode and episodeAction as the season of the row on screen.
    if (tvId != m_subscribedEpisodeTvId || listedSeason != m_subscribedEpisodeSeason) {
        m_subscribedEpisodeTvId = tvId;
        m_subscribedEpisodeSeason = listedSeason;
        m_episodeSubscriptions.clear();
        auto again = [this](const auto &) { schedule(); };
        // While no id is known, only the lookup is watched. Its answer schedules a pass in which
        // the id differs, and that pass listens to the single episodes.
        if (!tvId && !showName.trimmed().isEmpty())
            m_episodeSubscriptions.push_back(m_cells->listen(seriesTmdbTvIdForEpisodesProvider(showName.trimmed()), again));
        if (tvId)
            for (const Episode &e : row) {
                // The numbers come from the parsed title. The read further down builds its key in
                // the same way; if the two differed, an answer would arrive without reaching the
                // card.
                const EpisodeCardTitle t = episodeCardTitle(e, showName, listedSeason);
                m_episodeSubscriptions.push_back(m_cells->listen(episodeTmdbMediaProvider(TmdbEpisodeKey{t.episodeNumber, t.seasonNumber, *tvId}), again));
            }
    }

    const QStringList folders = imageFolders();
    QVariantList items;
    for (const Episode &e : row) {
        const EpisodeCardTitle t = episodeCardTitle(e, showName, listedSeason);
        const qint64 streamId = episodeStreamId(e);
        // A missing extension and a blank one both become "mp4". Because the test covers the
        // missing case, the arrow is reached only when there is a value.
        const QString ext = e.containerExtension.value_or(QString()).trimmed().isEmpty() ? QStringLiteral("mp4") : e.containerExtension->trimmed();
        const std::optional<OfflineDownloadRecord> record = findSeriesEpisodeDownload(records, streamId);
        std::optional<QString> tmdbOverview;
        std::optional<QString> tmdbStill;
        if (tvId)
            if (const auto *media = loadedOf(*m_cells, episodeTmdbMediaProvider(TmdbEpisodeKey{t.episodeNumber, t.seasonNumber, *tvId}))) {
                tmdbOverview = media->overview;
                tmdbStill = httpArtUrl(media->stillUrl);
            }
        const EpisodeStillLayers still = episodeStillLayers(episodeImageSource(e.image, folders), tvId.has_value(), tmdbStill);
        // The index is the size before appending, so the first card gets 0 and matches its place
        // in m_rowEpisodes. A title line reads like "E3 - Pilot", or is a plain episode label when
        // no name remains. TMDB's overview is preferred to the account's plot, and filler counts
        // as missing in both.
        items << QVariantMap{
            {QStringLiteral("index"), items.size()},
            {QStringLiteral("id"), e.id.trimmed()},
            {QStringLiteral("titleLine"), t.displayName.isEmpty() ? texts.episodeLabel(t.episodeNumber)
                                                                  : QStringLiteral("E%1 - %2").arg(t.episodeNumber).arg(t.displayName)},
            {QStringLiteral("duration"), hasRealDuration(e.duration) ? e.duration->trimmed() : QString()},
            {QStringLiteral("synopsis"), meaningful(tmdbOverview).value_or(meaningful(e.plot).value_or(QString()))},
            {QStringLiteral("still"), still.base},
            {QStringLiteral("overStill"), still.over},
            {QStringLiteral("progress"), episodeWatchProgress(history, streamId)},
            {QStringLiteral("hasStream"), streamId >= 1 && m_hasService},
            {QStringLiteral("downloadState"), downloadStateOf(record)},
            {QStringLiteral("downloadProgress"), downloadProgressOf(record)},
            {QStringLiteral("extension"), ext}};
    }
    // The episodes are compared as well as the cards, because a field that no card shows may have
    // changed and the actions work from m_rowEpisodes.
    if (items != m_episodes || row != m_rowEpisodes) {
        m_rowEpisodes = row;
        m_episodes = items;
        Q_EMIT episodesChanged();
    }
}

// Compares with the season actually shown, so choosing it again does nothing. Recomputes directly
// instead of scheduling, so the row has changed when this returns.
void SeriesDetailViewModel::selectSeason(int index)
{
    if (!m_info || index < 0 || index >= m_info->seasons.size() || index == selectedSeason())
        return;
    m_selectedSeason = index;
    recompute();
}

void SeriesDetailViewModel::startRecovery()
{
    // One attempt for each request: only setRequest clears this, so a pass that still finds the
    // error after a failed search shows it. The flags are set before the search, which may finish
    // without suspending.
    m_recoveryTried = true;
    m_recovering = true;
    const int run = ++m_recoveryRun;
    // Keeps slow sources from holding the page on "loading". It is not stopped when a source is
    // found, so it also ends the wait if the host does not replace the page in time. Being tied to
    // this object, it does not fire after its destruction.
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(seriesdetail::recoveryLimit), this,
                       [this, run] { giveUpRecovery(run); });
    QPointer<SeriesDetailViewModel> page(this);
    const std::shared_ptr<bool> alive = m_alive;
    // The returned task is dropped: a QCoro coroutine starts at once and runs on without it.
    searchAnsweringSibling(
        page, m_cells, m_request->series.seriesId,
        [page, alive, run] { return *alive && page && page->m_recovering && page->m_recoveryRun == run; },
        [page, run](std::optional<Series> sibling) {
            // after the current event: an answer already in its cell arrives while the page is
            // still being given its request
            QTimer::singleShot(0, page, [page, run, sibling] {
                // Tested again because a new request or the time limit may have come in between.
                // The page is the timer's context, so this does not run once it is gone.
                if (run != page->m_recoveryRun || !page->m_recovering)
                    return;
                if (!sibling) {
                    page->giveUpRecovery(run);
                    return;
                }
                // the page stays loading until the host shows the other source's page
                Q_EMIT page->replaceRequested(requestFor(*sibling));
            });
        });
}

// Reached from the time limit and from a search that found nothing. Whichever comes first clears
// the flag and the other returns here; the scheduled pass then shows the error.
void SeriesDetailViewModel::giveUpRecovery(int run)
{
    if (run != m_recoveryRun || !m_recovering)
        return;
    m_recovering = false;
    schedule();
}

void SeriesDetailViewModel::playFacts()
{
    if (!m_request || !m_facts || !m_info)
        return;
    const SeriesPlaybackFacts &f = *m_facts;
    const QString showName = m_info->series.name.trimmed().isEmpty() ? m_request->series.name : m_info->series.name;
    // A local file is tried before the account is looked at, so a downloaded episode plays without
    // one.
    if (f.localPath) {
        OfflinePlaybackArgs args;
        args.localPath = *f.localPath;
        args.mediaType = QStringLiteral("series");
        args.streamId = f.streamId;
        args.title = showName + QStringLiteral(" - ") + f.title;
        args.poster = m_posterUrl.isEmpty() ? std::nullopt : std::optional(m_posterUrl);
        args.resumeMs = f.lastPositionMs;
        // The download's own show id is preferred, since the file may have been saved from another
        // source; the page's id is used when the record has none.
        args.seriesId = f.download && f.download->seriesId ? f.download->seriesId : std::optional(m_request->series.seriesId);
        // Relies on facts with a local path also carrying their download record.
        args.episode = OfflineEpisodeIdentity::of(*f.download);
        Q_EMIT playRequested(offlinePlayerLocation(args), args.toExtra());
        return;
    }
    if (!m_hasService || f.streamId < 1)
        return;
    // the location names the show the episode belongs to (another source's, for its target):
    // the player queues that show's episodes around it
    Q_EMIT playRequested(seriesEpisodePlayerLocation(cleanEpisodeTitle(f.title, showName), f.extension, m_posterUrl,
                                                     f.lastPositionMs, f.seriesId, showName, QString::number(f.streamId)),
                         QVariant());
}

// The index refers to the row as last published. History and downloads are read again here, so the
// start position and the choice between file and stream are current; if that fails, both lists may
// stay empty.
void SeriesDetailViewModel::playEpisode(int index)
{
    if (!m_request || !m_info || index < 0 || index >= m_rowEpisodes.size())
        return;
    const Episode &e = m_rowEpisodes.at(index);
    const qint64 streamId = episodeStreamId(e);
    const QString showName = m_info->series.name.trimmed().isEmpty() ? m_request->series.name : m_info->series.name;
    QList<QVariantMap> history;
    QList<OfflineDownloadRecord> records;
    try {
        history = m_cells->read(resumeHistoryProvider);
        records = m_cells->read(offlineDownloadsProvider);
    } catch (...) {
        fw::logCaught("tavoro.series", "reading an episode's progress");
    }
    const qint64 start = episodeStartPositionMs(history, streamId);
    const std::optional<OfflineDownloadRecord> record = findSeriesEpisodeDownload(records, streamId);
    // Comes before the account check, so a finished download plays without an account. A completed
    // record is expected to carry its path.
    if (record && record->isCompleted()) {
        OfflinePlaybackArgs args;
        args.localPath = *record->localPath;
        args.mediaType = QStringLiteral("series");
        args.streamId = streamId;
        args.title = showName + QStringLiteral(" - ") + e.title;
        args.poster = m_posterUrl.isEmpty() ? std::nullopt : std::optional(m_posterUrl);
        args.resumeMs = start;
        args.seriesId = record->seriesId ? record->seriesId : std::optional(m_request->series.seriesId);
        args.episode = OfflineEpisodeIdentity::of(*record);
        Q_EMIT playRequested(offlinePlayerLocation(args), args.toExtra());
        return;
    }
    if (!m_hasService)
        return;
    const EpisodeCardTitle t = episodeCardTitle(e, showName, m_subscribedEpisodeSeason);
    const QString ext = e.containerExtension.value_or(QString()).trimmed().isEmpty() ? QStringLiteral("mp4") : e.containerExtension->trimmed();
    Q_EMIT playRequested(seriesEpisodePlayerLocation(t.cleanTitle, ext, m_posterUrl, start, m_request->series.seriesId, showName, e.id),
                         QVariant());
}

// No action runs without a stream URL, which takes an account and a stream id of at least 1. Ids
// not listed here do nothing.
void SeriesDetailViewModel::episodeAction(int index, const QString &id)
{
    if (!m_request || !m_info || index < 0 || index >= m_rowEpisodes.size())
        return;
    // A copy, so that a row replaced while an action is running does not take the episode away.
    const Episode e = m_rowEpisodes.at(index);
    const qint64 streamId = episodeStreamId(e);
    const QString ext = e.containerExtension.value_or(QString()).trimmed().isEmpty() ? QStringLiteral("mp4") : e.containerExtension->trimmed();
    const QString url = streamUrlOf(streamId, ext);
    if (url.isEmpty())
        return;
    auto &downloads = m_cells->read(offlineDownloadsProvider.notifier());
    // Derived from the stream id alone, so removing and cancelling find the record without holding
    // on to it.
    const QString key = OfflineDownloadRecord::innerKeySeriesEpisode(streamId);
    if (id == u"external-player") {
        openStreamInExternalPlayer(*m_cells, url);
    } else if (id == u"copy-link") {
        copyStreamLink(url);
    } else if (id == u"send-to-tv") {
        const QString showName = m_info->series.name.trimmed().isEmpty() ? m_request->series.name : m_info->series.name;
        QList<QVariantMap> history;
        try {
            history = m_cells->read(resumeHistoryProvider);
        } catch (...) {
            fw::logCaught("tavoro.series", "reading an episode's progress");
        }
        // the television resumes where this device stopped, as the card's own play does
        MediaCardMenuTarget target;
        target.kind = QStringLiteral("series");
        target.id = streamId;
        target.seriesId = m_request->series.seriesId;
        target.containerExtension = ext;
        target.name = showName + QStringLiteral(" - ") + episodeCardTitle(e, showName, m_subscribedEpisodeSeason).cleanTitle;
        target.poster = m_posterUrl.isEmpty() ? std::nullopt : std::optional(m_posterUrl);
        target.lastPositionMs = episodeStartPositionMs(history, streamId);
        sendMenuTargetToTv(target);
    } else if (id == u"delete-download") {
        downloads.removeDownload(key);
    } else if (id == u"download") {
        // Acts as a switch on the current state: a running download is cancelled, a finished one
        // is left alone, and with no record or a stopped one a download starts.
        const std::optional<OfflineDownloadRecord> record = findSeriesEpisodeDownload(m_cells->read(offlineDownloadsProvider), streamId);
        if (record && record->isInFlight()) {
            downloads.cancelDownload(key);
        } else if (!record || !record->isCompleted()) {
            const QString showName = m_info->series.name.trimmed().isEmpty() ? m_request->series.name : m_info->series.name;
            const EpisodeCardTitle t = episodeCardTitle(e, showName, m_subscribedEpisodeSeason);
            // The larger episode number wins, so an account that says 0 for a title parsed as
            // episode 7 gives 7. An episode without a season takes the one listed on the page.
            downloads.startSeriesEpisodeDownload(OfflineEpisodeRequest{
                streamId, std::max<qint64>(e.episodeNum, t.episodeNumber), e.title, ext,
                e.season.value_or(m_subscribedEpisodeSeason), m_posterUrl.isEmpty() ? std::nullopt : std::optional(m_posterUrl),
                m_request->series.seriesId, showName});
        }
    }
}

// Actions that need facts or a trailer do nothing while those are missing, so a late click on an
// outdated button has no effect.
void SeriesDetailViewModel::runAction(const QString &id)
{
    if (!m_request)
        return;
    const qint64 seriesId = m_request->series.seriesId;
    if (id == u"play") {
        playFacts();
    } else if (id == u"trailer") {
        if (!m_trailerKey.isEmpty())
            Q_EMIT trailerRequested(m_trailerKey);
    } else if (id == u"favorite") {
        m_cells->read(favoritesProvider.notifier()).toggle(QStringLiteral("series"), seriesId);
    } else if (id == u"external-player") {
        if (m_facts)
            openStreamInExternalPlayer(*m_cells, streamUrlOf(m_facts->streamId, m_facts->extension));
    } else if (id == u"copy-link") {
        if (m_facts)
            copyStreamLink(streamUrlOf(m_facts->streamId, m_facts->extension));
    } else if (id == u"download") {
        const auto hooks = m_cells->read(seriesAppHooksProvider);
        // The picker opens only with loaded seasons, facts and a hook. An id below 1 is passed as
        // none, so the picker has no initial episode.
        if (m_info && m_facts && hooks->showEpisodePicker)
            hooks->showEpisodePicker(*m_info, m_posterUrl, m_facts->streamId >= 1 ? std::optional(m_facts->streamId) : std::nullopt);
    } else if (id == u"restart") {
        std::optional<SourceVariantIndex> variants;
        if (const auto *index = loadedOf(*m_cells, seriesSourceVariantIndexProvider))
            variants = *index;
        // The same group of ids is used for the playback facts, so clearing reaches the progress
        // that the resume button was built from, including that of other sources.
        const QSet<qint64> group = continueWatchingGroupIds(seriesId, variants);
        QPointer<SeriesDetailViewModel> page(this);
        // Takes what it needs as parameters, which are kept in the coroutine's frame. Captures
        // would go with the temporary lambda at the end of this statement, while the coroutine may
        // still be suspended.
        [](QPointer<SeriesDetailViewModel> page, fw::ProviderContainer *cells, QSet<qint64> group) -> QCoro::Task<> {
            try {
                co_await cells->read(watchHistoryProvider.notifier()).removeSeriesGroup(group);
            } catch (...) {
                fw::logCaught("tavoro.series", "clearing a show's progress");
                // Leaves without the notice, so the page does not announce a reset that failed.
                co_return;
            }
            // The page may have closed during the await; the history is cleared all the same and
            // only the notice is dropped.
            if (page)
                Q_EMIT page->noticeRequested(LanguageController::instance()->catalogue().seriesProgressCleared());
        }(page, m_cells, group);
    }
}

// Carries the whole list and the picked place, so the opened page can step through the
// recommendations. An index out of range gives an invalid value, which setRequest ignores.
QVariant SeriesDetailViewModel::recommendationRequest(int index) const
{
    if (index < 0 || index >= m_recommendedShows.size())
        return {};
    return requestFor(m_recommendedShows.at(index), SeriesDetailSequence(m_recommendedShows, index));
}

QVariant SeriesDetailViewModel::sourceRequest(int index) const
{
    if (index < 0 || index >= m_sourceList.size())
        return {};
    // no choice is remembered for shows, and the picked source opens without a list
    return requestFor(m_sourceList.at(index).series);
}

// Passes the sequence on with the neighbour, so the next page can keep stepping. With no neighbour
// in that direction the value is invalid.
QVariant SeriesDetailViewModel::neighbourRequest(int step) const
{
    const std::optional<Series> neighbour = m_request ? detailNeighbour(m_request->sequence, m_request->series, step) : std::nullopt;
    return neighbour ? requestFor(*neighbour, m_request->sequence) : QVariant();
}

// Built from the neighbour's list entry alone, without loading its details, so it is ready at
// once. Missing artwork becomes an empty string, and an empty map means there is no neighbour.
QVariantMap SeriesDetailViewModel::neighbourPreview(int step) const
{
    const std::optional<Series> neighbour = m_request ? detailNeighbour(m_request->sequence, m_request->series, step) : std::nullopt;
    if (!neighbour)
        return {};
    return {{QStringLiteral("title"), neighbour->name},
            {QStringLiteral("poster"), cleanArtworkUrl(neighbour->cover).value_or(QString())},
            {QStringLiteral("backdrop"), cleanArtworkUrl(neighbour->backdrop).value_or(QString())},
            {QStringLiteral("icon"), QStringLiteral("tv")}};
}

} // namespace tavoro
