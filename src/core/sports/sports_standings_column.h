// The player's football standings column: which clubs are on air, the club key that matches a
// table's name to a fixture's side, and how a goal difference reads.
#pragma once

#include "sports_payloads.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace tavoro {

// A name in comparison form without its leading and trailing legal-form words ("fc barcelona"
// is "barcelona"), repeated until nothing more comes off.
QString stripClubLegalTokens(const QString &comparisonText);
// "Real Madrid CF" and "Real Madrid" get the same key.
QString standingsClubKey(const QString &name);
// The club keys of both sides of every fixture on air at now, whatever its competition.
QSet<QString> standingsClubsOnAir(const QList<SportsFixture> &fixtures, const QDateTime &now);
// "+5", "0", "-2".
QString signedGoalDifference(int difference);

} // namespace tavoro
