/*
 * Turns cricket standings into table rows and short texts, and picks the reason an empty screen
 * gives. No state is kept between calls. The table formats its run rates through
 * cricketNetRunRate, and both the table and the note compare team names with sportsHubSameTeam.
 */
#include "cricket_hub.h"

#include "app_localizations.h"

namespace tavoro {

QString cricketNetRunRate(double rate)
{
    // The sign is decided on the rounded text, not on the number: -0.0004 formats as "-0.000" and
    // loses its minus, and 0.0004 formats as "0.000" and gets no plus.
    const QString text = QString::number(rate, 'f', 3);
    if (text == QLatin1String("-0.000"))
        return QStringLiteral("0.000");
    return rate > 0 && text != QLatin1String("0.000") ? u'+' + text : text;
}

SportsHubTable cricketHubTable(const QString &emblem, const QSet<QString> &followedTeams, const AppLocalizations &messages,
                               const std::optional<QString> &competitionLabel, const CricketStandings &standings)
{
    // The cells appended for each row below follow this column order, so a column added or moved
    // here needs the same change there.
    const QList<SportsHubColumn> columns = {
        {messages.cricketColPlayed(), 22, 24, 30, false},   {messages.cricketColWon(), 0, 24, 30, false},
        {messages.cricketColLost(), 0, 24, 30, false},      {messages.cricketColNoResult(), 0, 0, 34, false},
        {messages.cricketColNrr(), 44, 48, 58, false},      {messages.cricketColPoints(), 28, 30, 38, true},
    };
    SportsHubTableGroup group{QString(), columns, {}};
    for (const CricketStandingsRow &r : standings.rows) {
        bool followed = false;
        for (const QString &team : followedTeams)
            followed = followed || sportsHubSameTeam(team, r.team);
        group.rows.append({QString::number(r.position), r.crest, r.label(),
                           {QString::number(r.played), QString::number(r.won), QString::number(r.lost), QString::number(r.noResult),
                            cricketNetRunRate(r.netRunRate), QString::number(r.points)},
                           followed, std::nullopt});
    }
    SportsHubTable table;
    table.title = messages.sportsStandings();
    table.subtitle = competitionLabel;
    table.competition = competitionLabel;
    table.emblemUrl = emblem;
    table.groups = {group};
    table.footerLabel = messages.sportsHubFullTable();
    return table;
}

std::optional<QString> cricketHubNote(const AppLocalizations &messages, const std::optional<CricketStandings> &standings,
                                      const QString &team)
{
    if (!standings)
        return std::nullopt;
    for (const CricketStandingsRow &r : standings->rows)
        if (sportsHubSameTeam(r.team, team))
            return messages.sportsHubRankPoints(r.position, r.points);
    return std::nullopt;
}

CricketEmptyReason cricketEmptyReason(std::optional<bool> answered, bool hasFixtures, bool matchesKnown)
{
    // Unknown input is tested first: a failed reply (answered holding false) still reads as
    // loading until the matches are known. This test also makes the dereference of answered below
    // valid.
    if (!answered || !matchesKnown)
        return CricketEmptyReason::loading;
    if (!*answered)
        return CricketEmptyReason::unavailable;
    return hasFixtures ? CricketEmptyReason::playlistGap : CricketEmptyReason::noMatch;
}

} // namespace tavoro
