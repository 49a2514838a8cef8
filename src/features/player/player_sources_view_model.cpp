/*
 * Mirrors the playing item's sources into menu rows and carries out a switch chosen there. Player
 * updates and a new fallback title both emit changed, which runs show to rebuild the rows. While
 * casting, the cast is reloaded once the player's own switch has ended.
 */
#include "player_sources_view_model.h"

#include "core/cast/cast_notifier.h"
#include "player_notifier.h"
#include "within_time.h"

namespace tavoro {

PlayerSourcesViewModel::PlayerSourcesViewModel(fw::ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(&container), m_cells(container)
{
    // The roles are set up before the closing show(), which may already fill the model.
    m_rows.keyRows<QList<PlayerSourceMenuRow>>(
        [](const PlayerSourceMenuRow &r) { return r.streamId; },
        {{"label", [](const PlayerSourceMenuRow &r) { return QVariant(r.row.label); }},
         {"extension", [](const PlayerSourceMenuRow &r) { return QVariant(r.row.extension); }},
         {"isBackup", [](const PlayerSourceMenuRow &r) { return QVariant(r.row.isBackup); }},
         {"beyondDevice", [](const PlayerSourceMenuRow &r) { return QVariant(r.row.beyondDevice); }},
         {"streamId", [](const PlayerSourceMenuRow &r) { return QVariant(r.streamId); }}});
    m_cells.bind(playerProvider, this, &PlayerSourcesViewModel::changed);
    // Connected before outside code can listen. Qt runs direct connections in the order they were
    // made, so a later listener on the same thread reads rows that are already renewed.
    connect(this, &PlayerSourcesViewModel::changed, this, &PlayerSourcesViewModel::show);
    show();
}

void PlayerSourcesViewModel::show()
{
    const auto &s = m_container->read(playerProvider);
    QList<PlayerSourceMenuRow> sources;
    if (s) {
        const auto rows = playbackSourceRows(s->sourceOptions, m_fallbackTitle);
        // Rows and options are paired by position, so playbackSourceRows has to keep the order and
        // count of sourceOptions.
        for (int i = 0; i < rows.size(); ++i)
            sources.append({rows[i], s->sourceOptions[i].streamId});
    }
    // changed also fires for player updates that leave the sources alone; the model is then not
    // touched.
    if (sources == m_sources)
        return;
    m_sources = std::move(sources);
    m_rows.setRows(m_sources);
}

void PlayerSourcesViewModel::setFallbackTitle(const QString &title)
{
    if (title == m_fallbackTitle)
        return;
    m_fallbackTitle = title;
    Q_EMIT changed();
}

int PlayerSourcesViewModel::selectedIndex() const
{
    const auto &s = m_container->read(playerProvider);
    return s ? s->selectedSourceIndex : 0;
}

void PlayerSourcesViewModel::switchSource(qint64 id)
{
    const auto &s = m_container->read(playerProvider);
    if (!s)
        return;
    PlayerNotifier &player = m_container->read(playerProvider.notifier());
    // A QCoro task starts running at the call, so the switch is already under way here; the code
    // below only settles what follows its end.
    QCoro::Task<> change = s->isLive() ? player.switchLiveSource(id) : player.switchMovieSource(id);
    const cast::CastState &castState = m_container->read(cast::castProvider);
    if (!castState.casting) {
        runDetachedTask(std::move(change));
        return;
    }
    // the television follows the switch: a film from where it is, a live channel at its edge
    const std::chrono::milliseconds start = s->isLive() ? std::chrono::milliseconds(0) : castState.castPosition;
    // The lambda captures nothing and takes its values as parameters, which are kept in the
    // coroutine's frame. Captures would be gone with the lambda once switchSource returns.
    auto follow = [](fw::ProviderContainer *cells, QCoro::Task<> change, std::chrono::milliseconds start) -> QCoro::Task<> {
        co_await std::move(change);
        // Read again after the wait, as the cast needs the address and title of the source now
        // playing.
        const auto &now = cells->read(playerProvider);
        if (!now)
            co_return;
        co_await cells->read(cast::castProvider.notifier())
            .recast({.streamUrl = now->url, .title = now->title, .posterUrl = now->posterUrl.value_or(QString()), .startPosition = start});
    };
    runDetachedTask(follow(m_container, std::move(change), start));
}

} // namespace tavoro
