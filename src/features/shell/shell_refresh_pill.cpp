/*
 * Turns the background refresh's run state into the content of a pill. The notifier copies the
 * watched state into a small source value, and refreshPillOf maps that value to a kind and message
 * keys by phase and, for finished runs, by the wording of the label.
 */
#include "shell_refresh_pill.h"

namespace tavoro {

namespace {
// Ignores case and outer spaces; an unknown kind gives an empty key, which the caller leaves out.
QString tabKeyOfKind(const QString &kind)
{
    const QString k = kind.trimmed().toLower();
    if (k == QLatin1String("live"))
        return QStringLiteral("navLive");
    if (k == QLatin1String("vod") || k == QLatin1String("movies") || k == QLatin1String("movie"))
        return QStringLiteral("navMovies");
    if (k == QLatin1String("series"))
        return QStringLiteral("navSeries");
    return {};
}
} // namespace

PlaylistRefreshPillSource PlaylistRefreshPillSourceNotifier::build()
{
    const PlaylistRefreshRunState &run = ref().watch(playlistBackgroundRefreshProvider);
    return {run.phase, run.progress, run.message, run.runId};
}

RefreshPill refreshPillOf(const PlaylistRefreshPillSource &source)
{
    RefreshPill pill;
    pill.progress = source.progress;
    switch (source.phase) {
    case PlaylistRefreshPhase::idle:
        // Idle keeps the default kind none, so there is nothing to show.
        return pill;
    case PlaylistRefreshPhase::refreshing:
        pill.kind = RefreshPillKind::running;
        pill.titleKey = QStringLiteral("playlistRefreshing");
        pill.detailText = source.label.trimmed().isEmpty() ? QString() : source.label;
        return pill;
    case PlaylistRefreshPhase::completed:
        // categories skipped after their retries kept their old titles: shown as incomplete
        if (!source.label.startsWith(QLatin1String(kRefreshIncompletePrefix))) {
            pill.kind = RefreshPillKind::done;
            pill.titleKey = QStringLiteral("playlistRefreshUpdated");
            return pill;
        }
        break;
    case PlaylistRefreshPhase::failed:
        break;
    }
    // Reached by failed runs and by completed ones that carry the prefix. "Playlist refresh
    // incomplete:live,vod" leaves "live,vod" and yields navLive and navMovies.
    if (source.label.startsWith(QLatin1String(kRefreshIncompletePrefix))) {
        const QString rest = source.label.mid(qsizetype(qstrlen(kRefreshIncompletePrefix)));
        for (const QString &kind : rest.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString key = tabKeyOfKind(kind);
            if (!key.isEmpty())
                pill.kindKeys.append(key);
        }
    }
    // A prefix without a recognised kind does not count as incomplete and falls through to failed.
    if (!pill.kindKeys.isEmpty()) {
        pill.kind = RefreshPillKind::incomplete;
        pill.titleKey = QStringLiteral("playlistRefreshIncompleteTitle");
        return pill;
    }
    pill.kind = RefreshPillKind::failed;
    pill.titleKey = QStringLiteral("playlistRefreshFailedTitle");
    // These labels must match exactly; another failure keeps the title and has no detail key.
    if (source.label == QLatin1String(kRefreshRateLimited))
        pill.detailKey = QStringLiteral("playlistRefreshRateLimitedFailed");
    else if (source.label == QLatin1String(kRefreshTooSlow))
        pill.detailKey = QStringLiteral("playlistRefreshTooSlowFailed");
    return pill;
}

} // namespace tavoro
