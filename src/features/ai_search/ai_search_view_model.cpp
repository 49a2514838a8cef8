/*
 * Turns the search provider's state and the block provider's availability into what the page
 * shows. Both listeners end in update(), which derives the status, rebuilds the tiles when the
 * hits differ and emits changed() once if something moved. submit() and cancel() only talk to the
 * notifier; their effect comes back through the same listeners.
 */
#include "ai_search_view_model.h"

#include "ai_search_app_hooks.h"
#include "core/ai_search/ai_search_notifier.h"
#include "shared/display_text.h"
#include "shared/library/library_tile_model.h"
#include "shared/router/player_locations.h"

#include <QDebug>

namespace tavoro {

namespace {

AiSearchStatus blockStatus(AiSearchBlock block)
{
    switch (block) {
    case AiSearchBlock::noPlaylist: return AiSearchStatus::noPlaylist;
    case AiSearchBlock::rawSources: return AiSearchStatus::rawSources;
    case AiSearchBlock::catalogNotReady: return AiSearchStatus::catalogNotReady;
    case AiSearchBlock::catalogMissing: return AiSearchStatus::catalogMissing;
    case AiSearchBlock::catalogEmpty: return AiSearchStatus::catalogEmpty;
    }
    return AiSearchStatus::nothing;
}

QString phaseKeyOf(AiSearchPhase phase)
{
    switch (phase) {
    case AiSearchPhase::understanding: return QStringLiteral("aiSearchLoadingUnderstanding");
    case AiSearchPhase::matching: return QStringLiteral("aiSearchLoadingMatching");
    case AiSearchPhase::refining: return QStringLiteral("aiSearchLoadingRefining");
    }
    return {};
}

// Runs the search without a caller awaiting it. The task is passed as a parameter, not captured,
// because the coroutine frame keeps its parameters while the temporary lambda is gone after the
// first suspension. A std::exception ends here as a log line, since no caller is left to receive
// it.
void detachSearch(QCoro::Task<> task)
{
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception &e) {
            qWarning().noquote() << "[AI search] the search failed:" << e.what();
        }
    }(std::move(task));
}

} // namespace

// The outer optional says whether the availability is known, the inner one whether something
// blocks the search. The order of the tests is the priority: a running search, then a block, then
// the state itself, so a block also hides results and failures that are already there.
AiSearchStatus aiSearchStatusOf(const AiSearchState &state, const std::optional<std::optional<AiSearchBlock>> &availability)
{
    // a running search shows its phase even once a block has appeared
    if (const auto *loading = std::get_if<AiSearchLoading>(&state)) {
        Q_UNUSED(loading);
        return AiSearchStatus::loading;
    }
    if (availability && *availability)
        return blockStatus(**availability);
    // Without a known availability the examples wait, so they don't appear and then give way to a
    // block's notice.
    if (std::holds_alternative<AiSearchIdle>(state))
        return availability ? AiSearchStatus::examples : AiSearchStatus::nothing;
    if (const auto *data = std::get_if<AiSearchData>(&state))
        return data->hits.isEmpty() ? AiSearchStatus::empty : AiSearchStatus::results;
    // Idle, loading and data have returned by now; std::get would throw for any other alternative
    // than a failure.
    const auto &failure = std::get<AiSearchFailure>(state);
    switch (failure.kind) {
    case AiSearchFailureKind::unavailable: return AiSearchStatus::unavailable;
    // a quota without a scope from the server reads as the per-minute one
    case AiSearchFailureKind::quota: return failure.scope == AiQuotaScope::day ? AiSearchStatus::quotaDay : AiSearchStatus::quotaMinute;
    case AiSearchFailureKind::generic: return AiSearchStatus::generic;
    }
    return AiSearchStatus::generic;
}

QString aiSearchStatusName(AiSearchStatus status)
{
    switch (status) {
    case AiSearchStatus::nothing: return QStringLiteral("nothing");
    case AiSearchStatus::noPlaylist: return QStringLiteral("noPlaylist");
    case AiSearchStatus::rawSources: return QStringLiteral("rawSources");
    case AiSearchStatus::catalogNotReady: return QStringLiteral("catalogNotReady");
    case AiSearchStatus::catalogMissing: return QStringLiteral("catalogMissing");
    case AiSearchStatus::catalogEmpty: return QStringLiteral("catalogEmpty");
    case AiSearchStatus::examples: return QStringLiteral("examples");
    case AiSearchStatus::loading: return QStringLiteral("loading");
    case AiSearchStatus::results: return QStringLiteral("results");
    case AiSearchStatus::empty: return QStringLiteral("empty");
    case AiSearchStatus::unavailable: return QStringLiteral("unavailable");
    case AiSearchStatus::quotaMinute: return QStringLiteral("quotaMinute");
    case AiSearchStatus::quotaDay: return QStringLiteral("quotaDay");
    case AiSearchStatus::generic: return QStringLiteral("generic");
    }
    return {};
}

