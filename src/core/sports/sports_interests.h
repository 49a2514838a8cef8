// What a viewer follows, learnt from what they watch: one record per match watched live for a
// minute, one per interest they stopped. Follows are what was watched in two different matches
// (a team: against two different opponents) in the last 180 days, weighted with a half-life of
// 45 days; a stop outweighs every older watch. Stored per profile and merged between devices:
//   {"w": [{"s": sport, "c": competition, "t": [teams], "f": fixture key, "a": ms}, ...],
//    "r": [{"l": "s"|"c"|"t", "k": key, "a": ms}, ...]}
#pragma once

#include "core/profiles/active_profile.h"
#include "framework/cells.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

enum class SportKind { football, formula1, nba, nhl, nfl, ufc, tennis, cricket };
QString sportWireName(SportKind sport);
// Exact, case included.
std::optional<SportKind> sportFromWire(const QString &text);
inline size_t qHash(SportKind s, size_t seed = 0) { return ::qHash(int(s), seed); }

enum class SportsInterestLevel { sport, competition, team };
QString interestLevelWireName(SportsInterestLevel level);
std::optional<SportsInterestLevel> interestLevelFromWire(const QString &text);

// Trimmed, lower-cased, runs of white space as one blank.
QString sportsInterestKey(const QString &text);

struct SportsWatch {
    SportKind sport{SportKind::football};
    QString competition; // as the backend spells it
    QStringList teams;   // home then away, the non-empty ones
    QString fixtureKey;  // "football:7"
    qint64 atMs{0};

    QJsonValue toJson() const;
    static std::optional<SportsWatch> fromJson(const QJsonValue &json);
    bool operator==(const SportsWatch &) const = default;
};

struct SportsInterestReset {
    SportsInterestLevel level{SportsInterestLevel::sport};
    QString key;
    qint64 atMs{0};

    QString id() const { return interestLevelWireName(level) + u':' + key; }
    QJsonValue toJson() const;
    static std::optional<SportsInterestReset> fromJson(const QJsonValue &json);
    bool operator==(const SportsInterestReset &) const = default;
};

struct SportsFollows {
    QSet<SportKind> sports;
    QSet<QString> competitions;
    QSet<QString> teams;
    QSet<QString> mutedCompetitions;
    QSet<SportKind> mutedSports;
    QSet<SportKind> sportsWithFollows;
    QHash<SportKind, double> sportWeights;
    QHash<QString, double> competitionWeights;
    QHash<QString, double> teamWeights;

    bool isEmpty() const { return sports.isEmpty() && competitions.isEmpty() && teams.isEmpty(); }
};

class SportsInterests {
public:
    static constexpr int kMaxWatches = 120;
    static constexpr qint64 kWatchWindowMs = 180LL * 24 * 3600 * 1000;

    // Never fails: unreadable text gives the empty value, unreadable entries are dropped.
    static SportsInterests decode(const QString &text);
    QString encode() const;
    SportsInterests record(const SportsWatch &watch) const;
    SportsInterests reset(SportsInterestLevel level, const QString &key, qint64 atMs) const;
    // This copy first, the other second (the backend's copy).
    SportsInterests mergedWith(const SportsInterests &other) const;
    SportsFollows follows(qint64 nowMs) const;

    const QList<SportsWatch> &watches() const { return m_watches; }
    const QList<SportsInterestReset> &resets() const { return m_resets; }
    bool isEmpty() const { return m_watches.isEmpty() && m_resets.isEmpty(); }
    bool operator==(const SportsInterests &) const = default;

private:
    QList<SportsWatch> m_watches; // newest first once written here
    QList<SportsInterestReset> m_resets;
};

// 0.5 ^ (days / 45), days at minute precision, never more than 1.
double sportsInterestFreshness(qint64 atMs, qint64 nowMs);

} // namespace tavoro
