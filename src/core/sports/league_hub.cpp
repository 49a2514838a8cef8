/*
 * Turns standings, rankings and fight cards that the caller already holds into table models for
 * the league screens, and into one-line notes for a single named side. The three conference
 * leagues share one template that walks the groups and rows, while each league supplies its
 * columns and a callable that writes the cells. Tennis and UFC build their tables directly. The
 * note functions search the same data by name and return nothing when there is no match. No state
 * is kept between calls, so they can run in any order.
 */
#include "league_hub.h"

#include "app_localizations.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace tavoro {

namespace {

bool followedName(const QSet<QString> &followed, const QString &name)
{
    return sportsHubFollowed(followed, name);
}

// A seed of 0 or below leaves the cell empty instead of printing a number.
QString seedText(qint64 seed)
{
    return seed >= 1 ? QString::number(seed) : QString();
}

QString conferenceTitle(const AppLocalizations &messages, ConferenceKey key)
{
    switch (key) {
    case ConferenceKey::east: return messages.nbaEastConference();
    case ConferenceKey::west: return messages.nbaWestConference();
    case ConferenceKey::afc: return QStringLiteral("AFC");
    case ConferenceKey::nfc: return QStringLiteral("NFC");
    }
    // Reached only by a value outside the four cases. With no default in the switch, a compiler
    // can warn when a new key is added without a title.
    return {};
}

// Row must offer seed, crest, label and team. Values turns a row into its cell texts, which have
// to come in the same order as columns, because nothing here ties a cell to its column but its
// position. The competition is left for the caller to set.
template<typename Row, typename Values>
SportsHubTable conferenceTable(const ConferenceStandings<Row> &standings, const QSet<QString> &followed,
                               const AppLocalizations &messages, const QList<SportsHubColumn> &columns, Values values)
{
    SportsHubTable table;
    table.title = messages.sportsStandings();
    qint64 count = 0;
    for (const auto &conference : standings.conferences) {
        SportsHubTableGroup group{conferenceTitle(messages, conference.key), columns, {}};
        for (const Row &r : conference.rows) {
            // The label is only for display and falls back to the team name when empty; the
            // followed test always uses the team name, so a shortened label cannot change it.
            group.rows.append({seedText(r.seed), r.crest, r.label.isEmpty() ? r.team : r.label, values(r), followedName(followed, r.team),
                               std::nullopt});
            ++count;
        }
        table.groups.append(std::move(group));
    }
    // The count runs across the conferences, not per group: two conferences of 15 rows give 30.
    table.footerLabel = messages.sportsHubFullStandings(count);
    return table;
}

// Searches the conferences in their order and returns a copy of the first row whose team matches,
// so the result doesn't depend on the standings staying alive. Labels are not compared.
template<typename Row>
std::optional<Row> conferenceRow(const ConferenceStandings<Row> &standings, const QString &name)
{
    for (const auto &conference : standings.conferences)
        for (const Row &r : conference.rows)
            if (sportsHubSameTeam(r.team, name))
                return r;
    return std::nullopt;
}

QString cardTitle(const UfcEvent &event)
{
    return event.eventName.isEmpty() ? event.fixture.competition.trimmed() : event.eventName;
}

QString fighterLabel(const UfcFighter &f)
{
    return f.label.isEmpty() ? f.name : f.label;
}

} // namespace

QString leagueGamesBehind(double gamesBehind)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also gives the
    // dash.
    if (!(gamesBehind > 0))
        return QStringLiteral("-");
    if (gamesBehind == std::floor(gamesBehind))
        return QString::number(qint64(gamesBehind));
    // QString::number ignores the locale, so the decimal separator is a point in every language,
    // unlike in leaguePercent.
    return QString::number(gamesBehind, 'f', 1);
}

QString leaguePercent(double fraction, const QString &localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(localeName.toUtf8().constData());
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createPercentInstance(locale, status));
    // Without a formatter the percentage is built by hand: 0.654 becomes 65.4, rounds to 65 and
    // gives "65%".
    if (U_FAILURE(status) || !format)
        return QString::number(qRound(fraction * 100)) + u'%';
    icu::UnicodeString out;
    format->format(fraction, out);
    // The length is passed because ICU's buffer need not end in a null character. The QString
    // copies the text, so it outlives out.
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

