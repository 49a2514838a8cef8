/*
 * Turns the fixed English labels of a refresh into text for the user, and builds those labels that
 * carry a kind or a count. The label string is the sole carrier: kinds and counts are written into
 * it here and parsed back out by prefix or pattern, so the wording of a builder and its parser
 * must change together. The localising functions test one known label after another and hand back
 * the trimmed input when nothing fits.
 */
#include "playlist_refresh_labels.h"

#include "core/catalog_store/catalog_disk_store.h"
#include "l10n/app_localizations_lookup.h"
#include "refresh_request_pacing.h"

#include <QRegularExpression>

namespace tavoro {

namespace {

const QRegularExpression &progressPattern()
{
    // Has to match what playlistKindProgressLabel writes. "Loading movies 12/340..." captures
    // movies, 12 and 340, while "Loading movies..." has no counts and does not match.
    static const QRegularExpression re(QStringLiteral("^Loading (live TV|movies|series) (\\d+)/(\\d+)\\.\\.\\.$"));
    return re;
}

QString labelWordOfKind(const QString &kind)
{
    if (kind == catalogkind::live)
        return QStringLiteral("live TV");
    return kind == catalogkind::movies ? QStringLiteral("movies") : QStringLiteral("series");
}

// The navigation name of a kind: live TV, movies, and series for anything else.
QString kindWord(const AppLocalizations &l10n, QStringView kind)
{
    if (kind == catalogkind::live)
        return l10n.navLive();
    return kind == catalogkind::movies ? l10n.navMovies() : l10n.navSeries();
}

// Takes the English word captured from a label ("live TV"), whereas kindWord takes the kind
// itself.
QString kindWordOfLabel(const AppLocalizations &l10n, QStringView labelWord)
{
    if (labelWord == u"live TV")
        return l10n.navLive();
    return labelWord == u"movies" ? l10n.navMovies() : l10n.navSeries();
}

// The pattern accepts digits of any length, so a number beyond qint64 can arrive here; it counts
// as 0 and the label is still translated.
qint64 wholeNumberOr0(const QString &digits)
{
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

QString playlistKindLoadingLabel(const QString &kind)
{
    return QStringLiteral("Loading ") + labelWordOfKind(kind) + QStringLiteral("...");
}

QString playlistKindProgressLabel(const QString &kind, qint64 done, qint64 total)
{
    return QStringLiteral("Loading ") + labelWordOfKind(kind) + u' ' + QString::number(done) + u'/' +
           QString::number(total) + QStringLiteral("...");
}

QString localizedPlaylistRefreshLabel(const AppLocalizations &l10n, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return t;
    if (t == refresh_label::refreshing)
        return l10n.playlistRefreshing();
    if (t == refresh_label::updated)
        return l10n.playlistRefreshUpdated();
    if (t == refresh_label::failed)
        return l10n.playlistRefreshFailedTitle();
    if (t == refresh_label::rateLimitedFailed)
        return l10n.playlistRefreshRateLimitedFailed();
    if (t == refresh_label::tooSlowFailed)
        return l10n.playlistRefreshTooSlowFailed();
    // The result is tested for presence, not for its value, so "resuming in 0s" is still
    // recognised as a pause label.
    if (const auto seconds = rateLimitedPlaylistRefreshSeconds(t))
        return l10n.playlistRefreshRateLimitedResuming(*seconds);
    if (const auto kinds = undeliveredPlaylistKindsLabel(l10n, t))
        return l10n.playlistRefreshIncomplete(*kinds);
    if (t == refresh_label::loadingLive)
        return l10n.playlistLoadingLiveTv();
    if (t == refresh_label::loadingMovies)
        return l10n.playlistLoadingMovies();
    if (t == refresh_label::loadingSeries)
        return l10n.playlistLoadingSeries();
    if (t == refresh_label::building)
        return l10n.playlistBuildingCatalog();
    if (t == refresh_label::saving)
        return l10n.playlistSaving();
    if (t == refresh_label::preparingHome)
        return l10n.playlistPreparingHome();
    // The labels without counts were compared above, so what is left is a progress label or a text
    // unknown here.
    const QRegularExpressionMatch m = progressPattern().match(t);
    if (!m.hasMatch())
        return t;
    const qint64 done = wholeNumberOr0(m.captured(2));
    const qint64 total = wholeNumberOr0(m.captured(3));
    const QString word = m.captured(1);
    if (word == u"live TV")
        return l10n.playlistLoadingLiveTvProgress(done, total);
    if (word == u"movies")
        return l10n.playlistLoadingMoviesProgress(done, total);
    return l10n.playlistLoadingSeriesProgress(done, total);
}

QString compactPlaylistRefreshLabel(const AppLocalizations &l10n, const QString &text)
{
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = progressPattern().match(t);
    // The counts are copied as written, without conversion: "Loading movies 12/340..." becomes the
    // navigation name of movies followed by " 12/340".
    if (m.hasMatch())
        return kindWordOfLabel(l10n, m.capturedView(1)) + u' ' + m.captured(2) + u'/' + m.captured(3);
    if (const auto seconds = rateLimitedPlaylistRefreshSeconds(t))
        return l10n.playlistRefreshRateLimitedResumingShort(*seconds);
    return localizedPlaylistRefreshLabel(l10n, text);
}

std::optional<QString> undeliveredPlaylistKindsLabel(const AppLocalizations &l10n, const QString &text)
{
    if (!text.startsWith(refresh_label::incompletePrefix))
        return std::nullopt;
    QStringList words;
    // The rest after the prefix is the list of kinds: "live,movies" gives two words, joined as
    // "live TV, movies" in the user's language.
    for (const QStringView part : QStringView(text).sliced(refresh_label::incompletePrefix.size()).split(u','))
        words << kindWord(l10n, part);
    return words.join(QStringLiteral(", "));
}

QString incompletePlaylistRefreshLabel(const QStringList &kinds)
{
    // The reader splits at commas, so a kind must not contain one.
    return refresh_label::incompletePrefix + kinds.join(u',');
}

} // namespace tavoro
