/*
 * Rearranges the feeds of matches by what the programme guide shows around each fixture. The entry
 * function narrows the channels to those the guide knows, pairs each fixture with its match and
 * gives the pair to a sorter of its own. The sorter gives each guide id one verdict, collects the
 * confirmed channels as guide feeds, and lets the rule choose whether these lead the match's feeds
 * or mostly join its alternates. When the sorter returns nothing, the match stays as it was.
 */
#include "sports_guide_apply.h"

#include "competition_channel_index.h"

#include <QSet>

#include <algorithm>

namespace tavoro {

namespace {

QSet<qint64> streamIdsOf(const QList<BroadcasterFeed> &feeds)
{
    QSet<qint64> ids;
    for (const BroadcasterFeed &f : feeds)
        for (const StreamItem &s : f.streams)
            ids.insert(s.streamId);
    return ids;
}

// Removes the claimed streams so that a channel is not listed twice. A feed that loses all its
// streams goes, and one that loses none is passed on unchanged.
QList<BroadcasterFeed> withoutClaimed(const QList<BroadcasterFeed> &feeds, const QSet<qint64> &claimed)
{
    if (claimed.isEmpty())
        return feeds;
    QList<BroadcasterFeed> out;
    for (const BroadcasterFeed &f : feeds) {
        QList<StreamItem> kept;
        for (const StreamItem &s : f.streams)
            if (!claimed.contains(s.streamId))
                kept.append(s);
        if (kept.isEmpty())
            continue;
        out.append(kept.size() == f.streams.size() ? f : f.withStreams(std::move(kept)));
    }
    return out;
}

// Sorts the feeds of one match. It holds references to the caller's objects and must not outlive
// them, and its remembered verdicts depend on this match's window and teams, so it cannot be used
// for another one.
class MatchSorter {
public:
    MatchSorter(const SportsChannelsByGuide &byGuide, const SportsGuide &guide, const SportsGuideRule &rule, const SportsMatch &match,
                const GuideReadWindow &window, QStringList otherTeams)
        : m_byGuide(byGuide), m_guide(guide), m_rule(rule), m_match(match), m_window(window), m_otherTeams(std::move(otherTeams)),
          m_excluded(rule.excludedWordsFor(match.fixture))
    {
        // Collects the guide ids of the match's own feeds and alternates, because the verdict
        // functions are told whether a channel is already one of them.
        for (const auto *list : {&match.feeds, &match.alternates})
            for (const BroadcasterFeed &f : *list)
                for (const StreamItem &s : f.streams)
                    if (QString id = sportsGuideId(s); !id.isEmpty())
                        m_feedGuideIds.insert(std::move(id));
    }

    std::optional<SportsMatch> sort()
    {
        struct Candidate {
            BroadcasterFeed feed;
            GuideVerdict verdict;
            bool duplicate;
        };
        QList<Candidate> candidates;
        QSet<QString> keys;
        for (const QString &id : m_byGuide.ids) {
            if (!m_guide.has(id))
                continue;
            const GuideVerdict v = channelVerdict(id);
            if (!guideVerdictConfirms(v))
                continue;
            // Channels with the same programmes in the window get the same key. Without any text
            // there the id stands in, so that channels with an empty key are not taken for copies
            // of each other.
            QString key = broadcastKey(id);
            if (key.isEmpty())
                key = id;
            // The first confirmed channel of a broadcast counts as the original. Later ones are
            // marked and not dropped, as they may still fill free places.
            const bool duplicate = keys.contains(key);
            keys.insert(key);
            const QList<StreamItem> &channels = m_byGuide.channels[id];
            // Relies on each listed guide id having at least one channel.
            const QString label = playlistFeedLabel(channels.front());
            candidates.append({BroadcasterFeed{label, label, std::nullopt, channels}, v, duplicate});
        }
        QList<BroadcasterFeed> guideFeeds;
        // Originals come before duplicates, and within each group announced before named, so the
        // limit cuts duplicates first. A named, B announced and C an announced duplicate come out
        // as B, A, C.
        for (const bool duplicate : {false, true})
            for (const GuideVerdict v : {GuideVerdict::announced, GuideVerdict::named})
                for (const Candidate &c : candidates)
                    if (c.duplicate == duplicate && c.verdict == v && guideFeeds.size() < kMaxSportsGuideFeeds)
                        guideFeeds.append(c.feed);
        return m_rule.guideSettles() ? settle(guideFeeds) : promote(guideFeeds);
    }

private:
    // Remembered per id, since sort and feedVerdict ask about the same channels and each answer
    // reads the channel's programmes.
    GuideVerdict channelVerdict(const QString &id)
    {
        if (const auto it = m_verdicts.constFind(id); it != m_verdicts.constEnd())
            return *it;
        const QList<XmltvProgramme> programmes = m_guide.programmesOf(id);
        const bool feed = m_feedGuideIds.contains(id);
        GuideVerdict v = guideVerdict(m_rule, programmes, m_match.fixture, m_window, feed, m_otherTeams, m_excluded);
        if (v == GuideVerdict::elsewhere && announcesAtAnotherTime(m_rule, programmes, m_match.fixture, m_window, feed, m_excluded))
            v = GuideVerdict::unknown; // a shifted guide: its slot at the fixture's time says nothing
        m_verdicts.insert(id, v);
        return v;
    }

