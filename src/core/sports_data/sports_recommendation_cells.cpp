/*
 * Works out which sports entries are shown and which matches to recommend. The discovery profile
 * comes from the viewer's language and market, and together with the interests it decides which
 * sports supply candidates. Matches and sessions from each sport's own cell are brought into one
 * candidate form and ranked by recommendSports(). All inputs are watched, so a sport whose data is
 * still loading adds nothing at first and joins when its cell changes.
 */
#include "sports_recommendation_cells.h"

#include "core/sports/sports_interests_notifier.h"
#include "formula1_cricket_cells.h"
#include "framework/clock.h"
#include "league_cells.h"
#include "sports_data_cells.h"

namespace tavoro {


const fw::Provider<SportsDiscoveryProfile> sportsDiscoveryProfileProvider(
    [](fw::Ref &ref) {
        // The market of the loaded fixture window comes first, then the playlist's first market.
        // With neither, the profile is built from the language and an empty market.
        QString market;
        const fw::AsyncValue<SportsFixtureWindow> &window = ref.watch(sportsFixturesProvider);
        if (window.hasValue())
            market = window.value().market;
        // The playlist markets are watched only while the window gives no market, so otherwise
        // their changes do not rebuild the profile.
        if (market.isEmpty()) {
            const fw::AsyncValue<QStringList> &markets = ref.watch(playlistMarketsProvider);
            if (markets.hasValue() && !markets.value().isEmpty())
                market = markets.value().front();
        }
        return SportsDiscoveryProfile::forViewer(ref.watch(sportsViewerLanguageProvider), market);
    },
    {.name = "sportsDiscoveryProfileProvider", .autoDispose = true});

const fw::Provider<QList<SportsEntry>> sportsEntriesShownProvider(
    [](fw::Ref &ref) {
        QList<SportsEntry> shown;
        // The result keeps the order of the layout. An entry must be visible there and its own
        // visibility cell must agree as well.
        for (const SportsEntry entry : ref.watch(sportsEntryLayoutProvider).visible()) {
            if (entry == SportsEntry::football && ref.watch(sportsEntryVisibleProvider))
                shown.append(entry);
            else if (entry == SportsEntry::formula1 && ref.watch(formula1EntryVisibleProvider))
                shown.append(entry);
            else if (entry == SportsEntry::cricket && ref.watch(cricketEntryVisibleProvider))
                shown.append(entry);
            else if (const auto league = leagueOfEntry(entry); league && ref.watch(leagueEntryVisibleProvider(*league)))
                shown.append(entry);
        }
        return shown;
    },
    {.name = "sportsEntriesShownProvider", .autoDispose = true});

const fw::Provider<QList<SportsRecommendation>> sportsRecommendationsProvider(
    [](fw::Ref &ref) {
        const SportsInterests &interests = ref.watch(sportsInterestsProvider);
        const fw::AsyncValue<QDateTime> &clock = ref.watch(sportsClockProvider);
        // Until the clock cell has its first value the current local time stands in. The same
        // moment is used for the follows and for the ranking, so both judge by one time.
        const QDateTime now = clock.hasValue() ? clock.value() : fw::Clock::instance().now().toLocalTime();
        const SportsFollows follows = interests.follows(now.toMSecsSinceEpoch());
        const SportsDiscoveryProfile profile = ref.watch(sportsDiscoveryProfileProvider);
        const QList<SportsEntry> visible = ref.watch(sportsEntryLayoutProvider).visible();
        // A sport is offered when it is not muted, when it belongs to the profile or has a
        // positive weight, and when its entry is shown. A sport outside the profile with weight 2
        // goes on to the entry check, while one with weight 0 or none stops here. The visibility
        // cells are watched only for sports that get that far.
        const auto offered = [&](SportKind sport) {
            if (follows.mutedSports.contains(sport))
                return false;
            if (!profile.sports.contains(sport) && !(follows.sportWeights.value(sport, 0) > 0))
                return false;
            if (sport == SportKind::football)
                return visible.contains(SportsEntry::football) && ref.watch(sportsEntryVisibleProvider);
            if (sport == SportKind::formula1)
                return visible.contains(SportsEntry::formula1) && ref.watch(formula1EntryVisibleProvider);
            if (sport == SportKind::cricket)
                return visible.contains(SportsEntry::cricket) && ref.watch(cricketEntryVisibleProvider);
            // Leagues have no fixed entry here, so the visible entries are searched for the one
            // that maps to this sport. With no such entry the sport is not offered.
            for (const SportsEntry entry : visible)
                if (leagueOfEntry(entry) == sport)
                    return ref.watch(leagueEntryVisibleProvider(sport));
            return false;
        };
        QList<SportsCandidate> candidates;
        // A followed sport is gathered without asking offered(), so a hidden entry or a sport
        // outside the profile does not keep its matches from the ranking. The same test opens each
        // sport's block below.
        if (follows.sportsWithFollows.contains(SportKind::football) || offered(SportKind::football)) {
            const fw::AsyncValue<SportsFixtureWindow> &window = ref.watch(sportsFixturesProvider);
            // Football matches carry only the competition's name, so its code is looked up through
            // the key that sportsInterestKey() makes of both names. Without a loaded window, or
            // for a name not in it, the code stays empty and the match is still a candidate.
            QHash<QString, QString> codes;
            if (window.hasValue())
                for (const SportsCompetition &c : window.value().competitions)
                    codes.insert(sportsInterestKey(c.name), c.code);
            const fw::AsyncValue<QList<SportsMatch>> &matches = ref.watch(sportsMatchesProvider);
            // Matches with nothing offered are skipped, here and for the other sports, so they
            // never reach the ranking.
            if (matches.hasValue())
                for (const SportsMatch &m : matches.value())
                    if (!m.offered().isEmpty())
                        candidates.append({SportKind::football, m, codes.value(sportsInterestKey(m.fixture.competition)), std::nullopt, {}});
        }
        // These leagues share one family of match cells, and each has a single competition code
        // for all its matches.
        for (const SportKind league : {SportKind::nba, SportKind::nfl, SportKind::nhl, SportKind::ufc, SportKind::tennis}) {
            if (!follows.sportsWithFollows.contains(league) && !offered(league))
                continue;
            const fw::AsyncValue<QList<SportsMatch>> &matches = ref.watch(leagueMatchesProvider(league));
            if (matches.hasValue())
                for (const SportsMatch &m : matches.value())
                    if (!m.offered().isEmpty())
                        candidates.append({league, m, leagueCompetitionCode(league), std::nullopt, {}});
        }
        // Sessions wrap a match, so the candidate takes that match and adds the session kind and
        // the grand prix name, which the other sports leave empty.
        if (follows.sportsWithFollows.contains(SportKind::formula1) || offered(SportKind::formula1)) {
            const fw::AsyncValue<QList<Formula1SessionMatch>> &sessions = ref.watch(formula1SessionsProvider);
            if (sessions.hasValue())
                for (const Formula1SessionMatch &s : sessions.value())
                    if (!s.match.offered().isEmpty())
                        candidates.append({SportKind::formula1, s.match, QStringLiteral("formula1"), s.session.kind, s.grandPrixName});
        }
        // Cricket candidates go in with an empty competition code.
        if (follows.sportsWithFollows.contains(SportKind::cricket) || offered(SportKind::cricket)) {
            const fw::AsyncValue<QList<SportsMatch>> &matches = ref.watch(cricketMatchesProvider);
            if (matches.hasValue())
                for (const SportsMatch &m : matches.value())
                    if (!m.offered().isEmpty())
                        candidates.append({SportKind::cricket, m, QString(), std::nullopt, {}});
        }
        // The full interests are passed along with the profile, since the tests above only choose
        // which sports are gathered and not how their matches rank.
        return recommendSports(candidates, profile, interests, now);
    },
    {.name = "sportsRecommendationsProvider", .autoDispose = true});

} // namespace tavoro