bool ufcIsFighter(const UfcFighter &fighter, const QString &name)
{
    if (sportsHubSameTeam(fighter.name, name))
        return true;
    // An empty label is never compared, so a fighter without one can match by full name only.
    return !fighter.label.isEmpty() && sportsHubSameTeam(fighter.label, name);
}

SportsHubTable nbaHubTable(const QSet<QString> &followedTeams, const AppLocalizations &messages, const QString &localeName,
                           const NbaStandings &standings)
{
    const QList<SportsHubColumn> columns = {
        {messages.nbaWins(), 22, 28, 34, false},
        {messages.nbaLosses(), 22, 28, 34, false},
        {QStringLiteral("%"), 36, 44, 54, true},
        {messages.nbaGamesBehind(), 30, 44, 54, false},
    };
    // The lambda borrows localeName by reference, which is fine because conferenceTable calls it
    // before returning. A row with 52 wins, 30 losses, 0.634 and 2.5 games behind gives, in
    // English, "52", "30", "63%" and "2.5".
    SportsHubTable table = conferenceTable(standings, followedTeams, messages, columns, [&](const NbaStandingsRow &r) {
        return QStringList{QString::number(r.wins), QString::number(r.losses), leaguePercent(r.winPct, localeName),
                           leagueGamesBehind(r.gamesBehind)};
    });
    table.competition = QStringLiteral("NBA");
    return table;
}

SportsHubTable nflHubTable(const QSet<QString> &followedTeams, const AppLocalizations &messages, const QString &localeName,
                           const NflStandings &standings)
{
    const QList<SportsHubColumn> columns = {
        {messages.nbaWins(), 22, 28, 34, false},
        {messages.nbaLosses(), 22, 28, 34, false},
        {messages.nflTies(), 0, 26, 32, false},
        {QStringLiteral("%"), 36, 44, 54, true},
    };
    // Ties are written even at 0, so that each row has four cells for the four columns; nflHubNote
    // leaves them out instead.
    SportsHubTable table = conferenceTable(standings, followedTeams, messages, columns, [&](const NflStandingsRow &r) {
        return QStringList{QString::number(r.wins), QString::number(r.losses), QString::number(r.ties),
                           leaguePercent(r.winPct, localeName)};
    });
    table.competition = QStringLiteral("NFL");
    table.subtitle = QStringLiteral("NFL");
    return table;
}

SportsHubTable nhlHubTable(const QSet<QString> &followedTeams, const AppLocalizations &messages, const NhlStandings &standings)
{
    const QList<SportsHubColumn> columns = {
        {messages.sportsStandingsPlayed(), 22, 26, 32, false}, {messages.nbaWins(), 22, 26, 32, false},
        {messages.nbaLosses(), 0, 26, 32, false},              {messages.nhlOvertimeLosses(), 0, 28, 34, false},
        {messages.sportsStandingsPoints(), 28, 32, 40, true},
    };
    SportsHubTable table = conferenceTable(standings, followedTeams, messages, columns, [](const NhlStandingsRow &r) {
        return QStringList{QString::number(r.gamesPlayed), QString::number(r.wins), QString::number(r.losses),
                           QString::number(r.otLosses), QString::number(r.points)};
    });
    table.competition = QStringLiteral("NHL");
    table.subtitle = QStringLiteral("NHL");
    return table;
}

SportsHubTable tennisHubTable(const QSet<QString> &followedTeams, const AppLocalizations &messages,
                              const QList<TennisRankingRow> &rankings)
{
    SportsHubTable table;
    table.title = messages.sportsStandings();
    table.competition = QStringLiteral("ATP");
    table.subtitle = QStringLiteral("ATP");
    // The ranking has no conferences, so its rows go into one group without a title.
    SportsHubTableGroup group{QString(), {{messages.sportsStandingsPoints(), 46, 56, 66, true}}, {}};
    for (const TennisRankingRow &r : rankings)
        group.rows.append({QString::number(r.rank), r.flag, r.player, {QString::number(r.points)}, followedName(followedTeams, r.player),
                           std::nullopt});
    table.groups.append(std::move(group));
    table.footerLabel = messages.sportsHubFullTable();
    return table;
}

