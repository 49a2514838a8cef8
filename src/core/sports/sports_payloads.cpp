/*
 * Turns the JSON of a fixtures answer into plain value records, from the top down.
 * parseSportsFixturesAnswer hands the same payload to one reader per part, and the fixture list
 * goes entry by entry through SportsFixture::fromJson, which leaves broadcasters, the cricket line
 * and the fight card to local helpers. A fixture without a kickoff travels up as an exception and
 * is caught per entry, so the rest of the list survives it. The readers share no state.
 */
#include "sports_payloads.h"

namespace tavoro {

namespace {

// Entries that are not objects or have a blank brand are dropped; the rest keep payload order,
// duplicates included.
QList<SportsBroadcaster> fixtureBroadcasters(const QJsonObject &json)
{
    QList<SportsBroadcaster> out;
    for (const QJsonValue &e : sportsjson::arrayAt(json, QStringLiteral("broadcasters"))) {
        if (!e.isObject())
            continue;
        SportsBroadcaster b = SportsBroadcaster::fromJson(e.toObject());
        if (!b.brand.isEmpty())
            out.append(std::move(b));
    }
    return out;
}

// The series decides whether there is a detail at all: without one the result is empty even when
// the format is known. No sport is checked here, so any fixture with a "series" gets this line.
QString cricketDetail(const QJsonObject &json)
{
    const QString series = sportsjson::trimmed(json.value(QStringLiteral("series")));
    if (series.isEmpty())
        return {};
    const QString format = sportsjson::trimmed(json.value(QStringLiteral("format"))).toLower();
    // An unlisted format leaves the label empty and the series stands alone: "odi" with "Asia Cup"
    // gives "ODI · Asia Cup", "t10" gives just "Asia Cup".
    QString label;
    if (format == QLatin1String("t20"))
        label = QStringLiteral("T20");
    else if (format == QLatin1String("odi"))
        label = QStringLiteral("ODI");
    else if (format == QLatin1String("test"))
        label = QStringLiteral("Test");
    return label.isEmpty() ? series : label + QStringLiteral(" \u00B7 ") + series;
}

// A missing corner is skipped on its own, so the list is not made of pairs: a fight with only red
// A, then C against D, gives A, C, D. Never derive the opponent from an index.
QStringList cardFighters(const QJsonObject &json)
{
    QStringList out;
    const QJsonValue fights = json.value(QStringLiteral("fights"));
    if (!fights.isArray())
        return out;
    for (const QJsonValue &fight : fights.toArray()) {
        if (!fight.isObject())
            continue;
        for (const char *side : {"red", "blue"}) {
            const QJsonValue corner = fight.toObject().value(QLatin1String(side));
            if (!corner.isObject())
                continue;
            const QJsonObject c = corner.toObject();
            const QJsonValue shortName = c.value(QStringLiteral("short"));
            // a present but empty "short" does not fall back to the name
            const QJsonValue nameValue = shortName.isUndefined() || shortName.isNull() ? c.value(QStringLiteral("name")) : shortName;
            const QString name = sportsjson::trimmed(nameValue);
            if (!name.isEmpty())
                out.append(name);
        }
    }
    return out;
}

} // namespace

SportsBroadcaster SportsBroadcaster::fromJson(const QJsonObject &json)
{
    SportsBroadcaster b;
    b.brand = sportsjson::trimmed(json.value(QStringLiteral("brand")));
    const QString scope = sportsjson::trimmed(json.value(QStringLiteral("scope"))).toLower();
    if (!scope.isEmpty())
        b.scope = scope;
    // Only a JSON true counts; 1, "true" or a missing key leave it false.
    b.perMatch = json.value(QStringLiteral("per_match")) == QJsonValue(true);
    return b;
}

// The kickoff is read first because it is the one field without a usable default; the throw comes
// before any other field is looked at.
SportsFixture SportsFixture::fromJson(const QJsonObject &json)
{
    const auto kickoff = sportsjson::dateTime(json.value(QStringLiteral("kickoff")));
    if (!kickoff)
        throw SportsFormatError("fixture without a parsable kickoff");
    SportsFixture f;
    f.kickoff = *kickoff;
    // Left unset when it can't be read; end() then adds 8100 seconds, so a 19:00 kickoff ends at
    // 21:15.
    f.endsAt = sportsjson::dateTime(json.value(QStringLiteral("ends_at")));
    f.id = sportsjson::textForm(json.value(QStringLiteral("id"))).value_or(QString());
    f.competition = sportsjson::trimmed(json.value(QStringLiteral("competition")));
    f.home = sportsjson::trimmed(json.value(QStringLiteral("home")));
    f.away = sportsjson::trimmed(json.value(QStringLiteral("away")));
    f.homeCrest = sportsjson::httpsUrl(json.value(QStringLiteral("home_crest")));
    f.awayCrest = sportsjson::httpsUrl(json.value(QStringLiteral("away_crest")));
    f.broadcasters = fixtureBroadcasters(json);
    f.homeShort = sportsjson::trimmed(json.value(QStringLiteral("home_short")));
    f.awayShort = sportsjson::trimmed(json.value(QStringLiteral("away_short")));
    f.detail = cricketDetail(json);
    f.eventName = sportsjson::trimmed(json.value(QStringLiteral("event_name")));
    f.fighters = cardFighters(json);
    return f;
}

// The kickoff instant counts as live, the end instant does not: with 19:00 and 21:15, 21:15:00 is
// already over.
bool SportsFixture::isLiveAt(const QDateTime &t) const
{
    const QDateTime at = t.toUTC();
    return at >= kickoff && at < end();
}

bool SportsFixture::isUpcomingAt(const QDateTime &t) const
{
    return t.toUTC() < kickoff;
}

// The try sits inside the loop so that a refusal costs one entry. Only SportsFormatError is
// swallowed; an unrelated exception type leaves the function and the list is lost.
QList<SportsFixture> parseSportsFixturesPayload(const QJsonObject &payload)
{
    QList<SportsFixture> out;
    for (const QJsonValue &e : sportsjson::arrayAt(payload, QStringLiteral("fixtures"))) {
        if (!e.isObject())
            continue;
        try {
            out.append(SportsFixture::fromJson(e.toObject()));
        } catch (const SportsFormatError &) {
            // one bad fixture must not hide the others
        }
    }
    return out;
}

// The name is required, while code and emblem may end up empty.
QList<SportsCompetition> parseSportsCompetitions(const QJsonObject &payload)
{
    QList<SportsCompetition> out;
    for (const QJsonValue &e : sportsjson::arrayAt(payload, QStringLiteral("competitions"))) {
        if (!e.isObject())
            continue;
        const QJsonObject o = e.toObject();
        SportsCompetition c;
        c.name = sportsjson::trimmed(o.value(QStringLiteral("name")));
        if (c.name.isEmpty())
            continue;
        c.code = sportsjson::trimmed(o.value(QStringLiteral("code"))).toUpper();
        c.emblem = sportsjson::httpsUrl(o.value(QStringLiteral("emblem")));
        out.append(std::move(c));
    }
    return out;
}

// Only the length is tested, after trimming and lower-casing: " GB " gives "gb", "gbr" gives an
// empty string.
QString parseSportsCountry(const QJsonObject &payload)
{
    const QString country = sportsjson::trimmed(payload.value(QStringLiteral("country"))).toLower();
    return country.size() == 2 ? country : QString();
}

// Three outcomes: true, false, or no statement when the key is missing or not a boolean. Callers
// must not read the last as false.
std::optional<bool> parseSportsCoverage(const QJsonObject &payload)
{
    const QJsonValue v = payload.value(QStringLiteral("covered"));
    if (v.isBool())
        return v.toBool();
    return std::nullopt;
}

SportsFixturesAnswer parseSportsFixturesAnswer(const QJsonObject &payload, const QString &askedCountry)
{
    SportsFixturesAnswer answer;
    answer.competitions = parseSportsCompetitions(payload);
    answer.country = parseSportsCountry(payload);
    // The fallback also covers a country of the wrong length, and askedCountry is taken as passed,
    // without trimming or lower-casing.
    if (answer.country.isEmpty())
        answer.country = askedCountry;
    answer.covered = parseSportsCoverage(payload);
    answer.fixtures = parseSportsFixturesPayload(payload);
    return answer;
}

} // namespace tavoro
