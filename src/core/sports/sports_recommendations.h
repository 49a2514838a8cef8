// The matches the live screen's "For you" rail recommends: those of followed teams, competitions
// and sports first, then discovery picks from the viewer's market and language, at most ten,
// ranked by interest weight and by how soon they start. Pure.
#pragma once

#include "sports_interests.h"
#include "sports_match.h"
#include "sports_standings.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

enum class SportsRecommendationReason { team, competition, sport, discovery };

struct SportsCandidate {
    SportKind sport{SportKind::football};
    SportsMatch match;
    QString competitionCode;
    std::optional<Formula1SessionKind> sessionKind;
    QString headline;
};

struct SportsRecommendation {
    SportsCandidate candidate;
    SportsRecommendationReason reason{SportsRecommendationReason::discovery};
    QStringList teams;
    bool offersCompetitionStop{false};
};

struct SportsDiscoveryProfile {
    QSet<QString> homeCompetitions; // "domestic-" and a country code
    QSet<SportKind> sports;

    static SportsDiscoveryProfile forViewer(const std::optional<QString> &language, const QString &market);
};

inline constexpr int kMaxSportsRecommendations = 10;

std::optional<double> sportsDiscoveryPriority(const SportsCandidate &candidate, const SportsDiscoveryProfile &profile,
                                              const SportsFollows &follows);
QList<SportsRecommendation> recommendSports(const QList<SportsCandidate> &candidates, const SportsDiscoveryProfile &profile,
                                            const SportsInterests &interests, const QDateTime &now);

} // namespace tavoro
