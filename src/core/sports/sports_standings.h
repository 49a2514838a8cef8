// The backend's league tables, tennis ranking, UFC cards and Formula 1 weekend and standings,
// read as leniently as the fixtures: rows without what identifies them are dropped, array keys
// that hold something else fail the read (SportsPayloadTypeError).
#pragma once

#include "sports_payloads.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tavoro {

// ---- football

struct StandingsRow {
    // 0 means not set; rows from parseSportsStandings have at least 1.
    int position{0};
    QString team;
    QString shortName;
    QString crest;
    qint64 played{0}, won{0}, drawn{0}, lost{0}, goalDifference{0}, points{0};
    bool operator==(const StandingsRow &) const = default;
};

struct StandingsGroup {
    // May be blank; the group is kept for its rows.
    QString name;
    QList<StandingsRow> rows; // by position
    bool operator==(const StandingsGroup &) const = default;
};

struct SportsStandings {
    // Round number sent with the table; latestRound falls back to it when no row has a game
    // played.
    qint64 matchday{0};
    QList<StandingsGroup> groups;

    // Worked out from the rows on each call, so it follows changes to groups.
    qint64 latestRound() const;
    bool isEmpty() const;
    bool operator==(const SportsStandings &) const = default;
};

SportsStandings parseSportsStandings(const QJsonObject &payload);

// ---- cricket

struct CricketStandingsRow {
    // At least 1 in parsed rows, as in football.
    int position{0};
    QString team;
    QString shortName;
    QString crest;
    qint64 played{0}, won{0}, lost{0}, noResult{0}, points{0};
    double netRunRate{0.0};
    bool qualified{false};

    // Computed on call, whereas the conference, tennis and UFC types store a label filled in while
    // parsing.
    QString label() const { return shortName.isEmpty() ? team : shortName; }
    bool operator==(const CricketStandingsRow &) const = default;
};

struct CricketStandings {
    qint64 season{0};
    QList<CricketStandingsRow> rows; // by position

    static CricketStandings fromJson(const QJsonObject &payload);
};

// ---- NBA, NFL, NHL: conferences in key order, rows in payload order

enum class ConferenceKey { east, west, afc, nfc };

// The three conference row types share seed, team, label and crest because conferenceStandings
// sets these by name; renaming one here breaks that template.
struct NbaStandingsRow {
    qint64 seed{0};
    QString team, label, crest;
    qint64 wins{0}, losses{0};
    double winPct{0}, gamesBehind{0};
};
struct NflStandingsRow {
    qint64 seed{0};
    QString team, label, crest;
    qint64 wins{0}, losses{0}, ties{0};
    double winPct{0};
};
struct NhlStandingsRow {
    qint64 seed{0};
    QString team, label, crest;
    qint64 gamesPlayed{0}, wins{0}, losses{0}, otLosses{0}, points{0};
};

// The default key is a placeholder that parsing overwrites, so a hand-built conference should set
// its own.
template<typename Row>
struct Conference {
    ConferenceKey key{ConferenceKey::east};
    QList<Row> rows;
};

template<typename Row>
struct ConferenceStandings {
    QList<Conference<Row>> conferences;
    // Conferences without rows count as empty: a payload with east and west but no usable team in
    // either gives true, although conferences holds two entries.
    bool isEmpty() const
    {
        for (const auto &c : conferences)
            if (!c.rows.isEmpty())
                return false;
        return true;
    }
};

// Derives from the shared base so that conferenceStandings can fill conferences and still return
// the league's own type.
struct NbaStandings : ConferenceStandings<NbaStandingsRow> {
    static NbaStandings fromJson(const QJsonObject &payload);
};
struct NflStandings : ConferenceStandings<NflStandingsRow> {
    static NflStandings fromJson(const QJsonObject &payload);
};
struct NhlStandings : ConferenceStandings<NhlStandingsRow> {
    static NhlStandings fromJson(const QJsonObject &payload);
};

// ---- tennis

struct TennisRankingRow {
    // Above 0 in parsed rows, which are sorted by it; equal ranks keep payload order.
    qint64 rank{0};
    QString player, label, flag;
    qint64 points{0};
};

QList<TennisRankingRow> parseTennisRankings(const QJsonObject &payload);

// ---- UFC

struct UfcFighter {
    QString name, label, flag, record;
};
struct UfcFight {
    QString weightClass;
    UfcFighter red, blue;
};
// The event as a fixture plus its card. The fights list can be empty, so check it before taking
// the first one.
struct UfcEvent {
    SportsFixture fixture;
    QString eventName;
    QList<UfcFight> fights;
};

QList<UfcEvent> parseUfcPayload(const QJsonObject &payload);

// ---- Formula 1

enum class Formula1SessionKind { practice1, practice2, practice3, sprintQualifying, sprint, qualifying, race };
// Empty for a text that is not in the table of known kinds.
std::optional<Formula1SessionKind> formula1SessionKindFromWire(const QString &wire);

struct Formula1Session {
    QString id;
    // Parsed sessions have this replaced by the kind sent; race is just the default.
    Formula1SessionKind kind{Formula1SessionKind::race};
    QDateTime startsAt; // UTC
    QDateTime endsAt;   // UTC; 2 h after the start when not sent
    QList<SportsBroadcaster> broadcasters;
};

struct Formula1GrandPrix {
    qint64 round{0};
    QString name, circuit, locality;
    QList<Formula1Session> sessions; // by start
};

// Check both optionals before use: a missing, nameless or malformed grand prix leaves its member
// empty without failing the read.
struct Formula1Weekend {
    // The payload's country, or the one asked for when it sends none.
    QString country;
    bool covered{false};
    QString competitionName;
    std::optional<Formula1GrandPrix> grandPrix;
    std::optional<Formula1GrandPrix> previousGrandPrix;

    static Formula1Weekend fromJson(const QJsonObject &payload, const QString &askedCountry);
};

// Built by position in Formula1Standings::fromJson, so keep the member order in step with it.
struct Formula1DriverStanding {
    int position{0};
    QString code, givenName, familyName, team;
    double points{0};
    qint64 wins{0};
};
// Member order matters here too, for the same reason.
struct Formula1ConstructorStanding {
    int position{0};
    QString team;
    double points{0};
    qint64 wins{0};
};
struct Formula1Standings {
    qint64 round{0};
    QList<Formula1DriverStanding> drivers;
    QList<Formula1ConstructorStanding> constructors;

    static Formula1Standings fromJson(const QJsonObject &payload);
};

} // namespace tavoro