// A film or show hit adds one entry, a channel hit its whole list: hits of two and three channels
// give five channels in a row.
AiSearchGroups groupAiSearchHits(const QList<AiSearchHit> &hits)
{
    AiSearchGroups groups;
    for (const AiSearchHit &hit : hits) {
        if (const Movie *movie = hit.movie())
            groups.movies.append(*movie);
        else if (const Series *series = hit.series())
            groups.series.append(*series);
        else if (const QList<StreamItem> *channels = hit.channels())
            groups.channels.append(*channels);
    }
    return groups;
}

// The two tile models live as long as the view model and only change their source, which is what
// lets their properties be CONSTANT.
AiSearchViewModel::AiSearchViewModel(QObject *parent)
    : QObject(parent), m_movies(new LibraryTileModel(this)), m_series(new LibraryTileModel(this)) {}

// A virtual call in a constructor resolves to this class's own takeContainer, which is the one
// wanted here.
AiSearchViewModel::AiSearchViewModel(fw::ProviderContainer &cells, QObject *parent) : AiSearchViewModel(parent)
{
    takeContainer(cells);
}

void AiSearchViewModel::takeContainer(fw::ProviderContainer &cells)
{
    // Only the address is kept, so the container has to outlive this object's use of it. update(),
    // submit() and cancel() all dereference it and need this call first.
    m_cells = &cells;
    m_subscriptions.push_back(m_cells->listen(aiSearchProvider, [this](const AiSearchState &) { update(); }));
    m_subscriptions.push_back(m_cells->listen(
        aiSearchBlockProvider,
        [this](const fw::AsyncValue<std::optional<AiSearchBlock>> &value) {
            // A value wins over an error. With neither, the last known availability stays, so a
            // reload doesn't blank the page; an error alone makes it unknown again, and an idle
            // page then shows nothing.
            if (value.hasValue())
                m_availability = value.value();
            else if (value.hasError())
                m_availability.reset();
            update();
        },
        true));
    update();
}

AiSearchViewModel::~AiSearchViewModel() = default;

// Reads the state anew instead of taking it from the listener, so a change of either provider is
// judged against the current value of both.
void AiSearchViewModel::update()
{
    const AiSearchState state = m_cells->read(aiSearchProvider);
    const AiSearchStatus status = aiSearchStatusOf(state, m_availability);
    const bool idle = std::holds_alternative<AiSearchIdle>(state);
    const auto *loading = std::get_if<AiSearchLoading>(&state);
    const QString phase = loading ? phaseKeyOf(loading->phase) : QString();

    // the tiles are built again only for other hits
    const auto *data = std::get_if<AiSearchData>(&state);
    // Hits count as shown only under the results status. A new search, a block, an empty answer or
    // a return to idle makes this nullopt, which clears the groups, tiles and channels below.
    const std::optional<QList<AiSearchHit>> hits = status == AiSearchStatus::results && data ? std::optional(data->hits) : std::nullopt;
    const bool hitsChanged = hits != m_shownHits;
    if (hitsChanged) {
        m_shownHits = hits;
        m_groups = hits ? groupAiSearchHits(*hits) : AiSearchGroups{};
        const std::shared_ptr<AiSearchAppHooks> hooks = m_cells->read(aiSearchAppHooksProvider);
        // A null source empties the model, both when the group has no entries and when no tile
        // maker is installed.
        m_movies->setSource(hooks->movieTiles && !m_groups.movies.isEmpty() ? hooks->movieTiles(*m_cells, m_groups.movies) : nullptr);
        m_series->setSource(hooks->seriesTiles && !m_groups.series.isEmpty() ? hooks->seriesTiles(*m_cells, m_groups.series) : nullptr);
        m_channels.clear();
        // Missing icons and programmes become empty strings, so QML finds the same keys with
        // string values on each channel.
        for (const StreamItem &channel : m_groups.channels)
            m_channels.append(QVariantMap{{QStringLiteral("streamId"), channel.streamId},
                                          {QStringLiteral("name"), channel.name},
                                          {QStringLiteral("streamIcon"), channel.streamIcon.value_or(QString())},
                                          {QStringLiteral("currentProgram"), channel.currentProgram.value_or(QString())},
                                          {QStringLiteral("location"), liveChannelPlayerLocation(channel)}});
    }
    // hitsChanged is needed beside the status: one set of results can replace another while
    // status, idle flag and phase all stay equal. The phase is compared because it moves on while
    // the status remains loading.
    if (!hitsChanged && status == m_status && idle == m_idle && phase == m_phaseKey)
        return;
    m_status = status;
    m_idle = idle;
    m_phaseKey = phase;
    Q_EMIT changed();
}

// True means the search was started, not that it succeeded; its answer or failure arrives later
// through the provider's state.
bool AiSearchViewModel::submit(const QString &prompt)
{
    auto &notifier = m_cells->read(aiSearchProvider.notifier());
    if (std::holds_alternative<AiSearchLoading>(m_cells->read(aiSearchProvider)))
        return false;
    const QString trimmed = prompt.trimmed();
    if (trimmed.isEmpty())
        return false;
    detachSearch(notifier.search(trimmed));
    return true;
}

void AiSearchViewModel::cancel()
{
    m_cells->read(aiSearchProvider.notifier()).cancel();
}

QString AiSearchViewModel::limitPrompt(const QString &text)
{
    return textCutTo(text, aisearchscreen::kPromptUnits);
}

} // namespace tavoro
