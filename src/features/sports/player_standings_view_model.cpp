/*
 * Prepares the standings shown beside the player for one competition key. standingsChoiceOf maps
 * the key to a source and code; setCompetition swaps the subscriptions to that source, and each
 * change runs rebuild. rebuild fills three maps from the same choice: the general table, the
 * Formula 1 championships and the football column, the last two staying empty for other sources. A
 * key without standings, or standings that have not loaded, gives empty maps, and changed is
 * emitted in either case.
 */
#include "player_standings_view_model.h"

#include "app_localizations.h"
#include "core/sports/competition_keys.h"
#include "core/sports/cricket_hub.h"
#include "core/sports/formula1_hub.h"
#include "core/sports/league_hub.h"
#include "core/sports/match_day_labels.h"
#include "core/sports/sports_interests_notifier.h"
#include "core/sports/sports_standings_column.h"
#include "core/sports_data/formula1_cricket_cells.h"
#include "core/sports_data/league_cells.h"
#include "core/sports_data/sports_data_cells.h"
#include "framework/clock.h"
#include "l10n/language_controller.h"
#include "shared/router/player_locations.h"
#include "formula1_standings_map.h"
#include "sports_hub_view_model.h"

namespace tavoro {

namespace {

template<typename T>
std::optional<T> standingsValueOf(const fw::AsyncValue<T> &v)
{
    return v.hasValue() ? std::optional<T>(v.value()) : std::nullopt;
}

// Only bundled emblems are looked up; an empty string means there is none.
QString standingsEmblem(const QString &competition)
{
    if (const std::optional<QString> bundled = bundledCompetitionEmblem(competition))
        return QStringLiteral("qrc:/TavoroTV/Sports/") + *bundled;
    return {};
}

} // namespace

// The order decides the result: keys without standings are refused first, cricket leagues are
// resolved next, then the fixed names, and what remains is football. A new source must therefore
// be matched before the last return, or its key would be treated as a football code. Names are
// compared exactly after trimming, so " nba " gives the nba source with an empty code.
std::optional<StandingsChoice> standingsChoiceOf(const QString &competition)
{
    const QString c = competition.trimmed();
    if (!isStandingsCompetition(c))
        return std::nullopt;
    if (const std::optional<QString> league = cricketLeagueOfStandings(c))
        return StandingsChoice{StandingsSource::cricket, *league};
    static const QList<std::pair<QString, StandingsSource>> named = {
        {QStringLiteral("nba"), StandingsSource::nba},         {QStringLiteral("nfl"), StandingsSource::nfl},
        {QStringLiteral("nhl"), StandingsSource::nhl},         {QStringLiteral("tennis"), StandingsSource::tennis},
        {QStringLiteral("formula1"), StandingsSource::formula1},
    };
    for (const auto &[name, source] : named)
        if (c == name)
            return StandingsChoice{source, {}};
    // any other key is a football competition
    return StandingsChoice{StandingsSource::football, c};
}

PlayerStandingsViewModel::PlayerStandingsViewModel(QObject *parent) : QObject(parent) {}

PlayerStandingsViewModel::PlayerStandingsViewModel(fw::ProviderContainer &cells, QObject *parent)
    : PlayerStandingsViewModel(parent)
{
    takeContainer(cells);
}

// Only a pointer is kept, so the container must outlive this object. The language signal is
// connected because the maps hold finished texts, which have to be made again in the new language.
void PlayerStandingsViewModel::takeContainer(fw::ProviderContainer &cells)
{
    m_cells = &cells;
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, [this] { rebuild(); });
}

// The listeners capture this, so they are closed before the object goes away.
PlayerStandingsViewModel::~PlayerStandingsViewModel()
{
    for (fw::Subscription &s : m_subscriptions)
        s.close();
}

