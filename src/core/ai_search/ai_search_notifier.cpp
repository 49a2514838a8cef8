/*
 * Turns one prompt into a chain of awaited steps: availability check, prompt language, backend
 * suggestions with optional recent releases, then the catalogue crossing. search() takes a new
 * generation number and run() compares it before it changes state, so a step that resumes late
 * finds itself outdated and leaves. Failures of the backend request become states inside run();
 * what the other steps throw reaches search(), which publishes it under the same test. The two
 * counts of the previous search travel with the next request, are cleared once it succeeds and are
 * set again only when a search reaches its hits.
 */
#include "ai_search_notifier.h"

#include "ai_recency_intent.h"
#include "ai_search_crossing.h"

#include "core/api/xtream_providers.h"
#include "core/backend/backend_session_notifier.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/observability/report_error.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "core/search/home_search_service.h"
#include "core/tmdb/enrichment_cells.h"
#include "framework/clock.h"
#include "framework/http_error.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>

namespace tavoro {

namespace {

AiSearchFailure genericFailure(AiSearchFailureCause cause)
{
    return AiSearchFailure{AiSearchFailureKind::generic, std::nullopt, std::nullopt, cause};
}

// The three timeouts share one cause, and a rejected certificate counts as a connection failure.
// Every other kind, including one added later, falls to service.
AiSearchFailureCause causeOf(const fw::HttpError &error)
{
    switch (error.kind()) {
    case fw::HttpFailureKind::connectionTimeout:
    case fw::HttpFailureKind::sendTimeout:
    case fw::HttpFailureKind::receiveTimeout:
        return AiSearchFailureCause::timeout;
    case fw::HttpFailureKind::connectionError:
    case fw::HttpFailureKind::badCertificate:
        return AiSearchFailureCause::connection;
    default:
        return AiSearchFailureCause::service;
    }
}

void report(const QString &error, const char *context)
{
    // the report is not waited for
    reportExternalApiFailure(ExternalApi::aiSuggestions, error, QString(), QString::fromLatin1(context));
}

} // namespace

// The first obstacle that applies is the answer, so the order matters: without a playlist, for
// instance, the index files are not looked at.
QCoro::Task<std::optional<AiSearchBlock>> buildAiSearchBlock(fw::Ref &ref)
{
    if (!ref.watch(credentialProvider))
        co_return AiSearchBlock::noPlaylist;
    if (ref.select(catalogProfilePreferencesProvider, [](const CatalogProfilePreferences &p) { return p.showRawIptvSources; }))
        co_return AiSearchBlock::rawSources;
    // Matters only when there is no search configuration: with a refresh under way the answer is
    // catalogNotReady, without one it is catalogMissing.
    const bool refreshing = ref.select(playlistBackgroundRefreshProvider, [](const PlaylistRefreshRunState &s) {
        return s.phase == PlaylistRefreshPhase::refreshing;
    });
    // A first catalogue publishes each kind's index as soon as it is built: until every kind's
    // is, a search would find nothing of a kind still being written and call that a result.
    const bool indexPending = ref.select(catalogColdWindowProvider, [](const CatalogColdWindowState &s) {
        return std::any_of(coldwindow::kKinds.cbegin(), coldwindow::kKinds.cend(), [&s](const QString &kind) {
            // A kind with no stage does not hold the search back; a single kind at a stage other
            // than canonicalReady does.
            const std::optional<ColdCatalogStage> stage = s.stageFor(kind);
            return stage && *stage != ColdCatalogStage::canonicalReady;
        });
    });
    if (indexPending)
        co_return AiSearchBlock::catalogNotReady;
    const std::optional<HomeSearchConfig> config = ref.watch(homeSearchServiceConfigProvider);
    if (!config)
        co_return refreshing ? AiSearchBlock::catalogNotReady : AiSearchBlock::catalogMissing;
    // One index with content is enough. With a movies index of 0 bytes and a series index of 4096,
    // the loop passes the first and returns at the second. catalogEmpty is left for when each
    // configured path is an existing file of size 0, or no path is configured.
    for (const std::optional<QString> &path : {config->moviesIndexPath, config->seriesIndexPath, config->liveIndexPath}) {
        if (!path)
            continue;
        const QFileInfo file(*path);
        // a length that cannot be read does not stop the search
        if (!file.exists() || !file.isFile())
            co_return std::nullopt;
        if (file.size() > 0)
            co_return std::nullopt;
    }
    co_return AiSearchBlock::catalogEmpty;
}

// Drops the state of a superseded search, so the error handlers can call this without testing
// first.
void AiSearchNotifier::publish(int generation, AiSearchState state)
{
    if (isCurrent(generation))
        setState(std::move(state));
}

void AiSearchNotifier::cancel()
{
    const AiSearchState *current = stateOrNull();
    if (!current || !std::holds_alternative<AiSearchLoading>(*current))
        return;
    // Taking a new number outdates the suspended search. Without it the search would resume, pass
    // isCurrent() and put its results over the idle state.
    ++m_generation;
    setState(AiSearchIdle{});
}

QCoro::Task<> AiSearchNotifier::search(QString prompt)
{
    const QString trimmed = prompt.trimmed();
    if (trimmed.isEmpty())
        co_return;
    // Comes after the blank test, so a blank prompt does not outdate a search that is still
    // running.
    const int generation = ++m_generation;
    // Callers may drop the task, so the coroutine itself keeps the notifier alive: members are
    // still used after each wait.
    const auto self = retainSelf();
    try {
        co_await run(trimmed, generation);
    } catch (const HomeSearchError &e) {
        // the catalogue search worker timed out, stopped or could not read an index
        qWarning().noquote() << "[AI] catalogue search failed:" << e.what();
        // Handled ahead of the general case so that the failure carries catalogSearch and not
        // service.
        publish(generation, genericFailure(AiSearchFailureCause::catalogSearch));
    } catch (const std::exception &e) {
        qWarning().noquote() << "[AI] search failed:" << e.what();
        publish(generation, genericFailure(AiSearchFailureCause::service));
    } catch (...) {
        publish(generation, genericFailure(AiSearchFailureCause::service));
    }
}

// Tries three sources in turn: the catalogue's label language, the first preferred language that
// is not blank, and the TMDB content language. A label that fails to load is only logged, because
// the later sources can stand in for it.
QCoro::Task<QString> AiSearchNotifier::promptLocale()
{
    fw::ProviderContainer &cells = ref().container();
    std::optional<QString> label;
    try {
        label = co_await cells.readAsync(catalogLabelLanguageProvider);
    } catch (const std::exception &e) {
        qInfo().noquote() << "[AI] no catalogue label language:" << e.what();
    }
    if (label && !label->trimmed().isEmpty())
        co_return *label;
    // The cell may have been disposed during the wait. The empty result is not used: run() tests
    // isCurrent(), which is false once unmounted, before it touches the locale.
    if (!mounted())
        co_return QString();
    for (const QString &language : cells.read(catalogProfilePreferencesProvider).preferredLanguages)
        if (!language.trimmed().isEmpty())
            co_return language.trimmed();
    co_return cells.read(tmdbContentLanguageProvider);
}

QCoro::Task<> AiSearchNotifier::run(QString prompt, int generation)
{
    const std::optional<AiSearchBlock> block = co_await ref().container().readAsync(aiSearchBlockProvider);
    if (!isCurrent(generation))
        co_return;
    if (block) {
        // The reason is not part of this state and has to be read from aiSearchBlockProvider.
        // Going idle also clears the hits or failure of an earlier search.
        setState(AiSearchIdle{});
        co_return;
    }
    setState(AiSearchLoading{AiSearchPhase::understanding});
    const QString locale = co_await promptLocale();
    if (!isCurrent(generation))
        co_return;
    fw::ProviderContainer &cells = ref().container();

    // QCoro tasks start when they are created, so the recent releases are looked up while the
    // backend request below is waiting; the later await only collects them. Stays empty when the
    // prompt shows no recency intent.
    std::optional<QCoro::Task<QList<AiSuggestion>>> recent;
    const int year = fw::Clock::instance().now().toLocalTime().date().year();
    if (const std::optional<AiPromptRecency> intent = readRecencyIntent(prompt, year)) {
        const std::shared_ptr<AiRecentCompletion> completion = cells.read(aiRecentCompletionProvider);
        recent.emplace(completion->releases(*intent));
    }

    const std::shared_ptr<TavoroBackendClient> client = cells.read(tavoroBackendClientProvider);
    QList<AiSuggestion> suggestions;
    try {
        suggestions = co_await client->fetchAiSuggestions(prompt, locale, m_previousKept, m_previousReturned);
    } catch (const AiUnavailableException &e) {
        report(QString::fromUtf8(e.what()), "ai_suggestions_unavailable");
        publish(generation, AiSearchFailure{AiSearchFailureKind::unavailable, std::nullopt, std::nullopt, AiSearchFailureCause::service});
        co_return;
    } catch (const AiQuotaExceededException &e) {
        // Unlike the other failures of this request, a used-up quota is not reported as an
        // external failure.
        publish(generation, AiSearchFailure{AiSearchFailureKind::quota, e.scope(), e.retryAfterSeconds(), AiSearchFailureCause::service});
        co_return;
    } catch (const fw::HttpError &e) {
        qWarning().noquote() << "[AI] suggestions failed:" << e.what();
        report(QString::fromUtf8(e.what()), "ai_suggestions_failed");
        publish(generation, genericFailure(causeOf(e)));
        co_return;
    } catch (const std::exception &e) {
        qWarning().noquote() << "[AI] suggestions failed:" << e.what();
        report(QString::fromUtf8(e.what()), "ai_suggestions_failed");
        publish(generation, genericFailure(AiSearchFailureCause::service));
        co_return;
    }
    // the backend has counted them, whether or not this search is still wanted
    m_previousKept.reset();
    // The failure handlers leave before this point, so the counts of a failed request are kept and
    // go out again with the next one.
    m_previousReturned.reset();
    // Taken before the recent releases are appended: the first modelCount entries are the
    // backend's, the rest are not.
    const int modelCount = int(suggestions.size());
    if (recent)
        suggestions += co_await std::move(*recent);
    if (!isCurrent(generation))
        co_return;

    setState(AiSearchLoading{AiSearchPhase::matching});
    // search() keeps this object alive until the crossing ends
    const Crossing crossing = co_await crossWithCatalog(cells, CrossingRequest{suggestions, locale, modelCount, prompt},
                                                        [this, generation] { return isCurrent(generation); },
                                                        [this, generation] {
                                                            // The crossing may call this after a newer search
                                                            // has begun; without the test it would overwrite
                                                            // that search's state.
                                                            if (isCurrent(generation))
                                                                setState(AiSearchLoading{AiSearchPhase::refining});
                                                        });
    if (!isCurrent(generation))
        co_return;
    // Leaves out the recent releases: with 12 backend titles and 5 recent ones, the next request
    // reports 12 returned, not 17.
    m_previousReturned = modelCount;
    m_previousKept = crossing.keptFromModel;
    setState(AiSearchData{crossing.hits});
}

} // namespace tavoro
