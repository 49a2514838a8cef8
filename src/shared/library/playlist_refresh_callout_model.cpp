/*
 * Derives a card's state, message and progress from two cells: the background refresh and the
 * on-disk check of the current kind. Nothing derived is stored; the getters read the cells on each
 * call, and the subscriptions only emit changed so that bindings read again. The container must be
 * taken before a getter runs or a non-empty kind is set, as both go through m_cells.
 */
#include "playlist_refresh_callout_model.h"

#include "core/home/home_catalog_cells.h"
#include "core/playlist_refresh/playlist_background_refresh.h"
#include "core/playlist_refresh/playlist_refresh_labels.h"
#include "l10n/language_controller.h"

#include <algorithm>

namespace tavoro {

PlaylistRefreshCalloutModel::PlaylistRefreshCalloutModel(QObject *parent) : QObject(parent) {}

PlaylistRefreshCalloutModel::PlaylistRefreshCalloutModel(fw::ProviderContainer &cells, QObject *parent)
    : PlaylistRefreshCalloutModel(parent)
{
    takeContainer(cells);
}

void PlaylistRefreshCalloutModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    // Taken before listening, so that a refresh already running is seen to end by the first
    // callback that reports another phase.
    m_wasRefreshing = refreshing();
    m_refresh = m_cells->listen(playlistBackgroundRefreshProvider, [this](const PlaylistRefreshRunState &state) {
        const bool now = state.phase == PlaylistRefreshPhase::refreshing;
        // a finished refresh may have written (or not) the kind's file
        if (m_wasRefreshing && !now && !m_kind.isEmpty())
            m_cells->invalidate(catalogKindOnDiskProvider(m_kind));
        // Updated after the comparison above, which needs the previous phase to tell the end of a
        // refresh from any other change.
        m_wasRefreshing = now;
        Q_EMIT changed();
    });
}

void PlaylistRefreshCalloutModel::setKind(const QString &kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    // Assigning replaces the former kind's subscription; an empty kind has no file to check and
    // keeps an empty one.
    m_onDisk = m_kind.isEmpty() ? fw::Subscription() : m_cells->listen(catalogKindOnDiskProvider(m_kind), [this](bool) { Q_EMIT changed(); });
    Q_EMIT kindChanged();
    Q_EMIT changed();
}

bool PlaylistRefreshCalloutModel::refreshing() const
{
    return m_cells->read(playlistBackgroundRefreshProvider).phase == PlaylistRefreshPhase::refreshing;
}

QString PlaylistRefreshCalloutModel::state() const
{
    // A running refresh comes first, even when the kind has no file yet.
    if (refreshing())
        return QStringLiteral("refreshing");
    // taken as on disk until the check answers
    if (!m_kind.isEmpty() && !m_cells->read(catalogKindOnDiskProvider(m_kind)))
        return QStringLiteral("notLoaded");
    return QStringLiteral("prompt");
}

QString PlaylistRefreshCalloutModel::message() const
{
    const PlaylistRefreshRunState state = m_cells->read(playlistBackgroundRefreshProvider);
    // the starting label only repeats the card's title
    if (state.phase != PlaylistRefreshPhase::refreshing || state.message.isEmpty() || state.message == refresh_label::refreshing)
        return {};
    // Without a language controller the message is shown as the refresh wrote it.
    return LanguageController::instance() ? localizedPlaylistRefreshLabel(LanguageController::instance()->catalogue(), state.message)
                                          : state.message;
}

double PlaylistRefreshCalloutModel::progress() const
{
    const PlaylistRefreshRunState state = m_cells->read(playlistBackgroundRefreshProvider);
    // Clamping keeps a running refresh apart from the -1 that means none: -0.2 gives 0.0 and 1.4
    // gives 1.0.
    return state.phase == PlaylistRefreshPhase::refreshing ? std::clamp(state.progress, 0.0, 1.0) : -1.0;
}

void PlaylistRefreshCalloutModel::refresh()
{
    m_cells->read(playlistBackgroundRefreshProvider.notifier()).start(true, fw::Millis{0});
}

} // namespace tavoro