// The delivered value is ignored; rebuild reads all it needs from the container, so one callback
// fits providers of any type.
template<typename P>
void PlayerStandingsViewModel::follow(const P &provider)
{
    m_subscriptions.push_back(m_cells->listen(provider, [this](const auto &) { rebuild(); }));
}

// Setting the same key again does nothing, and the comparison is made before trimming. A key
// without a choice drops the old subscriptions and follows nothing, and the closing rebuild then
// empties the maps, so the last competition's table does not linger.
void PlayerStandingsViewModel::setCompetition(const QString &competition)
{
    if (competition == m_competition)
        return;
    m_competition = competition;
    // The old listeners go before new ones are added; otherwise updates of the former competition
    // would keep causing rebuilds.
    for (fw::Subscription &s : m_subscriptions)
        s.close();
    m_subscriptions.clear();
    if (const std::optional<StandingsChoice> choice = standingsChoiceOf(competition)) {
        follow(sportsInterestsProvider);
        // Each case must follow what build and footballColumn read for that source, or the card
        // would miss updates.
        switch (choice->source) {
        case StandingsSource::nba: follow(nbaStandingsProvider); break;
        case StandingsSource::nfl: follow(nflStandingsProvider); break;
        case StandingsSource::nhl: follow(nhlStandingsProvider); break;
        case StandingsSource::tennis: follow(tennisRankingsProvider); break;
        case StandingsSource::formula1: follow(formula1StandingsProvider); break;
        case StandingsSource::cricket: follow(cricketStandingsProvider(choice->code)); break;
        case StandingsSource::football:
            follow(sportsStandingsProvider(choice->code));
            // the clubs on air: the clock's minute and the football window's fixtures
            follow(sportsClockProvider);
            follow(sportsFixturesProvider);
            break;
        }
    }
    rebuild();
}

// Reads the provider that setCompetition followed for this source. Missing or empty standings
// leave the switch through break and reach the final nullopt, so the caller sees either a table
// with content or none.
std::optional<SportsHubTable> PlayerStandingsViewModel::build(const StandingsChoice &choice)
{
    const AppLocalizations &texts = LanguageController::instance()->catalogue();
    const QString locale = texts.localeName();
    // The follows are evaluated at the present time. The time comes from fw::Clock because
    // sportsClockProvider is followed for football only.
    const QSet<QString> followed = m_cells->read(sportsInterestsProvider).follows(fw::Clock::instance().now().toMSecsSinceEpoch()).teams;
    switch (choice.source) {
    case StandingsSource::nba:
        if (const auto s = standingsValueOf(m_cells->read(nbaStandingsProvider)); s && !s->isEmpty())
            return nbaHubTable(followed, texts, locale, *s);
        break;
    case StandingsSource::nfl:
        if (const auto s = standingsValueOf(m_cells->read(nflStandingsProvider)); s && !s->isEmpty())
            return nflHubTable(followed, texts, locale, *s);
        break;
    case StandingsSource::nhl:
        if (const auto s = standingsValueOf(m_cells->read(nhlStandingsProvider)); s && !s->isEmpty())
            return nhlHubTable(followed, texts, *s);
        break;
    case StandingsSource::tennis:
        if (const auto s = standingsValueOf(m_cells->read(tennisRankingsProvider)); s && !s->isEmpty())
            return tennisHubTable(followed, texts, *s);
        break;
    case StandingsSource::formula1:
        if (const auto s = standingsValueOf(m_cells->read(formula1StandingsProvider)); s && (!s->drivers.isEmpty() || !s->constructors.isEmpty()))
            return formula1HubTable(texts, *s);
        break;
    case StandingsSource::cricket:
        if (const auto s = standingsValueOf(m_cells->read(cricketStandingsProvider(choice.code))); s && !s->rows.isEmpty())
            return cricketHubTable(QString(), followed, texts, std::nullopt, *s);
        break;
    case StandingsSource::football:
        if (const auto s = standingsValueOf(m_cells->read(sportsStandingsProvider(choice.code))); s && !s->isEmpty()) {
            // the table is named after its first group, the competition's own name
            const QString name = s->groups.isEmpty() || s->groups.front().name.isEmpty() ? choice.code : s->groups.front().name;
            return footballHubTable(standingsEmblem(name), followed, texts, name, *s);
        }
        break;
    }
    return std::nullopt;
}

