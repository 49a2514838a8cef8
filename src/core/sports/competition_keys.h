// One stable key per known competition ("ucl", "domestic-fr", "ipl", ...) from any of its
// spellings, the display order of competitions (Champions League, the viewer's own league, then
// a fixed order), the emblems and glow colours shipped for them, and the competition filter
// entries of a fixture window. Pure functions.
#pragma once

#include "sports_match.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

struct SportsCompetitionEntry {
    QString name;
    QString code;
    QString emblem;
    bool live{false};
    bool operator==(const SportsCompetitionEntry &) const = default;
};

std::optional<QString> competitionKeyOf(const QString &name);
// Builds the table of the competitions' spellings (each normalised) on this thread, once per
// process: what the first hub build of a process otherwise builds on the UI thread.
void warmUpCompetitionKeys();
QStringList sortedCompetitions(const QStringList &names, const std::optional<QString> &marketCountry);
// "assets/icons/competitions/....svg", or none.
std::optional<QString> bundledCompetitionEmblem(const QString &name);
// 32-bit ARGB, or none.
std::optional<quint32> bundledCompetitionGlowColor(const QString &name);
// The emblem spells the competition's name: no separate title beside it.
bool bundledEmblemSpellsName(const QString &name);
bool isChampionsLeague(const QString &name);

QList<SportsCompetitionEntry> sportsCompetitionEntries(const std::optional<QString> &marketCountry, const QList<SportsMatch> &matches,
                                                       const QDateTime &now, const QList<SportsCompetition> &competitions);

} // namespace tavoro
