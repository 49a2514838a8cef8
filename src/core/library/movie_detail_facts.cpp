/*
 * Turns loosely typed history entries and download records into one set of playback facts, from
 * which the start position, the player address and the television actions are derived. The facts
 * come first: the favourite flag, download and history entry are looked up by stream id, and
 * whether the film can be resumed is settled from position and progress together. The remaining
 * functions only read those facts or a download record, so they can be called again whenever a
 * record changes.
 */
#include "movie_detail_facts.h"

#include "detail_page_parts.h"

#include <QUrl>

namespace tavoro {

namespace {

// History values are untyped, so a missing, non-numeric or infinite one becomes 0. Fractions are
// cut towards zero: 1234.9 gives 1234.
qint64 wholeNumber(const QVariant &value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    return qint64(d);
}

QString encoded(const QString &text)
{
    // Percent-encoding yields plain ASCII, so Latin-1 loses nothing. It also keeps an "&" or "="
    // in a title from splitting the query.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

std::optional<QVariantMap> movieHistoryEntry(const QList<QVariantMap> &history, qint64 streamId, const QSet<qint64> &otherIds)
{
    for (const QVariantMap &entry : history) {
        if (entry.value(QStringLiteral("type")).toString() != u"movie")
            continue;
        const qint64 id = wholeNumber(entry.value(QStringLiteral("id")));
        // The film's own id has no priority over the others: the list's order alone decides, so
        // the history must arrive newest first for the latest position to win.
        if (id == streamId || otherIds.contains(id))
            return entry;
    }
    return std::nullopt;
}

std::optional<OfflineDownloadRecord> findVodDownload(const QList<OfflineDownloadRecord> &records, qint64 streamId)
{
    for (const OfflineDownloadRecord &record : records)
        if (record.contentKind == downloadkind::vod && record.streamId == streamId)
            return record;
    return std::nullopt;
}

MoviePlaybackFacts resolveMoviePlaybackFacts(const Movie &movie, const QString &streamUrl, const QSet<QString> &favourites,
                                             const QList<OfflineDownloadRecord> &records, const QList<QVariantMap> &history,
                                             const QSet<qint64> &otherSources)
{
    MoviePlaybackFacts facts;
    // A missing or blank extension becomes "mp4", so the player address never carries an empty
    // one.
    const QString ext = movie.containerExtension.value_or(QString()).trimmed();
    facts.extension = ext.isEmpty() ? QStringLiteral("mp4") : ext;
    facts.streamUrl = streamUrl;
    facts.favourite = favourites.contains(QStringLiteral("vod_") + QString::number(movie.streamId));
    facts.download = findVodDownload(records, movie.streamId);
    // The local path is set only for a completed download, because playable() takes its presence
    // as enough to play without a service.
    if (facts.download && facts.download->isCompleted())
        facts.localPath = facts.download->localPath;
    if (const auto entry = movieHistoryEntry(history, movie.streamId, otherSources)) {
        facts.lastPositionMs = wholeNumber(entry->value(QStringLiteral("lastPositionMs")));
        facts.durationMs = wholeNumber(entry->value(QStringLiteral("durationMs")));
        bool ok = false;
        const double progress = entry->value(QStringLiteral("progress")).toDouble(&ok);
        // a progress that is no number never counts as "below the threshold"
        facts.progress = ok && std::isfinite(progress) ? progress : 1.0;
        // Has to follow the assignment above, which reads a missing key as 1.0, the same as
        // unreadable text. An entry without progress is thereby judged on its position alone,
        // while one with unreadable progress counts as watched.
        if (!entry->contains(QStringLiteral("progress")))
            facts.progress = 0;
    }
    // Both conditions must hold: position 600000 with progress 0.4 can be resumed, the same
    // position with 0.95 cannot, nor can position 0 with any progress.
    facts.resumable = facts.lastPositionMs >= 1 && facts.progress < moviedetail::watchedProgress;
    return facts;
}

qint64 movieStartPositionMs(const MoviePlaybackFacts &facts, bool fromStart)
{
    if (fromStart || facts.watched())
        return 0;
    return std::max<qint64>(0, facts.lastPositionMs);
}

QString moviePlayerLocation(qint64 streamId, const QString &extension, const QString &title, const QString &poster,
                            qint64 resumeMs)
{
    return QStringLiteral("/player/movie/") + encoded(QString::number(streamId)) + QStringLiteral("?ext=") + encoded(extension)
        + QStringLiteral("&title=") + encoded(title) + QStringLiteral("&poster=") + encoded(poster) + QStringLiteral("&resume=")
        + QString::number(std::max<qint64>(0, resumeMs));
}

// Takes the first matching state. An empty svgAsset tells the caller to draw the named icon; the
// last line covers states not tested above it.
MovieDownloadLook movieDownloadLook(const std::optional<OfflineDownloadRecord> &record)
{
    const QString downloadSvg = QStringLiteral("assets/icons/category/download.svg");
    if (!record)
        return {QStringLiteral("download"), downloadSvg, QStringLiteral("actionDownloadMovie")};
    if (record->status == downloadstatus::queued)
        return {QStringLiteral("schedule"), {}, QStringLiteral("actionCancelDownload")};
    if (record->status == downloadstatus::downloading)
        return {QStringLiteral("close"), {}, QStringLiteral("actionCancelDownload")};
    if (record->isCompleted())
        return {QStringLiteral("download_done"), {}, QStringLiteral("downloadCompleted")};
    if (record->status == downloadstatus::failed)
        return {QStringLiteral("refresh"), {}, QStringLiteral("actionRetryDownload")};
    if (record->status == downloadstatus::cancelled)
        return {QStringLiteral("download"), downloadSvg, QStringLiteral("actionDownloadMovie")};
    return {QStringLiteral("download"), {}, QStringLiteral("actionDownloadMovie")};
}

// A failed or cancelled record starts afresh, just like no record at all. A completed one ignores
// the tap, since deleting has its own action in the bar.
MovieDownloadTap movieDownloadTap(const std::optional<OfflineDownloadRecord> &record)
{
    if (record && record->isInFlight())
        return MovieDownloadTap::cancel;
    if (record && record->isCompleted())
        return MovieDownloadTap::nothing;
    return MovieDownloadTap::start;
}

QList<QVariantMap> movieTvActions(const MoviePlaybackFacts &facts, const MovieTvActionInputs &inputs)
{
    QList<QVariantMap> out;
    const bool playable = facts.playable(inputs.hasService);
    QVariantMap play = detailBarAction(QStringLiteral("play"), facts.resumable ? QStringLiteral("resume") : QStringLiteral("play"),
                              QStringLiteral("play_arrow"), true);
    // Play stays in the bar even when nothing can be played and is only disabled, so it remains
    // the first action.
    play.insert(QStringLiteral("enabled"), playable);
    out << play;
    if (inputs.validTrailer || inputs.trailerLoading) {
        QVariantMap trailer = detailBarAction(QStringLiteral("trailer"), QStringLiteral("detailTrailer"), QStringLiteral("smart_display"), true);
        // While the trailer is still being looked up, its button is shown busy and disabled; once
        // a valid one is known it becomes usable.
        trailer.insert(QStringLiteral("busy"), !inputs.validTrailer);
        trailer.insert(QStringLiteral("enabled"), inputs.validTrailer);
        out << trailer;
    }
    // Offered only beside a usable "resume"; otherwise Play already starts from the beginning.
    if (facts.resumable && playable)
        out << detailBarAction(QStringLiteral("play-from-start"), QStringLiteral("playFromStart"), QStringLiteral("replay"));
    out << detailFavoriteAction(facts.favourite);
    // Without a stream address the bar ends here, so the download, external player, link and
    // television actions appear only when there is one.
    if (facts.streamUrl.isEmpty())
        return out;
    const MovieDownloadLook look = movieDownloadLook(facts.download);
    QVariantMap download = detailBarAction(QStringLiteral("download"), look.labelKey, look.icon);
    if (!look.svgAsset.isEmpty())
        download.insert(QStringLiteral("iconAsset"), look.svgAsset);
    out << download;
    if (facts.download && facts.download->isCompleted())
        out << detailBarAction(QStringLiteral("delete-download"), QStringLiteral("deleteOfflineDownloadTooltip"), QStringLiteral("delete"));
    out << detailExternalPlayerAction() << detailCopyLinkAction();
    QVariantMap send = detailBarAction(QStringLiteral("send-to-tv"), QStringLiteral("sendToTvAction"), QStringLiteral("cast"));
    send.insert(QStringLiteral("iconAsset"), QStringLiteral("assets/icons/player/player_sendtv.svg"));
    out << send;
    return out;
}

} // namespace tavoro