    // Joins start time and text of the programmes that overlap the window. One that ends exactly
    // when the window starts, or starts when it ends, is left out; stop times are not part of the
    // key.
    QString broadcastKey(const QString &id) const
    {
        QStringList parts;
        for (const XmltvProgramme &p : m_guide.programmesOf(id))
            if (!p.text.trimmed().isEmpty() && p.start < m_window.end && m_window.start < p.stop)
                parts.append(QString::number(p.start.toMSecsSinceEpoch()) + p.text);
        return parts.join(u'|');
    }

    // Gives the best verdict among the feed's streams. Streams without a guide id are passed over,
    // so a feed that has none stays unknown.
    GuideVerdict feedVerdict(const BroadcasterFeed &feed)
    {
        GuideVerdict best = GuideVerdict::unknown;
        for (const StreamItem &s : feed.streams) {
            const QString id = sportsGuideId(s);
            if (id.isEmpty())
                continue;
            const GuideVerdict v = channelVerdict(id);
            if (guideVerdictRanksBefore(v, best))
                best = v;
        }
        return best;
    }

    QList<BroadcasterFeed> ordered(const QList<BroadcasterFeed> &feeds, const QSet<qint64> &claimed, bool haveGuideFeeds)
    {
        struct Ranked {
            BroadcasterFeed feed;
            GuideVerdict verdict;
            int at;
        };
        QList<Ranked> ranked;
        int at = 0;
        for (const BroadcasterFeed &f : withoutClaimed(feeds, claimed)) {
            const GuideVerdict v = feedVerdict(f);
            // With guide feeds at hand, a feed whose guide shows something else is dropped;
            // without them it is kept and sorted last.
            if (haveGuideFeeds && v == GuideVerdict::elsewhere)
                continue;
            ranked.append({f, v, at++});
        }
        // Elsewhere is tested first, so it goes last whatever guideVerdictRanksBefore says of it.
        // std::sort is not stable, so the position decides between equal verdicts.
        std::sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
            const bool ae = a.verdict == GuideVerdict::elsewhere;
            const bool be = b.verdict == GuideVerdict::elsewhere;
            if (ae != be)
                return be;
            if (a.verdict != b.verdict)
                return guideVerdictRanksBefore(a.verdict, b.verdict);
            return a.at < b.at;
        });
        QList<BroadcasterFeed> out;
        for (Ranked &r : ranked)
            out.append(std::move(r.feed));
        return out;
    }

    // The guide feeds lead, followed by the match's own feeds without the streams these claimed.
    // With nothing left in either list it returns no match, and the caller keeps the old one.
    std::optional<SportsMatch> settle(const QList<BroadcasterFeed> &guideFeeds)
    {
        const QSet<qint64> claimed = streamIdsOf(guideFeeds);
        QList<BroadcasterFeed> feeds = guideFeeds + ordered(m_match.feeds, claimed, !guideFeeds.isEmpty());
        QList<BroadcasterFeed> alternates = ordered(m_match.alternates, claimed, !guideFeeds.isEmpty());
        if (feeds.isEmpty() && alternates.isEmpty())
            return std::nullopt;
        return SportsMatch{m_match.fixture, std::move(feeds), std::move(alternates),
                           guideFeeds.isEmpty() ? SportsMatchGuide::read : SportsMatchGuide::announced};
    }

