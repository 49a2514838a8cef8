/*
 * Builds the cricket screen from the match, fixture, replay, interest and standings cells. Each
 * rebuild reads the current values, narrows the matches to the chosen league, sorts ended ones
 * with a replay apart, and adds featured matches, league tabs and a table before it publishes the
 * result as a whole. Standings are followed on demand, one subscription per competition code, and
 * their arrival asks for another rebuild. The first rebuild runs once the fixed set of cells is
 * followed.
 */
#include "cricket_hub_view_model.h"

#include "app_localizations.h"
#include "core/sports/competition_keys.h"
#include "core/sports_data/formula1_cricket_cells.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/sports_data/sports_reminders.h"
#include "core/sports/sports_interests_notifier.h"
#include "l10n/language_controller.h"
#include "shared/router/player_locations.h"

namespace tavoro {

namespace {

constexpr int kCricketFeaturedCount = 4;

} // namespace

CricketHubViewModel::CricketHubViewModel(QObject *parent) : SportsHubViewModel(SportKind::cricket, parent) {}

CricketHubViewModel::CricketHubViewModel(fw::ProviderContainer &cells, QObject *parent) : CricketHubViewModel(parent)
{
    takeContainer(cells);
}

void CricketHubViewModel::followCells()
{
    follow(cricketScreenMatchesProvider);
    follow(cricketFixturesProvider);
    follow(cricketReplaysProvider);
    follow(sportsClockProvider);
    follow(sportsInterestsProvider);
    follow(sportsRemindersProvider);
    follow(sportsReminderToOpenProvider);
    // The callback does nothing: the subscription is kept for its own sake, and its changes cause
    // no rebuild from here.
    keep(m_cells->listen(sportsRemindersFollowProvider(SportKind::cricket), [](bool) {}));
    rebuildNow();
}

std::optional<CricketStandings> CricketHubViewModel::standingsOf(const QString &code)
{
    if (code.isEmpty())
        return std::nullopt;
    // The check comes before the call because emplace would evaluate its listen argument even for
    // a known code, and this method runs on every rebuild. Subscriptions stay in the map when
    // another league is chosen.
    if (!m_standingsSubscriptions.contains(code))
        m_standingsSubscriptions.emplace(code, m_cells->listen(cricketStandingsProvider(code), [this](const auto &) { rebuildLater(); }));
    const auto &value = m_cells->read(cricketStandingsProvider(code));
    if (!value.hasValue())
        return std::nullopt;
    return value.value();
}

void CricketHubViewModel::rebuild()
{
    const AppLocalizations &texts = LanguageController::instance()->catalogue();
    const auto &screen = m_cells->read(cricketScreenMatchesProvider);
    const QList<SportsMatch> matches = screen.hasValue() ? screen.value() : QList<SportsMatch>{};
    // Pending means neither a value nor an error; after a failure the reason cell decides what an
    // empty screen says.
    m_pending = !screen.hasValue() && !screen.hasError();
    // Taken once, so every match in this rebuild is judged live, upcoming or over at the same
    // instant.
    const QDateTime now = clockNow();
    const auto &fixturesValue = m_cells->read(cricketFixturesProvider);
    const QList<SportsCompetition> competitions =
        fixturesValue.hasValue() ? fixturesValue.value().competitions : QList<SportsCompetition>{};
    const SportsFollows follows = m_cells->read(sportsInterestsProvider).follows(now.toMSecsSinceEpoch());

    const QList<SportsCompetitionEntry> entries = sportsCompetitionEntries(std::nullopt, matches, now, competitions);
    std::optional<QString> league;
    // A chosen league counts only while an entry has its name; otherwise all matches are shown.
    // The choice itself is left as it is, so it applies again when the league returns.
    for (const SportsCompetitionEntry &e : entries)
        if (m_selectedLeague && e.name == *m_selectedLeague)
            league = e.name;
    QList<SportsMatch> shownMatches;
    for (const SportsMatch &m : matches)
        if (!league || m.fixture.competition.trimmed() == *league)
            shownMatches.append(m);

    Shown shown;
    shown.now = now;
    // a match that has ended is a replay line while the archive of a channel that carried it
    // holds it, as in the other leagues
    const auto &replaysValue = m_cells->read(cricketReplaysProvider);
    if (replaysValue.hasValue())
        shown.replays = replaysValue.value();
    QHash<QString, QList<BroadcasterFeed>> replayFeeds;
    // Main feeds come before the alternates. A replay with neither gets no entry, so its match is
    // not treated as replayable below.
    for (auto it = shown.replays.cbegin(); it != shown.replays.cend(); ++it)
        if (!it->feeds.isEmpty() || !it->alternates.isEmpty())
            replayFeeds.insert(it.key(), it->feeds + it->alternates);
    QList<SportsMatch> current;
    QList<SportsMatch> ended;
    for (const SportsMatch &m : shownMatches) {
        // A match is over when it is neither live nor upcoming. It moves to the ended list only if
        // it also has feeds; one that is over without any stays among the current ones.
        const bool over = !m.fixture.isLiveAt(now) && !m.fixture.isUpcomingAt(now);
        (over && replayFeeds.contains(m.fixture.id) ? ended : current).append(m);
    }
    shown.programme = sportsHubProgramme(current, now, ended, replayFeeds);
    QHash<QString, QString> codes;
    for (const SportsCompetitionEntry &e : entries)
        if (!e.code.isEmpty())
            codes.insert(e.name, e.code);
    // The codes are captured by value because this function is published with the result and
    // outlives the local hash. The lookup below captures by reference, as it is used only within
    // this rebuild.
    shown.codeOf = [codes](const SportsMatch &m) { return cricketStandingsCompetition(codes.value(m.fixture.competition.trimmed())); };
    const auto entryNamed = [&entries](const QString &name) -> std::optional<SportsCompetitionEntry> {
        for (const SportsCompetitionEntry &e : entries)
            if (e.name == name)
                return e;
        return std::nullopt;
    };

    // The table belongs to the chosen league or, without one, to a followed competition; if
    // neither exists there is no table.
    std::optional<SportsCompetitionEntry> tableEntry = league ? entryNamed(*league) : sportsHubFollowedCompetition(entries, follows, matches);
    const std::optional<CricketStandings> tableStandings = tableEntry ? standingsOf(tableEntry->code) : std::nullopt;
    for (const SportsMatch &m : sportsHubFeatured(entries, follows, shownMatches, now).mid(0, kCricketFeaturedCount)) {
        const QString competition = m.fixture.competition.trimmed();
        const auto entry = entryNamed(competition);
        // A competition without a code yields an empty string here, for which no standings are
        // read; the notes are then made without them.
        const std::optional<CricketStandings> standings = standingsOf(codes.value(competition));
        shown.featured.append({m, emblemUrl(competition, entry ? entry->emblem : QString()), cricketHubNote(texts, standings, m.fixture.home),
                               cricketHubNote(texts, standings, m.fixture.away)});
    }

    shown.competitions = entries;
    shown.selectedLeague = league;
    // With a single competition there is nothing to choose between, so no tabs are built.
    if (entries.size() >= 2) {
        shown.leagues = sportsHubLeagues(texts, entries);
        for (SportsHubLeague &tab : shown.leagues)
            if (tab.key)
                tab.emblem = emblemUrl(*tab.key, tab.emblem);
    }
    shown.dayTabs = {SportsHubDay::today, SportsHubDay::upcoming};
    // The league's name is passed as a title only when none is chosen, since the table's league is
    // then not evident from the selection.
    if (tableEntry && tableStandings && !tableStandings->rows.isEmpty())
        shown.table = cricketHubTable(emblemUrl(tableEntry->name, tableEntry->emblem), follows.teams, texts,
                                      league ? std::nullopt : std::optional<QString>(tableEntry->name), *tableStandings);

    // Cleared first, so a reason set by an earlier rebuild disappears once matches are there.
    setEmpty(QString());
    if (matches.isEmpty()) {
        // The reason cell is followed from the first empty screen on; the flag keeps later empty
        // rebuilds from following it again.
        if (!m_emptyFollowed) {
            m_emptyFollowed = true;
            follow(cricketEmptyReasonProvider);
        }
        // While the matches are pending the screen says loading, whatever the reason cell holds.
        switch (m_pending ? CricketEmptyReason::loading : m_cells->read(cricketEmptyReasonProvider)) {
        case CricketEmptyReason::loading: setEmpty(QStringLiteral("loading")); break;
        case CricketEmptyReason::unavailable:
            setEmpty(QStringLiteral("unavailable"), texts.cricketUnavailable(), texts.cricketUnavailableMessage());
            break;
        case CricketEmptyReason::noMatch: setEmpty(QStringLiteral("noMatch"), texts.cricketNoMatch(), texts.cricketNoMatchMessage()); break;
        case CricketEmptyReason::playlistGap:
            setEmpty(QStringLiteral("playlistGap"), texts.cricketNoChannel(), texts.cricketNoChannelMessage());
            break;
        }
    }
    publish(std::move(shown));
}

void CricketHubViewModel::retry()
{
    retryCricketData(*m_cells);
}

} // namespace tavoro
