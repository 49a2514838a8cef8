/*
 * Converts both Formula 1 championships into nested QVariantMaps for QML, formatting numbers as
 * text on the way. Driver and constructor lines carry the same set of keys, with empty strings
 * where a key does not apply, so one kind of line can draw both.
 */
#include "formula1_standings_map.h"

#include "app_localizations.h"
#include "core/sports/formula1_hub.h"
#include "core/sports/formula1_team_identity.h"

#include <QColor>

namespace tavoro {

namespace {

// fromRgba takes the alpha from the value's top byte, so an identity colour needs that byte set:
// 0x00FF0000 would be a fully transparent red.
QColor colourOf(const QString &team)
{
    const auto identity = formula1TeamIdentity(team);
    return identity ? QColor::fromRgba(identity->colour) : QColor(Qt::transparent);
}

QVariantMap group(const AppLocalizations &messages, const QString &title, QVariantList lines)
{
    return {{"title", title}, {"wins", messages.formula1Wins()}, {"points", messages.sportsStandingsPoints()}, {"lines", lines}};
}

} // namespace

QVariantMap formula1StandingsMap(const AppLocalizations &messages, const Formula1Standings &standings)
{
    QVariantList drivers;
    // The lower bound on top matters: position 0 is not marked, while 1, 2 and 3 are. Keys come
    // from the position, so position 2 gives driver-2 here and team-2 below, and two drivers
    // sharing a position would share a key.
    for (const Formula1DriverStanding &d : standings.drivers)
        drivers.append(QVariantMap{{"key", QStringLiteral("driver-%1").arg(d.position)},
                                   {"position", QString::number(d.position)},
                                   {"top", d.position >= 1 && d.position <= 3},
                                   {"given", d.givenName.trimmed()},
                                   {"family", d.familyName.trimmed().toUpper()},
                                   {"name", QString()},
                                   {"team", d.team},
                                   {"wins", QString::number(d.wins)},
                                   {"points", formula1Points(d.points)},
                                   {"colour", colourOf(d.team)}});
    QVariantList constructors;
    // The team name fills both name and team: the first is the line's text, the second matches the
    // key that driver lines use.
    for (const Formula1ConstructorStanding &c : standings.constructors)
        constructors.append(QVariantMap{{"key", QStringLiteral("team-%1").arg(c.position)},
                                        {"position", QString::number(c.position)},
                                        {"top", c.position >= 1 && c.position <= 3},
                                        {"given", QString()},
                                        {"family", QString()},
                                        {"name", c.team},
                                        {"team", c.team},
                                        {"wins", QString::number(c.wins)},
                                        {"points", formula1Points(c.points)},
                                        {"colour", colourOf(c.team)}});
    return {{"title", messages.sportsStandings()},
            {"subtitle", standings.round >= 1 ? messages.formula1Round(standings.round) : QString()},
            {"drivers", group(messages, messages.formula1Drivers(), drivers)},
            {"constructors", group(messages, messages.formula1Constructors(), constructors)}};
}

} // namespace tavoro