    // Drops none of the match's own feeds: the confirmed ones move to the front, and guide
    // channels that are not among them go ahead of the alternates. With feeds A and B, B
    // confirmed, and guide feeds B and C, the feeds become B, A and the alternates start with C.
    std::optional<SportsMatch> promote(const QList<BroadcasterFeed> &guideFeeds)
    {
        QList<BroadcasterFeed> confirmed;
        QList<BroadcasterFeed> rest;
        for (const BroadcasterFeed &f : m_match.feeds)
            (guideVerdictConfirms(feedVerdict(f)) ? confirmed : rest).append(f);
        const QSet<qint64> own = streamIdsOf(m_match.feeds);
        const QList<BroadcasterFeed> fresh = withoutClaimed(guideFeeds, own);
        if (confirmed.isEmpty() && fresh.isEmpty())
            return std::nullopt;
        const QList<BroadcasterFeed> alternates = fresh + withoutClaimed(m_match.alternates, own | streamIdsOf(fresh));
        // New guide channels alone make the match announced only if it had no feeds; beside
        // unconfirmed feeds they are just alternates and the match stays unread.
        const bool announced = !confirmed.isEmpty() || (m_match.feeds.isEmpty() && !fresh.isEmpty());
        return SportsMatch{m_match.fixture, confirmed + rest, alternates,
                           announced ? SportsMatchGuide::announced : SportsMatchGuide::unread};
    }

    const SportsChannelsByGuide &m_byGuide;
    const SportsGuide &m_guide;
    const SportsGuideRule &m_rule;
    const SportsMatch &m_match;
    GuideReadWindow m_window;
    QStringList m_otherTeams;
    QStringList m_excluded;
    QSet<QString> m_feedGuideIds;
    QHash<QString, GuideVerdict> m_verdicts;
};

} // namespace

QList<SportsMatch> applySportsGuide(const SportsChannelsByGuide &byGuide, const QList<SportsFixture> &fixtures, const SportsGuide &guide,
                                    const QList<SportsMatch> &matches, const QDateTime &now, const SportsGuideRule &rule)
{
    if (guide.isEmpty())
        return matches;
    SportsChannelsByGuide guideChannels;
    for (const QString &id : byGuide.ids)
        if (guide.has(id)) {
            guideChannels.ids.append(id);
            guideChannels.channels.insert(id, byGuide.channels.value(id));
        }
    // The pointers lead into matches, which is not changed while they are used. For a repeated
    // fixture id the last match counts.
    QHash<QString, const SportsMatch *> byId;
    for (const SportsMatch &m : matches)
        byId.insert(m.fixture.id, &m);
    QList<SportsMatch> kept;
    // The result follows the fixtures: one without a match is skipped, and a match whose fixture
    // is not in the list does not come back.
    for (const SportsFixture &f : fixtures) {
        const SportsMatch *match = byId.value(f.id);
        if (!match)
            continue;
        std::optional<SportsMatch> sorted;
        // Without a reading window the guide has no say, and the match is kept as it came.
        if (const auto window = rule.readWindow(f, now))
            sorted = MatchSorter(guideChannels, guide, rule, *match, *window, otherTeamsOf(f, fixtures)).sort();
        kept.append(sorted ? *sorted : *match);
    }
    // Stable, so matches with the same kick-off stay in the order of the fixtures.
    std::stable_sort(kept.begin(), kept.end(), [](const SportsMatch &a, const SportsMatch &b) { return a.fixture.kickoff < b.fixture.kickoff; });
    return kept;
}

QList<SportsMatch> applySportsGuide(const QList<StreamItem> &streams, const QList<SportsFixture> &fixtures, const SportsGuide &guide,
                                    const QList<SportsMatch> &matches, const QDateTime &now, const SportsGuideRule &rule)
{
    return applySportsGuide(sportsChannelsByGuide(streams), fixtures, guide, matches, now, rule);
}

} // namespace tavoro
