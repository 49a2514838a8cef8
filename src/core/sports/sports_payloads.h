// The records of the backend's sports answers (fixtures, their broadcasters, competitions) and
// the readers of a fixtures answer. Lenient: defaults for bad values, only a fixture without a
// kickoff is refused. Immutable values shared freely between cells, views and workers.
#pragma once

#include "sports_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

struct SportsBroadcaster {
    QString brand;
    // A lower-case market code; none when missing or blank.
    std::optional<QString> scope;
    bool perMatch{false};

    static SportsBroadcaster fromJson(const QJsonObject &json);
    bool operator==(const SportsBroadcaster &) const = default;
};

struct SportsFixture {
    // A fixture without an end time lasts this long.
    static constexpr qint64 kDefaultLengthSecs = 8100;

    QString id;
    QString competition;
    QString home;
    QString away;
    QString homeCrest;
    QString awayCrest;
    QDateTime kickoff; // UTC
    std::optional<QDateTime> endsAt; // UTC
    QList<SportsBroadcaster> broadcasters;
    QString homeShort;
    QString awayShort;
    // Cricket: "T20 · The Ashes"
    QString detail;
    QString eventName;
    // UFC card: red before blue, fight by fight.
    QStringList fighters;

    // SportsFormatError without a parsable kickoff; SportsPayloadTypeError when "broadcasters"
    // is not a list.
    static SportsFixture fromJson(const QJsonObject &json);
    QDateTime end() const { return endsAt ? *endsAt : kickoff.addSecs(kDefaultLengthSecs); }
    bool isLiveAt(const QDateTime &t) const;
    bool isUpcomingAt(const QDateTime &t) const;
    bool operator==(const SportsFixture &) const = default;
};

struct SportsCompetition {
    QString code; // upper case
    QString name;
    QString emblem; // https only
    bool operator==(const SportsCompetition &) const = default;
};

// A "/sports/fixtures" answer as the cells read it.
struct SportsFixturesAnswer {
    QList<SportsCompetition> competitions;
    QString country;
    std::optional<bool> covered;
    QList<SportsFixture> fixtures;
};

// "fixtures": objects in payload order, fixtures without a kickoff skipped.
QList<SportsFixture> parseSportsFixturesPayload(const QJsonObject &payload);
QList<SportsCompetition> parseSportsCompetitions(const QJsonObject &payload);
// Two lower-case letters, or empty.
QString parseSportsCountry(const QJsonObject &payload);
std::optional<bool> parseSportsCoverage(const QJsonObject &payload);
// The whole answer; its country falls back to the one asked for.
SportsFixturesAnswer parseSportsFixturesAnswer(const QJsonObject &payload, const QString &askedCountry);

} // namespace tavoro
