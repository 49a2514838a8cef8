// A refresh reports its progress as fixed English labels; the views turn them into the user's
// language (or a short form) here. The list of kinds a failed first download did not deliver
// travels inside the "Playlist refresh incomplete:" label.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

class AppLocalizations;

namespace refresh_label {
inline const QString refreshing = QStringLiteral("Refreshing playlist");
inline const QString updated = QStringLiteral("Playlist updated");
inline const QString failed = QStringLiteral("Playlist refresh failed");
inline const QString rateLimitedFailed = QStringLiteral("Playlist refresh rate limited");
inline const QString tooSlowFailed = QStringLiteral("Playlist refresh too slow");
inline const QString incompletePrefix = QStringLiteral("Playlist refresh incomplete:");
inline const QString loadingLive = QStringLiteral("Loading live TV...");
inline const QString loadingMovies = QStringLiteral("Loading movies...");
inline const QString loadingSeries = QStringLiteral("Loading series...");
inline const QString building = QStringLiteral("Building catalog...");
inline const QString saving = QStringLiteral("Saving playlist...");
inline const QString preparingHome = QStringLiteral("Preparing home...");
} // namespace refresh_label

// "Loading movies..." for "movies"; the same for "live" and "series".
QString playlistKindLoadingLabel(const QString &kind);
// "Loading movies 12/340...".
QString playlistKindProgressLabel(const QString &kind, qint64 done, qint64 total);

QString localizedPlaylistRefreshLabel(const AppLocalizations &l10n, const QString &text);
// "Movies 12/340", "Resuming in 7 s", otherwise the localised label.
QString compactPlaylistRefreshLabel(const AppLocalizations &l10n, const QString &text);
// The localised kinds of an incomplete-refresh label; none for any other text.
std::optional<QString> undeliveredPlaylistKindsLabel(const AppLocalizations &l10n, const QString &text);
QString incompletePlaylistRefreshLabel(const QStringList &kinds);

} // namespace tavoro