// Reads the same standings as build but keeps every group with its rows, adding which clubs are on
// air. Returns an empty map when there are no standings.
QVariantMap PlayerStandingsViewModel::footballColumn(const QString &code) const
{
    const auto standings = standingsValueOf(m_cells->read(sportsStandingsProvider(code)));
    if (!standings || standings->isEmpty())
        return {};
    const auto &clock = m_cells->read(sportsClockProvider);
    // Until the clock provider has a value, the system clock fills in, so the column need not wait
    // for it. Fixtures that have not loaded count as an empty list.
    const QDateTime now = clock.hasValue() ? clock.value() : localTimeAtItsOffset(fw::Clock::instance().now());
    const auto window = standingsValueOf(m_cells->read(sportsFixturesProvider));
    const QSet<QString> onAir = standingsClubsOnAir(window ? window->fixtures : QList<SportsFixture>{}, now);
    const AppLocalizations &texts = LanguageController::instance()->catalogue();
    QVariantList groups;
    for (const StandingsGroup &g : standings->groups) {
        QVariantList rows;
        // The key joins group, position and team, as positions can repeat between groups: first
        // place in groups A and B gives keys starting "A-1-" and "B-1-". The label falls back to
        // the full team name when there is no short one.
        for (const StandingsRow &r : g.rows)
            rows.append(QVariantMap{{"key", g.name + u'-' + QString::number(r.position) + u'-' + r.team},
                                    {"position", QString::number(r.position)},
                                    {"crest", r.crest},
                                    {"label", r.shortName.isEmpty() ? r.team : r.shortName},
                                    {"played", QString::number(r.played)},
                                    {"won", QString::number(r.won)},
                                    {"drawn", QString::number(r.drawn)},
                                    {"lost", QString::number(r.lost)},
                                    {"goalDifference", signedGoalDifference(int(r.goalDifference))},
                                    {"points", QString::number(r.points)},
                                    {"onAir", onAir.contains(standingsClubKey(r.team))}});
        groups.append(QVariantMap{{"title", g.name.isEmpty() ? QString() : texts.sportsStandingsGroup(g.name)},
                                  {"rows", rows}});
    }
    // A round below 1 means there is no matchday to name, so the subtitle stays empty.
    const qint64 round = standings->latestRound();
    return {{"subtitle", round >= 1 ? texts.sportsStandingsMatchday(round) : QString()}, {"groups", groups}};
}

// Assigns all three maps on each run, so nothing of an earlier competition survives a switch.
// changed comes last, when the maps agree with each other.
void PlayerStandingsViewModel::rebuild()
{
    const std::optional<StandingsChoice> choice = standingsChoiceOf(m_competition);
    const std::optional<SportsHubTable> table = choice ? build(*choice) : std::nullopt;
    QVariantMap map = table ? sportsHubTableMap(*table) : QVariantMap{};
    // Fills in a bundled emblem only where the table brought none; one that is already set is
    // kept.
    if (table && map.value("emblem").toString().isEmpty())
        map.insert("emblem", standingsEmblem(table->competition.value_or(QString())));
    m_table = map;
    m_formula1 = {};
    m_football = choice && choice->source == StandingsSource::football ? footballColumn(choice->code) : QVariantMap{};
    // table is set only if a championship has lines, so this map is not built from two empty
    // lists.
    if (table && choice && choice->source == StandingsSource::formula1)
        if (const auto s = standingsValueOf(m_cells->read(formula1StandingsProvider)))
            m_formula1 = formula1StandingsMap(LanguageController::instance()->catalogue(), *s);
    Q_EMIT changed();
}

} // namespace tavoro
