/*
 * Decides which catch-up channels really showed a past match, and from which programme. A first
 * pass turns the guide of each replayable channel into a Reading, by the given rule or by the
 * built-in one. A second pass keeps the channels with the best evidence: confirmed ones, else
 * those carrying the race, else possible ones that no overlapping match could claim. The passes
 * can't be merged, because that last test needs the readings of all the other matches.
 */
#include "sports_replays.h"

#include "competition_channel_index.h"
#include "sports_feed_order.h"

#include <QRegularExpression>
#include <QSet>

namespace tavoro {

namespace {

// The programme is looked up ten minutes after kickoff, so for a 21:00 match a preview ending at
// 21:05 is passed over.
constexpr qint64 kJudgedAfterKickoffSecs = 600;
constexpr qint64 kLaterReachSecs = 14400;

// What one channel's guide says about one match. shifted is set only when the match was found in a
// programme starting after kickoff; it is a copy, since the programme list it comes from doesn't
// outlive the reading loop.
struct Reading {
    bool carriesRace{false};
    std::optional<CatchupProgramme> shifted;
    SportsReplayVerdict verdict{SportsReplayVerdict::possible};
};

// The start belongs to the programme and the stop to the next one, so back-to-back programmes
// never both match. The pointer goes into the caller's list and is valid only as long as that
// list.
const CatchupProgramme *programmeAt(const QList<CatchupProgramme> &programmes, const QDateTime &at)
{
    for (const CatchupProgramme &p : programmes)
        if (p.start <= at && at < p.stop)
            return &p;
    return nullptr;
}

QString textOf(const CatchupProgramme &p)
{
    return paddedGuideText(p.title + u' ' + p.description.value_or(QString()));
}

// A team named in title or description confirms. Otherwise the competition must be named for the
// channel to stay possible, and for Formula 1 the title alone must name it, so a mention in the
// description is not enough.
SportsReplayVerdict judgeBuiltIn(const SportsMatch &match, const CatchupProgramme &p)
{
    const SportsFixture &f = match.fixture;
    QString text = textOf(p);
    if (textNamesTeam(text, f.home) || textNamesTeam(text, f.away))
        return SportsReplayVerdict::confirmed;
    if (isFormula1Competition(f.competition))
        text = paddedGuideText(p.title);
    return guideNamesCompetition(text, f.competition) ? SportsReplayVerdict::possible : SportsReplayVerdict::excluded;
}

// Finds a delayed broadcast: the first programme in list order that starts after kickoff, at most
// four hours later, with the competition in its title. For a 13:00 session and another at 16:00, a
// 15:00 programme is taken and a 16:30 one is not.
const CatchupProgramme *laterRace(const QList<CatchupProgramme> &programmes, const SportsMatch &match, const QList<SportsMatch> &matches)
{
    const QDateTime kickoff = match.fixture.kickoff;
    for (const CatchupProgramme &p : programmes) {
        if (!(p.start > kickoff) || p.start > kickoff.addSecs(kLaterReachSecs))
            continue;
        if (!guideNamesCompetition(paddedGuideText(p.title), match.fixture.competition))
            continue;
        // a later session kicked off before it: the programme is that one's
        for (const SportsMatch &other : matches)
            if (other.fixture.id != match.fixture.id && other.fixture.kickoff > kickoff && !(other.fixture.kickoff > p.start))
                return nullptr;
        return &p;
    }
    return nullptr;
}

// An empty guide, or a gap at the judged moment, proves nothing and leaves the channel possible.
// Only Formula 1 goes on to look for a later programme, and only when the regular slot is empty or
// excluded.
Reading readBuiltIn(const SportsMatch &match, const QList<CatchupProgramme> &programmes, const QList<SportsMatch> &matches)
{
    if (programmes.isEmpty())
        return {};
    const CatchupProgramme *at = programmeAt(programmes, match.fixture.kickoff.addSecs(kJudgedAfterKickoffSecs));
    const SportsReplayVerdict verdict = at ? judgeBuiltIn(match, *at) : SportsReplayVerdict::possible;
    const bool formula1 = isFormula1Competition(match.fixture.competition);
    const bool carries = at && formula1 && guideNamesCompetition(paddedGuideText(at->title), match.fixture.competition);
    if (formula1 && (!at || verdict == SportsReplayVerdict::excluded))
        if (const CatchupProgramme *later = laterRace(programmes, match, matches))
            return {true, *later, judgeBuiltIn(match, *later)};
    return {carries, std::nullopt, verdict};
}

// Without guide data the channel's origin decides: one of the match's own feeds stays possible, an
// alternate is excluded.
Reading readByRule(const SportsMatch &match, qint64 streamId, const QList<CatchupProgramme> &programmes, const SportsReplayRule &rule)
{
    bool own = false;
    // Reads feeds and not offered(), so alternates that stand in for missing feeds still don't
    // count as own.
    for (const BroadcasterFeed &f : match.feeds)
        for (const StreamItem &s : f.streams)
            own = own || s.streamId == streamId;
    const Reading base{false, std::nullopt, own ? SportsReplayVerdict::possible : SportsReplayVerdict::excluded};
    if (programmes.isEmpty())
        return base;
    const QDateTime kickoff = match.fixture.kickoff;
    const CatchupProgramme *at = programmeAt(programmes, kickoff.addSecs(kJudgedAfterKickoffSecs));
    if (at) {
        const SportsReplayVerdict v = rule.judge(match.fixture, *at);
        if (v != SportsReplayVerdict::excluded)
            return {rule.searchesLater(), std::nullopt, v};
    }
    // The slot at kickoff did not fit, so a rule that allows it tries programmes starting up to
    // four hours later, and the first one it accepts wins.
    if (rule.searchesLater())
        for (const CatchupProgramme &p : programmes)
            if (p.start > kickoff && !(p.start > kickoff.addSecs(kLaterReachSecs)))
                if (const SportsReplayVerdict v = rule.judge(match.fixture, p); v != SportsReplayVerdict::excluded)
                    return {true, p, v};
    // A programme that was there and did not fit counts against even an own feed; only a gap in
    // the guide falls back to the channel's origin.
    if (at)
        return {false, std::nullopt, SportsReplayVerdict::excluded};
    return base;
}

// The id test keeps a match from overlapping itself. A match ending at 20:15 and one starting at
// 20:15 don't overlap.
bool overlapping(const SportsFixture &a, const SportsFixture &b)
{
    return a.id != b.id && a.kickoff < b.end() && b.kickoff < a.end();
}

// Thins each feed to the kept streams and drops feeds left with none; order is unchanged.
QList<BroadcasterFeed> keepChannels(const QList<BroadcasterFeed> &feeds, const QSet<qint64> &kept)
{
    QList<BroadcasterFeed> out;
    for (const BroadcasterFeed &f : feeds) {
        QList<StreamItem> streams;
        for (const StreamItem &s : f.streams)
            if (kept.contains(s.streamId))
                streams.append(s);
        if (streams.isEmpty())
            continue;
        out.append(streams.size() == f.streams.size() ? f : f.withStreams(std::move(streams)));
    }
    return out;
}

} // namespace

// Order matters: the excluded words come first, so a repeat or a summary is refused even when its
// title names both teams. After that a team name confirms, and a league word alone only makes the
// channel possible.
SportsReplayVerdict TeamLeagueReplayRule::judge(const SportsFixture &fixture, const CatchupProgramme &programme) const
{
    // The spaces around each word make contains() match whole words in the padded title.
    static const QStringList kNotTheGame = {QStringLiteral(" rediffusion "), QStringLiteral(" resume "), QStringLiteral(" résumé "),
                                            QStringLiteral(" best of "),     QStringLiteral(" magazine "), QStringLiteral(" documentaire "),
                                            QStringLiteral(" documentary "), QStringLiteral(" reportage ")};
    static const QRegularExpression kMatchup(QStringLiteral(" (vs|v|contre|at) "));
    const QString title = paddedGuideText(programme.title);
    for (const QString &w : m_guide->excludedWordsFor(fixture) + kNotTheGame)
        if (title.contains(w))
            return SportsReplayVerdict::excluded;
    const QString text = paddedGuideText(programme.title + u' ' + programme.description.value_or(QString()));
    if (m_guide->slotVerdict(text, fixture, {}, {}, true) == GuideVerdict::announced)
        return SportsReplayVerdict::confirmed;
    if (textNamesTeam(text, fixture.home) || textNamesTeam(text, fixture.away))
        return SportsReplayVerdict::confirmed;
    // No team was named in full, so the title must at least carry one of the league's words.
    bool league = false;
    for (const QString &w : m_words)
        league = league || title.contains(w);
    if (!league)
        return SportsReplayVerdict::excluded;
    const bool shortNamed = (!fixture.homeShort.isEmpty() && textNamesTeam(title, fixture.homeShort)) ||
                            (!fixture.awayShort.isEmpty() && textNamesTeam(title, fixture.awayShort));
    // A title with a matchup but neither short name belongs to another game. A short name saves
    // the programme from exclusion, yet only as possible, as does a league title without a
    // matchup.
    if (kMatchup.match(title).hasMatch() && !shortNamed)
        return SportsReplayVerdict::excluded; // another game of the league
    return SportsReplayVerdict::possible;
}

// A null rule selects the built-in reading. The result is keyed by fixture id, and a match left
// with no channel has no entry.
QHash<QString, SportsReplay> resolveSportsReplays(const QHash<qint64, QList<CatchupProgramme>> &programmesByStream,
                                                  const QList<SportsMatch> &matches, const SportsReplayRule *rule, const QDateTime &now)
{
    struct MatchReadings {
        QList<BroadcasterFeed> feeds;
        QList<BroadcasterFeed> alternates;
        QHash<qint64, Reading> readings;
    };
    QList<MatchReadings> all;
    for (const SportsMatch &m : matches) {
        MatchReadings r{replayableFeeds(m.offered(), m.fixture.kickoff, now), replayableFeeds(m.alsoOffered(), m.fixture.kickoff, now), {}};
        for (const auto *list : {&r.feeds, &r.alternates})
            for (const BroadcasterFeed &f : *list)
                for (const StreamItem &s : f.streams) {
                    // A stream absent from the hash gives an empty list and is read as a channel
                    // without a guide.
                    const QList<CatchupProgramme> programmes = programmesByStream.value(s.streamId);
                    r.readings.insert(s.streamId, rule ? readByRule(m, s.streamId, programmes, *rule) : readBuiltIn(m, programmes, matches));
                }
        all.append(std::move(r));
    }
    QHash<QString, SportsReplay> out;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const SportsMatch &m = matches[i];
        const MatchReadings &r = all[i];
        QSet<qint64> confirmed;
        QSet<qint64> racing;
        for (auto it = r.readings.begin(); it != r.readings.end(); ++it) {
            if (it->verdict == SportsReplayVerdict::confirmed)
                confirmed.insert(it.key());
            if (it->carriesRace)
                racing.insert(it.key());
        }
        QSet<qint64> kept;
        for (auto it = r.readings.begin(); it != r.readings.end(); ++it) {
            const qint64 id = it.key();
            bool keep = false;
            // One confirmed channel removes all that are merely possible: of confirmed, possible,
            // possible only the first is kept. The race test works the same way one step down.
            if (!confirmed.isEmpty())
                keep = it->verdict == SportsReplayVerdict::confirmed;
            else if (!racing.isEmpty())
                keep = it->carriesRace;
            else if (it->verdict == SportsReplayVerdict::possible) {
                // a channel that an overlapping match may have carried is nobody's proof
                keep = true;
                // If two overlapping matches both find channel 7 possible, neither keeps it; if
                // the other match excluded it, this one does.
                for (qsizetype j = 0; j < matches.size() && keep; ++j)
                    if (overlapping(m.fixture, matches[j].fixture) && all[j].readings.contains(id) &&
                        all[j].readings.value(id).verdict != SportsReplayVerdict::excluded)
                        keep = false;
            }
            if (keep)
                kept.insert(id);
        }
        SportsReplay replay{keepChannels(r.alternates, kept), keepChannels(r.feeds, kept), {}};
        if (replay.feeds.isEmpty() && replay.alternates.isEmpty())
            continue;
        // Kept channels whose match ran late get that programme's own start and stop as their
        // window; streams without an entry were not shifted.
        for (const auto *list : {&replay.feeds, &replay.alternates})
            for (const BroadcasterFeed &f : *list)
                for (const StreamItem &s : f.streams)
                    if (const auto &shifted = r.readings.value(s.streamId).shifted)
                        replay.windows.insert(s.streamId, {shifted->start, shifted->stop});
        out.insert(m.fixture.id, std::move(replay));
    }
    return out;
}

} // namespace tavoro
