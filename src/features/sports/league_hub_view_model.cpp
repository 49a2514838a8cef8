/*
 * Serves several leagues with one view model, whose sport is fixed once by the constructor or by
 * setSport. Both lead to start, which subscribes to the providers of that sport and runs the first
 * rebuild. rebuild switches on the same sport to get the table and a function for side notes, then
 * goes through common steps for programme, tabs, featured games and empty state. Tennis has no
 * past games or replays here, so those providers are neither followed nor read for it.
 */
#include "league_hub_view_model.h"

#include "app_localizations.h"
#include "l10n/language_controller.h"
#include "core/sports/league_hub.h"
#include "core/sports_data/league_cells.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/sports/sports_interests_notifier.h"
#include "core/sports_data/sports_reminders.h"

namespace tavoro {

namespace {

constexpr int kLeagueFeaturedCount = 4;

struct EmptyTexts {
    QString unavailable, unavailableMessage, noGame, noGameMessage, noChannel, noChannelMessage;
};

// The values fill EmptyTexts by position, and all six are QStrings, so a swapped pair would still
// compile and show the wrong message. The default branch serves the NBA.
EmptyTexts emptyTexts(const AppLocalizations &t, SportKind sport)
{
    switch (sport) {
    case SportKind::nfl:
        return {t.nflUnavailable(), t.nflUnavailableMessage(), t.nflNoGame(), t.nbaNoGameMessage(), t.nbaNoChannel(), t.nflNoChannelMessage()};
    case SportKind::nhl:
        return {t.nhlUnavailable(), t.nhlUnavailableMessage(), t.nhlNoGame(), t.nbaNoGameMessage(), t.nbaNoChannel(), t.nhlNoChannelMessage()};
    case SportKind::tennis:
        return {t.tennisUnavailable(), t.tennisUnavailableMessage(), t.tennisNoGame(), t.nbaNoGameMessage(),
                t.tennisNoChannel(),   t.tennisNoChannelMessage()};
    case SportKind::ufc:
        return {t.ufcUnavailable(), t.ufcUnavailableMessage(), t.ufcNoGame(), t.ufcNoGameMessage(), t.ufcNoChannel(), t.ufcNoChannelMessage()};
    default:
        return {t.nbaUnavailable(), t.nbaUnavailableMessage(), t.nbaNoGame(), t.nbaNoGameMessage(), t.nbaNoChannel(), t.nbaNoChannelMessage()};
    }
}

template<typename T>
std::optional<T> valueOf(const fw::AsyncValue<T> &v)
{
    return v.hasValue() ? std::optional<T>(v.value()) : std::nullopt;
}

} // namespace

// nba is only a placeholder until setSport runs; m_started stays false, so nothing of the NBA is
// read meanwhile.
LeagueHubViewModel::LeagueHubViewModel(QObject *parent) : SportsHubViewModel(SportKind::nba, parent) {}

// start is called explicitly because followCells does nothing in this class.
LeagueHubViewModel::LeagueHubViewModel(fw::ProviderContainer &cells, SportKind sport, QObject *parent)
    : SportsHubViewModel(sport, parent)
{
    takeContainer(cells);
    start();
}

void LeagueHubViewModel::followCells()
{
    // a screen's view model starts once its declaration has set the sport
}

QString LeagueHubViewModel::sport() const
{
    return sportWireName(m_sport);
}

// Takes effect once: unknown names, sports that are not leagues and any call after start are
// ignored without a signal. The test is on m_started and not on a changed value, so setting "nba"
// still starts the screen although m_sport already holds nba. start uses m_cells, so the container
// must be in place by then.
void LeagueHubViewModel::setSport(const QString &sport)
{
    const std::optional<SportKind> kind = sportFromWire(sport);
    if (m_started || !kind || !isLeagueSport(*kind))
        return;
    m_sport = *kind;
    Q_EMIT sportChanged();
    start();
}

// Runs once per object. m_sport must not change afterwards, because the subscriptions made here
// and the reads in rebuild both depend on it. m_started has to be set before rebuildNow, as
// rebuild returns at once without it.
void LeagueHubViewModel::start()
{
    m_started = true;
    follow(leagueMatchesProvider(m_sport));
    follow(sportsClockProvider);
    follow(sportsInterestsProvider);
    follow(sportsRemindersProvider);
    follow(sportsReminderToOpenProvider);
    keep(m_cells->listen(sportsRemindersFollowProvider(m_sport), [](bool) {}));
    switch (m_sport) {
    case SportKind::nba: follow(nbaStandingsProvider); break;
    case SportKind::nfl: follow(nflStandingsProvider); break;
    case SportKind::nhl: follow(nhlStandingsProvider); break;
    case SportKind::tennis: follow(tennisRankingsProvider); break;
    case SportKind::ufc: follow(ufcCardsProvider); break;
    default: break;
    }
    // This condition and the one around the past games in rebuild must stay the same, or rebuild
    // would read providers that nobody follows.
    if (m_sport != SportKind::tennis) {
        follow(leaguePastMatchesProvider(m_sport));
        follow(leagueReplaysProvider(m_sport));
    }
    rebuildNow();
}

void LeagueHubViewModel::rebuild()
{
    // Before start the sport is still the placeholder, and building would draw the wrong league.
    if (!m_started)
        return;
    const AppLocalizations &texts = LanguageController::instance()->catalogue();
    const QString locale = LanguageController::instance()->catalogue().localeName();
    const SportKind sport = m_sport;
    const bool tennis = sport == SportKind::tennis;

    const auto &matchesValue = m_cells->read(leagueMatchesProvider(sport));
    const QList<SportsMatch> matches = matchesValue.hasValue() ? matchesValue.value() : QList<SportsMatch>{};
    m_pending = !matchesValue.hasValue() && !matchesValue.hasError();
    const QDateTime now = clockNow();
    const SportsFollows follows = m_cells->read(sportsInterestsProvider).follows(now.toMSecsSinceEpoch());

    // the league's table and the note under each side of a featured game
    std::optional<SportsHubTable> table;
    // The default gives no note; each case below replaces it. The lambdas copy the standings
    // because those are local to their case, while noteOf is called after the switch. They accept
    // missing standings, so a note function is set even where no table is.
    std::function<std::optional<QString>(const QString &)> noteOf = [](const QString &) { return std::optional<QString>(); };
    switch (sport) {
    case SportKind::nba: {
        const auto s = valueOf(m_cells->read(nbaStandingsProvider));
        if (s && !s->isEmpty())
            table = nbaHubTable(follows.teams, texts, locale, *s);
        noteOf = [s](const QString &name) { return nbaHubNote(s, name); };
        break;
    }
    case SportKind::nfl: {
        const auto s = valueOf(m_cells->read(nflStandingsProvider));
        if (s && !s->isEmpty())
            table = nflHubTable(follows.teams, texts, locale, *s);
        noteOf = [s](const QString &name) { return nflHubNote(s, name); };
        break;
    }
    case SportKind::nhl: {
        const auto s = valueOf(m_cells->read(nhlStandingsProvider));
        if (s && !s->isEmpty())
            table = nhlHubTable(follows.teams, texts, *s);
        noteOf = [s](const QString &name) { return nhlHubNote(s, name); };
        break;
    }
    case SportKind::tennis: {
        const QList<TennisRankingRow> rows = valueOf(m_cells->read(tennisRankingsProvider)).value_or(QList<TennisRankingRow>{});
        if (!rows.isEmpty())
            table = tennisHubTable(follows.teams, texts, rows);
        noteOf = [rows, &texts](const QString &name) { return tennisHubNote(texts, rows, name); };
        break;
    }
    // This provider is read as a plain list without an AsyncValue, so loading cannot be told from
    // having no cards; both give no table.
    case SportKind::ufc: {
        const QList<UfcEvent> cards = m_cells->read(ufcCardsProvider);
        if (!cards.isEmpty())
            table = ufcHubTable(cards, follows.teams, texts);
        noteOf = [cards](const QString &name) { return ufcHubNote(cards, name); };
        break;
    }
    default: break;
    }

    Shown shown;
    shown.now = now;
    QList<SportsMatch> past;
    if (!tennis) {
        past = valueOf(m_cells->read(leaguePastMatchesProvider(sport))).value_or(QList<SportsMatch>{});
        shown.replays = valueOf(m_cells->read(leagueReplaysProvider(sport))).value_or(QHash<QString, SportsReplay>{});
    }
    QHash<QString, QList<BroadcasterFeed>> replays;
    // Entries without a feed or an alternate are left out, so the programme gets only replays that
    // have something to play.
    for (auto it = shown.replays.cbegin(); it != shown.replays.cend(); ++it)
        if (!it->feeds.isEmpty() || !it->alternates.isEmpty())
            replays.insert(it.key(), it->feeds + it->alternates);
    // a game's evening runs past midnight: the day turns at 8 am (tennis at 2 am)
    shown.rollover = std::chrono::hours(tennis ? 2 : 8);
    // The same rollover goes into the programme and, through shown, to the page, so both split
    // days at the same hour. With 8 hours, a game at 01:30 still belongs to the evening before.
    shown.programme = sportsHubProgramme(matches, now, past, replays, shown.rollover, true);
    const QString code = leagueCompetitionCode(sport);
    shown.codeOf = [code](const SportsMatch &) { return code; };
    // The replays tab leads when it exists: replays, today, upcoming; otherwise only the last two
    // are offered.
    if (!shown.programme.value(SportsHubDay::replays).isEmpty())
        shown.dayTabs.append(SportsHubDay::replays);
    shown.dayTabs << SportsHubDay::today << SportsHubDay::upcoming;
    // There are no competition entries for a single league, hence the empty first argument. At
    // most four games become cards, each side with its own note.
    for (const SportsMatch &m : sportsHubFeatured({}, follows, matches, now).mid(0, kLeagueFeaturedCount))
        shown.featured.append({m, emblemUrl(m.fixture.competition), noteOf(m.fixture.home), noteOf(m.fixture.away)});
    // the league's mark beside its table
    if (table)
        table->emblemUrl = emblemUrl(table->competition.value_or(QString()));
    shown.table = table;

    // the empty state only while nothing is listed; a replay is something to list
    setEmpty(QString());
    const bool hasReplays = !shown.programme.value(SportsHubDay::replays).isEmpty();
    if (matches.isEmpty() && !hasReplays) {
        // Subscribes to the reason on the first empty rebuild only; repeated ones would otherwise
        // pile up listeners.
        if (!m_emptyFollowed) {
            m_emptyFollowed = true;
            follow(leagueEmptyReasonProvider(sport));
        }
        // Pending games win over the provider's answer, so "no game" is not claimed before the
        // games have loaded.
        const LeagueEmptyReason reason = m_pending ? LeagueEmptyReason::loading : m_cells->read(leagueEmptyReasonProvider(sport));
        const EmptyTexts t = emptyTexts(texts, sport);
        switch (reason) {
        case LeagueEmptyReason::loading: setEmpty(QStringLiteral("loading")); break;
        case LeagueEmptyReason::unavailable: setEmpty(QStringLiteral("unavailable"), t.unavailable, t.unavailableMessage); break;
        case LeagueEmptyReason::noGame: setEmpty(QStringLiteral("noGame"), t.noGame, t.noGameMessage); break;
        case LeagueEmptyReason::playlistGap: setEmpty(QStringLiteral("playlistGap"), t.noChannel, t.noChannelMessage); break;
        }
    }
    publish(std::move(shown));
}

void LeagueHubViewModel::retry()
{
    retryLeagueData(*m_cells, m_sport);
}

} // namespace tavoro
