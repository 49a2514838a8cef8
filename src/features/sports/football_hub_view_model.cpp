/*
 * Builds what the football page draws, as one Shown value. followCells subscribes to the sources,
 * and rebuild reads their current values from the container, so each run starts again from
 * complete inputs. The selected league narrows the matches; the programme and the featured cards
 * come from what is left, while the table belongs to the selected league or else a followed
 * competition. Standings are subscribed to on demand: standingsOf adds a listener the first time
 * rebuild asks for a competition. publish receives the finished value last.
 */
#include "football_hub_view_model.h"

#include "app_localizations.h"
#include "l10n/language_controller.h"
#include "core/sports/competition_channel_index.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/sports_data/sports_guide_cells.h"
#include "core/sports_data/sports_guide_warmup.h"
#include "core/sports/sports_interests_notifier.h"
#include "core/sports_data/sports_reminders.h"

namespace tavoro {

namespace {

// Upper bound on featured cards: mid(0, 4) keeps the first 4 of 6 matches and returns a list of 2
// whole.
constexpr int kFeaturedCount = 4;

} // namespace

FootballHubViewModel::FootballHubViewModel(QObject *parent) : SportsHubViewModel(SportKind::football, parent) {}

FootballHubViewModel::FootballHubViewModel(fw::ProviderContainer &cells, QObject *parent) : FootballHubViewModel(parent)
{
    takeContainer(cells);
}

// A provider that rebuild reads needs a follow here or a listener in standingsOf; otherwise its
// changes would not show until some other source changes.
void FootballHubViewModel::followCells()
{
    follow(sportsScreenMatchesProvider);
    follow(sportsClockProvider);
    follow(sportsFixturesProvider);
    follow(sportsPastMatchesProvider);
    follow(sportsInterestsProvider);
    follow(sportsEmptyReasonProvider);
    follow(sportsRemindersProvider);
    // The argument must equal the one rebuild reads with, or the screen would listen to one
    // provider and draw from another.
    follow(sportsReplaysProvider(true));
    follow(sportsReminderToOpenProvider);
    // The callback is empty because the value is not drawn; the subscription is kept so that the
    // provider stays listened to. The warm-up below works the same way.
    keep(m_cells->listen(sportsRemindersFollowProvider(SportKind::football), [](bool) {}));
    keep(m_cells->listen(sportsGuideWarmupProvider, [](const auto &) {}));
    rebuildNow();
}

// Returns nothing for an empty code and while the provider holds no value, so callers must cope
// with missing standings; the listener brings a rebuild when they arrive. Subscriptions are not
// dropped here when another league is selected.
std::optional<SportsStandings> FootballHubViewModel::standingsOf(const QString &code)
{
    if (code.isEmpty())
        return std::nullopt;
    // rebuild asks for the same codes on each run, and without this check each run would listen
    // again. The listener calls rebuildLater because this method itself runs inside rebuild.
    if (!m_standingsSubscriptions.contains(code))
        m_standingsSubscriptions.emplace(code, m_cells->listen(sportsStandingsProvider(code), [this](const auto &) { rebuildLater(); }));
    const auto &value = m_cells->read(sportsStandingsProvider(code));
    if (!value.hasValue())
        return std::nullopt;
    return value.value();
}

void FootballHubViewModel::rebuild()
{
    const AppLocalizations &texts = LanguageController::instance()->catalogue();
    // 1. inputs
    const auto &screen = m_cells->read(sportsScreenMatchesProvider);
    const QList<SportsMatch> matches = screen.hasValue() ? screen.value() : QList<SportsMatch>{};
    // A failed load counts as not pending, so the empty state below asks for the reason instead of
    // showing loading.
    m_pending = !screen.hasValue() && !screen.hasError();
    const QDateTime now = clockNow();
    const auto &windowValue = m_cells->read(sportsFixturesProvider);
    const std::optional<SportsFixtureWindow> window =
        windowValue.hasValue() ? std::optional<SportsFixtureWindow>(windowValue.value()) : std::nullopt;
    const auto &pastValue = m_cells->read(sportsPastMatchesProvider);
    const QList<SportsMatch> past = pastValue.hasValue() ? pastValue.value() : QList<SportsMatch>{};
    const SportsFollows follows = m_cells->read(sportsInterestsProvider).follows(now.toMSecsSinceEpoch());

    // 2-4. competitions, the selected league, the filter
    const QList<SportsCompetitionEntry> entries =
        sportsCompetitionEntries(window ? std::optional<QString>(window->market) : std::nullopt, matches, now,
                                 window ? window->competitions : QList<SportsCompetition>{});
    // The stored choice counts only while entries list it. When the league drops out, league stays
    // unset and all competitions are shown, but m_selectedLeague is untouched, so the choice
    // applies again if the league returns.
    std::optional<QString> league;
    for (const SportsCompetitionEntry &e : entries)
        if (m_selectedLeague && e.name == *m_selectedLeague)
            league = e.name;
    const auto inCompetition = [&league](const SportsMatch &m) { return !league || m.fixture.competition.trimmed() == *league; };
    QList<SportsMatch> current;
    QList<SportsMatch> pastShown;
    for (const SportsMatch &m : matches)
        if (inCompetition(m))
            current.append(m);
    for (const SportsMatch &m : past)
        if (inCompetition(m))
            pastShown.append(m);

    // 5. programme, with the replays the archives hold
    const auto &replayValue = m_cells->read(sportsReplaysProvider(true));
    Shown shown;
    shown.now = now;
    shown.replays = replayValue.hasValue() ? replayValue.value() : QHash<QString, SportsReplay>{};
    // Feeds are gathered only for past matches that pass the league filter: 2 feeds and 1
    // alternate become a list of 3, feeds first.
    QHash<QString, QList<BroadcasterFeed>> replays;
    for (const SportsMatch &m : pastShown)
        if (const auto it = shown.replays.constFind(m.fixture.id); it != shown.replays.constEnd())
            replays.insert(m.fixture.id, it->feeds + it->alternates);
    shown.programme = sportsHubProgramme(current, now, pastShown, replays);

    // 7-8. codes and standings
    QHash<QString, QString> codes;
    for (const SportsCompetitionEntry &e : entries)
        if (!e.code.isEmpty())
            codes.insert(e.name, e.code);
    // codes is captured by copy because codeOf leaves this function inside shown. entryNamed may
    // capture entries by reference, since it is used only during this call.
    shown.codeOf = [codes](const SportsMatch &m) { return codes.value(m.fixture.competition.trimmed()); };
    const auto entryNamed = [&entries](const QString &name) -> std::optional<SportsCompetitionEntry> {
        for (const SportsCompetitionEntry &e : entries)
            if (e.name == name)
                return e;
        return std::nullopt;
    };

    // 9. the table's competition
    std::optional<SportsCompetitionEntry> tableEntry = league ? entryNamed(*league) : std::nullopt;
    if (!league)
        tableEntry = sportsHubFollowedCompetition(entries, follows, matches + past);
    const std::optional<SportsStandings> tableStandings = tableEntry ? standingsOf(tableEntry->code) : std::nullopt;

    // 10-12. featured matches with their notes
    QHash<QString, std::optional<SportsStandings>> standingsByCompetition;
    // Featured matches are picked twice. This pass, without points, settles which competitions
    // need standings; the next one supplies points from them, so the hash must be filled first. If
    // the first four matches come from two leagues, two keys are stored, and a match from a third
    // league gets an empty optional in the points callback.
    for (const SportsMatch &m : sportsHubFeatured(entries, follows, current, now).mid(0, kFeaturedCount))
        standingsByCompetition.insert(m.fixture.competition.trimmed(), standingsOf(shown.codeOf(m)));
    const QList<SportsMatch> featured = sportsHubFeatured(entries, follows, current, now, [&](const SportsMatch &m) {
                                            return footballHubMatchPoints(standingsByCompetition.value(m.fixture.competition.trimmed()),
                                                                          m.fixture.home, m.fixture.away);
                                        }).mid(0, kFeaturedCount);
    for (const SportsMatch &m : featured) {
        const QString competition = m.fixture.competition.trimmed();
        const auto entry = entryNamed(competition);
        const auto standings = standingsByCompetition.value(competition);
        shown.featured.append({m, emblemUrl(competition, entry ? entry->emblem : QString()), footballHubNote(texts, standings, m.fixture.home),
                               footballHubNote(texts, standings, m.fixture.away)});
    }

    // 13. league tabs
    shown.competitions = entries;
    shown.selectedLeague = league;
    shown.leagues = sportsHubLeagues(texts, entries);
    for (SportsHubLeague &tab : shown.leagues)
        if (tab.key)
            tab.emblem = emblemUrl(*tab.key, tab.emblem);

    // 15. day tabs: football has no replays tab
    shown.dayTabs = {SportsHubDay::yesterday, SportsHubDay::today, SportsHubDay::upcoming};

    // 16. table
    if (tableEntry && tableStandings && !tableStandings->isEmpty())
        shown.table = footballHubTable(emblemUrl(tableEntry->name, tableEntry->emblem), follows.teams, texts, tableEntry->name, *tableStandings);

    // 18. empty state
    setEmpty(QString());
    // Tests the unfiltered lists, so choosing a league without matches does not turn the whole
    // screen into an empty state.
    if (matches.isEmpty() && past.isEmpty() && entries.isEmpty()) {
        const SportsEmptyReason reason = m_pending ? SportsEmptyReason::loading : m_cells->read(sportsEmptyReasonProvider);
        const QString country = window ? window->country.toUpper() : QString();
        switch (reason) {
        case SportsEmptyReason::loading: setEmpty(QStringLiteral("loading")); break;
        case SportsEmptyReason::notCovered:
            setEmpty(QStringLiteral("notCovered"), texts.footballNotCovered(country), texts.footballNotCoveredMessage(country));
            break;
        case SportsEmptyReason::unavailable:
            setEmpty(QStringLiteral("unavailable"), texts.footballUnavailable(), texts.footballUnavailableMessage());
            break;
        case SportsEmptyReason::quietWindow:
            setEmpty(QStringLiteral("quietWindow"), texts.footballEmpty(), texts.footballQuietWindowMessage());
            break;
        case SportsEmptyReason::playlistGap:
            setEmpty(QStringLiteral("playlistGap"), texts.footballEmpty(), texts.footballEmptyMessage());
            break;
        }
    }
    publish(std::move(shown));
}

void FootballHubViewModel::retry()
{
    retrySportsGuide(*m_cells);
}

} // namespace tavoro