SportsHubTable ufcHubTable(const QList<UfcEvent> &cards, const QSet<QString> &followedTeams, const AppLocalizations &messages)
{
    SportsHubTable table;
    table.title = messages.ufcFightCard();
    table.competition = QStringLiteral("UFC");
    // With several cards no single title fits the whole table, so each one appears only above its
    // own group.
    if (cards.size() == 1)
        table.subtitle = cardTitle(cards.front());
    const QList<SportsHubColumn> columns = {{QString(), 0, 0, 150, false}};
    for (const UfcEvent &event : cards) {
        SportsHubTableGroup group{cardTitle(event), columns, {}};
        for (const UfcFight &fight : event.fights) {
            bool followed = false;
            // Following either fighter marks the fight. Once followed is true, the remaining names
            // skip the comparison.
            for (const QString &f : followedTeams)
                followed = followed || ufcIsFighter(fight.red, f) || ufcIsFighter(fight.blue, f);
            // The red corner fills the row's own fields and the blue corner its optional second
            // side, which the other tables leave empty. The weight class is the only cell,
            // matching the single untitled column.
            group.rows.append({QString(), fight.red.flag, fighterLabel(fight.red), {fight.weightClass}, followed,
                               SportsHubTableSide{fighterLabel(fight.blue), fight.blue.flag}});
        }
        table.groups.append(std::move(group));
    }
    table.footerLabel = messages.sportsHubFullCard();
    table.fullCard = true;
    return table;
}

std::optional<QString> nbaHubNote(const std::optional<NbaStandings> &standings, const QString &name)
{
    // Missing standings and an unlisted team give the same empty result, so a caller can't tell
    // them apart.
    if (!standings)
        return std::nullopt;
    const auto row = conferenceRow(*standings, name);
    if (!row)
        return std::nullopt;
    return QStringLiteral("%1-%2").arg(row->wins).arg(row->losses);
}

std::optional<QString> nflHubNote(const std::optional<NflStandings> &standings, const QString &name)
{
    if (!standings)
        return std::nullopt;
    const auto row = conferenceRow(*standings, name);
    if (!row)
        return std::nullopt;
    if (row->ties <= 0)
        return QStringLiteral("%1-%2").arg(row->wins).arg(row->losses);
    return QStringLiteral("%1-%2-%3").arg(row->wins).arg(row->losses).arg(row->ties);
}

std::optional<QString> nhlHubNote(const std::optional<NhlStandings> &standings, const QString &name)
{
    if (!standings)
        return std::nullopt;
    const auto row = conferenceRow(*standings, name);
    if (!row)
        return std::nullopt;
    // The third number stays even at 0, as in "40-30-0", whereas the NFL note drops its ties.
    return QStringLiteral("%1-%2-%3").arg(row->wins).arg(row->losses).arg(row->otLosses);
}

std::optional<QString> tennisHubNote(const AppLocalizations &messages, const QList<TennisRankingRow> &rankings, const QString &name)
{
    for (const TennisRankingRow &r : rankings) {
        // A label equal to the player's name is skipped, since the comparison below already covers
        // it.
        const bool shortMatches = !r.label.isEmpty() && r.label != r.player && sportsHubSameTeam(r.label, name);
        if (sportsHubSameTeam(r.player, name) || shortMatches)
            return messages.sportsHubRankPoints(r.rank, r.points);
    }
    return std::nullopt;
}

std::optional<QString> ufcHubNote(const QList<UfcEvent> &cards, const QString &name)
{
    for (const UfcEvent &event : cards)
        for (const UfcFight &fight : event.fights)
            for (const UfcFighter *f : {&fight.red, &fight.blue})
                if (!f->record.isEmpty() && ufcIsFighter(*f, name))
                    return f->record;
    return std::nullopt;
}

} // namespace tavoro
