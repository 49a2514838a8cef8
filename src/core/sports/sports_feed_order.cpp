/*
 * Ranks a match's feeds for the picker by the text evidence on their channels, and cuts a finished
 * match's feeds down to the streams whose catch-up still covers the kick-off. Both functions work
 * on the values passed in and keep nothing between calls. The ranking judges a feed by its primary
 * channel alone, while the replay filter tests each stream and may hand on a feed with fewer of
 * them.
 */
#include "sports_feed_order.h"

#include "competition_channel_index.h"

#include <algorithm>

namespace tavoro {

QList<BroadcasterFeed> orderFeedsForPicker(const QList<BroadcasterFeed> &feeds, const QString &away, const QString &competition,
                                           const QString &home, const QHash<qint64, QList<ShortEpgListing>> &guides,
                                           const std::optional<QDateTime> &kickoff, const QDateTime &now)
{
    if (feeds.size() <= 1)
        return feeds;
    QStringList teamTexts;
    for (const QString &team : {home, away}) {
        const QString padded = paddedSportsText(team);
        // One or two characters are too little to count as evidence in a plain search;
        // textNamesTeam still gets the full team names below.
        if (padded.trimmed().size() > 2)
            teamTexts.append(padded);
    }
    const QString competitionText = paddedSportsText(competition);
    const bool competitionUsable = competitionText.trimmed().size() > 3;
    std::optional<QDateTime> readAt;
    // A 15:00 UTC kick-off is read at 15:10 until the clock passes that; at 15:40 it is read at
    // 15:40.
    if (kickoff)
        readAt = std::max(kickoff->toUTC().addSecs(600), now.toUTC());

    const auto textTier = [&](const QString &text) {
        const QString padded = paddedSportsText(text);
        if (padded.trimmed().isEmpty())
            return 0;
        for (const QString &t : teamTexts)
            if (padded.contains(t))
                return 2;
        if (textNamesTeam(padded, home) || textNamesTeam(padded, away))
            return 2;
        if ((competitionUsable && padded.contains(competitionText)) || guideNamesCompetition(padded, competition))
            return 1;
        return 0;
    };
    const auto tierOf = [&](const BroadcasterFeed &feed) {
        const StreamItem &primary = feed.primary();
        if (readAt) {
            const auto guide = guides.constFind(primary.streamId);
            if (guide != guides.constEnd()) {
                for (const ShortEpgListing &l : *guide) {
                    // Slots are half-open: at 15:10 the one ending then is over and the one
                    // starting then counts. A listing without both times cannot be placed and is
                    // skipped.
                    if (!l.startTimestamp || !l.stopTimestamp || *l.startTimestamp > *readAt || *l.stopTimestamp <= *readAt)
                        continue;
                    const int t = textTier(l.title + u' ' + l.description.value_or(QString()));
                    // The first slot that covers the time decides. One that names neither side nor
                    // the competition gives 0, without falling back to the current programme.
                    return t == 0 ? 0 : t + 2;
                }
            }
        }
        return textTier(primary.currentProgram.value_or(QString()));
    };

    QList<std::pair<int, qsizetype>> ranked;
    bool anyEvidence = false;
    for (qsizetype i = 0; i < feeds.size(); ++i) {
        const int tier = tierOf(feeds[i]);
        anyEvidence = anyEvidence || tier > 0;
        ranked.append({tier, i});
    }
    if (!anyEvidence)
        return feeds;
    // The sort must be stable to keep equal tiers in their given order: A to D with tiers 0, 3, 0,
    // 3 come out as B, D, A, C.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<BroadcasterFeed> out;
    out.reserve(feeds.size());
    for (const auto &[tier, at] : ranked)
        out.append(feeds[at]);
    return out;
}

QList<BroadcasterFeed> replayableFeeds(const QList<BroadcasterFeed> &feeds, const QDateTime &kickoff, const QDateTime &now)
{
    const QDateTime at = now.toUTC();
    QList<BroadcasterFeed> out;
    for (const BroadcasterFeed &f : feeds) {
        QList<StreamItem> kept;
        for (const StreamItem &s : f.streams) {
            if (s.tvArchive.value_or(0) < 1)
                continue;
            // A missing or zero length means the reach is unknown, and the stream is kept.
            const qint64 days = s.tvArchiveDuration.value_or(0);
            // lengths beyond any real archive would overflow the date arithmetic
            if (days > 0 && kickoff.toUTC() <= at.addDays(-std::min<qint64>(days, 100000)))
                continue;
            kept.append(s);
        }
        if (kept.size() == f.streams.size())
            out.append(f);
        else if (!kept.isEmpty())
            out.append(f.withStreams(std::move(kept)));
    }
    return out;
}

} // namespace tavoro
