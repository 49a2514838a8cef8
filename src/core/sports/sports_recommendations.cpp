/*
 * Scores each candidate match, sorts by score and cuts the list to the maximum. recommendSports
 * first looks for a follow (team, competition, sport) and gives such matches a score band per
 * reason; the rest go to sportsDiscoveryPriority, which may refuse them. The viewer's profile from
 * forViewer feeds only that second path. Caps per sport and competition are applied after sorting,
 * so that the best discovery picks use up the places.
 */
#include "sports_recommendations.h"

#include "competition_keys.h"

#include <QHash>

#include <algorithm>

namespace tavoro {

namespace {

// 48 hours, the same span over which recommendSports lets the time bonus fall to zero; change both
// together.
constexpr qint64 kHorizonSecs = 172800;

// The tests run from strongest to weakest and the first hit wins, so the home league must be
// tested before the general "domestic-" prefix: with "domestic-de" at home it gives 90,
// "domestic-it" gives 20. Affinity lifts that foreign league to 50. Without a key or affinity
// there is no base.
std::optional<double> footballPriority(const std::optional<QString> &key, const SportsDiscoveryProfile &profile, bool affinity)
{
    if (key == QStringLiteral("ucl"))
        return 90;
    if (key && profile.homeCompetitions.contains(*key))
        return 90;
    if (key == QStringLiteral("uel"))
        return 50;
    if (key == QStringLiteral("uecl") || affinity)
        return 50;
    if (key && key->startsWith(QLatin1String("domestic-")))
        return 20;
    return std::nullopt;
}

double clamp01(double v)
{
    return std::min(std::max(v, 0.0), 1.0);
}

} // namespace

// Market and language each add a home league, so market "de" with language "fr" yields
// "domestic-de" and "domestic-fr". The market is trimmed and lower-cased, but the language is
// looked up as given and must be a bare lower-case code.
SportsDiscoveryProfile SportsDiscoveryProfile::forViewer(const std::optional<QString> &language, const QString &market)
{
    static const QHash<QString, QString> kLanguageCountry = {{"fr", "fr"}, {"en", "gb"}, {"es", "es"}, {"de", "de"}, {"it", "it"}};
    static const QSet<QString> kCricketMarkets = {"in", "pk", "lk", "bd", "af", "au", "nz", "za"};
    static const QSet<QString> kCricketLanguages = {"hi", "ur", "bn", "ta", "te", "ml", "kn", "mr", "gu", "pa", "si"};
    SportsDiscoveryProfile p;
    const QString m = market.trimmed().toLower();
    if (!m.isEmpty())
        p.homeCompetitions.insert(QStringLiteral("domestic-") + m);
    if (language && kLanguageCountry.contains(*language))
        p.homeCompetitions.insert(QStringLiteral("domestic-") + kLanguageCountry.value(*language));
    p.sports = {SportKind::football, SportKind::formula1};
    if (m == u"us")
        p.sports += {SportKind::nfl, SportKind::nba};
    if (m == u"ca")
        p.sports += {SportKind::nhl, SportKind::nba};
    if (kCricketMarkets.contains(m) || (language && kCricketLanguages.contains(*language)))
        p.sports.insert(SportKind::cricket);
    return p;
}

// No value means "do not suggest". Mutes are tested first so that no weight can bring a muted
// sport or competition back. The result is a base of 20 to 90 plus at most 30 for match interest
// and 15 for sport interest, so 135 at most.
std::optional<double> sportsDiscoveryPriority(const SportsCandidate &candidate, const SportsDiscoveryProfile &profile,
                                              const SportsFollows &follows)
{
    if (follows.mutedSports.contains(candidate.sport))
        return std::nullopt;
    const SportsFixture &f = candidate.match.fixture;
    const QString c = sportsInterestKey(f.competition);
    if (follows.mutedCompetitions.contains(c))
        return std::nullopt;
    const double sportWeight = follows.sportWeights.value(candidate.sport, 0);
    // Competition and team weights add up here and are clamped only at the end: 0.5 for the
    // competition and 0.8 for a team make 1.3, which counts as 1 and adds 30.
    double matchWeight = follows.competitionWeights.value(c, 0);
    for (const QString &team : {f.home, f.away})
        if (!team.isEmpty())
            matchWeight += follows.teamWeights.value(sportsInterestKey(team), 0);
    const bool engaged = sportWeight > 0 || matchWeight > 0;
    std::optional<double> base;
    switch (candidate.sport) {
    case SportKind::football: base = footballPriority(competitionKeyOf(f.competition), profile, matchWeight > 0); break;
    // Other sessions, or none stated, get no base here and can only come in through the viewer's
    // own interest below.
    case SportKind::formula1:
        if (candidate.sessionKind == Formula1SessionKind::race || candidate.sessionKind == Formula1SessionKind::qualifying ||
            candidate.sessionKind == Formula1SessionKind::sprint)
            base = 90;
        break;
    default:
        if (profile.sports.contains(candidate.sport))
            base = 50;
    }
    // Interest alone is enough for a low base, even for a sport outside the profile.
    if (!base && engaged)
        base = 20;
    if (base && (profile.sports.contains(candidate.sport) || engaged))
        return *base + 30 * clamp01(matchWeight) + 15 * clamp01(sportWeight);
    return std::nullopt;
}

QList<SportsRecommendation> recommendSports(const QList<SportsCandidate> &candidates, const SportsDiscoveryProfile &profile,
                                            const SportsInterests &interests, const QDateTime &now)
{
    const SportsFollows follows = interests.follows(now.toMSecsSinceEpoch());
    if (follows.isEmpty() && profile.sports.isEmpty())
        return {};
    const QDateTime horizon = now.addSecs(kHorizonSecs);
    struct Scored {
        SportsRecommendation recommendation;
        double score;
    };
    QList<Scored> scored;
    for (const SportsCandidate &candidate : candidates) {
        const SportsFixture &f = candidate.match.fixture;
        // Finished matches go by end(), so one under way stays in; a kickoff exactly at the
        // horizon still counts.
        if (!(f.end() > now) || f.kickoff > horizon)
            continue;
        QStringList teams;
        for (const QString &team : {f.home, f.away})
            if (!team.isEmpty() && follows.teams.contains(sportsInterestKey(team)))
                teams.append(team);
        const QString c = sportsInterestKey(f.competition);
        const bool competitionFollowed = follows.competitions.contains(c);
        // A muted competition cancels a follow of its sport, but not a follow of the competition
        // itself or of a team in it.
        const bool sportFollowed = follows.sports.contains(candidate.sport) && !follows.mutedCompetitions.contains(c);
        // A live match gets 35, above the 30 an upcoming one can reach. Kickoff in 24 hours gives
        // 30 * (1 - 24/48) = 15.
        double timeBonus = 35;
        if (!f.isLiveAt(now)) {
            const double hours = double(now.secsTo(f.kickoff) / 60) / 60.0;
            timeBonus = 30 * clamp01(1 - hours / 48);
        }
        if (teams.isEmpty() && !competitionFollowed && !sportFollowed) {
            if (!profile.sports.isEmpty())
                if (const auto p = sportsDiscoveryPriority(candidate, profile, follows))
                    scored.append({{candidate, SportsRecommendationReason::discovery, {}, candidate.sport != SportKind::formula1},
                                   *p + timeBonus});
            continue;
        }
        // The strongest reason wins, and the enum order matters: its integer value sets the score
        // band below.
        SportsRecommendationReason reason = !teams.isEmpty()      ? SportsRecommendationReason::team
                                            : competitionFollowed ? SportsRecommendationReason::competition
                                                                  : SportsRecommendationReason::sport;
        double weight = 0;
        if (reason == SportsRecommendationReason::team)
            for (const QString &team : teams)
                weight = std::max(weight, follows.teamWeights.value(sportsInterestKey(team), 0));
        else if (reason == SportsRecommendationReason::competition)
            weight = follows.competitionWeights.value(c, 0);
        else
            weight = follows.sportWeights.value(candidate.sport, 0);
        // Bands are 100 apart and the extras reach at most 5 * 12 + 35 = 95, so a sport follow
        // (from 200) can't overtake a competition follow (from 300), given weights of zero or
        // more. Discovery ends at 135 + 35 = 170, below them all.
        scored.append({{candidate, reason, teams, competitionFollowed}, (4 - int(reason)) * 100 + std::min(weight, 5.0) * 12 + timeBonus});
    }
    // Equal scores go to the earlier kickoff, then to the smaller id, which keeps the order steady
    // between calls.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) {
        if (a.score != b.score)
            return a.score > b.score;
        const SportsFixture &fa = a.recommendation.candidate.match.fixture;
        const SportsFixture &fb = b.recommendation.candidate.match.fixture;
        if (fa.kickoff != fb.kickoff)
            return fa.kickoff < fb.kickoff;
        return fa.id < fb.id;
    });
    QList<SportsRecommendation> out;
    QHash<SportKind, int> bySport;
    QHash<QString, int> byCompetition;
    for (const Scored &s : scored) {
        if (out.size() >= kMaxSportsRecommendations)
            break;
        const SportsRecommendation &r = s.recommendation;
        // Followed matches neither meet these caps nor count towards them; only the overall
        // maximum limits them.
        if (r.reason == SportsRecommendationReason::discovery) {
            const SportKind sport = r.candidate.sport;
            const QString c = sportsInterestKey(r.candidate.match.fixture.competition);
            // A competition may fill three places, so football's five need at least two
            // competitions.
            if (bySport.value(sport) >= (sport == SportKind::football ? 5 : 2) || byCompetition.value(c) >= 3)
                continue;
            ++bySport[sport];
            ++byCompetition[c];
        }
        out.append(r);
    }
    return out;
}

} // namespace tavoro
