/*
 * Assembles the record of a film or show page from input structs. Both builders start with an
 * empty record and pass it through buildCast(), buildRecommendations() and buildSources(), which
 * append to it. The action bar comes from movieTvActions() for a film and from seriesActions() for
 * a show. Only the show builder fills the resume and download lines, so it alone needs the
 * localized texts.
 */
#include "detail_record.h"

#include "core/library/detail_page_parts.h"
#include "core/library/movie_detail_copy.h"
#include "core/offline/offline_library_data.h"
#include "app_localizations.h"

namespace tavoro {

QVariantMap movieCardMenuTarget(const Movie &movie, const QString &name, const QString &poster)
{
    // Trimmed before the test, so an extension of spaces also falls back to mp4.
    const QString ext = movie.containerExtension.value_or(QString()).trimmed();
    return {{QStringLiteral("kind"), QStringLiteral("movie")},
            {QStringLiteral("id"), movie.streamId},
            {QStringLiteral("containerExtension"), ext.isEmpty() ? QStringLiteral("mp4") : ext},
            {QStringLiteral("name"), name},
            {QStringLiteral("poster"), poster},
            {QStringLiteral("lastPositionMs"), 0}};
}

QVariantMap seriesCardMenuTarget(const Series &series, const QString &name, const QString &poster)
{
    // The show is identified by seriesId while id stays 0, so a reader has to check kind before
    // using either.
    return {{QStringLiteral("kind"), QStringLiteral("series")},
            {QStringLiteral("id"), 0},
            {QStringLiteral("seriesId"), series.seriesId},
            {QStringLiteral("containerExtension"), QStringLiteral("mp4")},
            {QStringLiteral("name"), name},
            {QStringLiteral("poster"), poster},
            {QStringLiteral("lastPositionMs"), 0}};
}

namespace {

void buildCast(DetailRecord &record, const DetailCredits &credits)
{
    if (credits.entries)
        for (const QJsonObject &entry : *credits.entries)
            record.cast << detailCastItem(entry);
    // Cards win over the loading flag. A list that arrived empty gives "none" even if loading is
    // still set; "loading" needs the entries to be absent.
    record.castState = !record.cast.isEmpty()               ? QStringLiteral("ready")
                       : credits.loading && !credits.entries ? QStringLiteral("loading")
                                                             : QStringLiteral("none");
}

void buildRecommendations(DetailRecord &record, const QList<DetailCard> &cards, qint64 itemId)
{
    // The limit counts cards made, not entries visited, so skipping the item itself costs no
    // place: with 19 entries and the item first, indexes 1 to 18 fill all 18 places.
    for (int i = 0; i < cards.size() && record.recommendationPicks.size() < detailrecord::recommendationsShown; ++i) {
        const DetailCard &card = cards.at(i);
        if (card.id == itemId)
            continue;
        QVariantMap item{{QStringLiteral("title"), card.title}, {QStringLiteral("poster"), card.poster}};
        if (card.menuTarget)
            item.insert(QStringLiteral("menuTarget"), *card.menuTarget);
        record.recommendations << item;
        // The input index, not the card's position: if the item is second of four, the picks are
        // 0, 2, 3. Append here whenever a card is appended, or later cards map to the wrong entry.
        record.recommendationPicks << i;
    }
}

void buildSources(DetailRecord &record, const QList<DetailCard> &cards)
{
    for (const DetailCard &card : cards) {
        QVariantList tags;
        // mid() stops at the end of the list, so a card with fewer tags than the limit keeps them
        // all.
        for (const QString &tag : card.tags.mid(0, detailrecord::sourceTagsShown))
            tags << QVariantMap{{QStringLiteral("text"), tag}, {QStringLiteral("kind"), sourceTagClass(tag)}};
        QVariantMap item{{QStringLiteral("name"), card.title},
                         {QStringLiteral("flag"), card.flag},
                         {QStringLiteral("poster"), card.poster},
                         {QStringLiteral("tags"), tags}};
        if (card.menuTarget)
            item.insert(QStringLiteral("menuTarget"), *card.menuTarget);
        record.sources << item;
    }
}

QString seriesDownloadText(const SeriesDetailInputs &in, const AppLocalizations &texts)
{
    if (!in.facts || !in.facts->download || !in.hasStreamUrl)
        return {};
    const OfflineDownloadRecord &download = *in.facts->download;
    // isCompleted() takes precedence over the stored status text.
    const QString state = download.isCompleted() ? QStringLiteral("completed") : download.status;
    if (state == u"queued")
        return in.playbackHoldsConnection ? texts.downloadPausedForPlayback() : texts.downloadQueued();
    if (state == u"downloading")
        return texts.downloadInProgress();
    if (state == u"failed")
        return offlineDownloadFailureText(texts, download.error);
    if (state == u"completed")
        return texts.downloadCompleted();
    // A status not handled above leaves the line empty.
    return {};
}

QVariantList seriesActions(const SeriesDetailInputs &in, const AppLocalizations &texts)
{
    QVariantList actions;
    if (in.facts) {
        QVariantMap play = detailBarAction(QStringLiteral("play"), QString(), QStringLiteral("play_arrow"), true);
        const SeriesPlayLabel label = seriesPlayLabel(*in.facts);
        play.insert(QStringLiteral("labelKey"), label.key);
        // Only resumeEpisode needs an argument filled in, so only it gets a finished text; for
        // other keys label is empty and labelKey carries the wording.
        play.insert(QStringLiteral("label"), label.key == u"resumeEpisode" ? texts.resumeEpisode(label.argument) : QString());
        // A local file is enough to play without a service. With neither, the entry stays in the
        // bar but is disabled.
        play.insert(QStringLiteral("enabled"), in.facts->localPath.has_value() || in.hasService);
        actions << play;
    }
    if (in.validTrailer || in.trailerLoading) {
        QVariantMap trailer = detailBarAction(QStringLiteral("trailer"), QStringLiteral("detailTrailer"), QStringLiteral("movie"), true);
        // During the lookup the entry is shown busy and disabled. A valid trailer ends that even
        // if trailerLoading is still set.
        trailer.insert(QStringLiteral("busy"), !in.validTrailer);
        trailer.insert(QStringLiteral("enabled"), in.validTrailer);
        actions << trailer;
    }
    actions << detailFavoriteAction(in.favourite);
    if (in.hasStreamUrl) {
        if (in.episodePicker) {
            QVariantMap download =
                detailBarAction(QStringLiteral("download"), QStringLiteral("downloadEpisodesAction"), QStringLiteral("download"));
            download.insert(QStringLiteral("iconAsset"), QStringLiteral("assets/icons/category/download.svg"));
            actions << download;
        }
        actions << detailExternalPlayerAction() << detailCopyLinkAction();
    }
    if (in.facts && in.facts->hasWatchHistory)
        actions << detailBarAction(QStringLiteral("restart"), QStringLiteral("restartSeriesTooltip"), QStringLiteral("replay"));
    return actions;
}

} // namespace

DetailRecord buildMovieDetailRecord(const MovieDetailInputs &in)
{
    DetailRecord record;
    buildCast(record, in.credits);
    for (const QVariantMap &action : movieTvActions(in.facts, in.actions))
        record.actions << action;
    buildRecommendations(record, in.recommendations, in.streamId);
    // Unlike the recommendations, sources are not filtered by the item's id: each card passed in
    // is shown.
    buildSources(record, in.sources);
    return record;
}

DetailRecord buildSeriesDetailRecord(const SeriesDetailInputs &in, const AppLocalizations &texts)
{
    DetailRecord record;
    buildCast(record, in.credits);
    record.actions = seriesActions(in, texts);
    // Without facts there is no episode to name, so the line stays empty.
    record.resumeLabel = in.facts ? seriesResumeLabel(*in.facts, in.showName) : QString();
    record.downloadStatusText = seriesDownloadText(in, texts);
    buildRecommendations(record, in.recommendations, in.seriesId);
    buildSources(record, in.sources);
    return record;
}

} // namespace tavoro
