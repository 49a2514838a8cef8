/*
 * Builds live and catch-up player locations and checks the standings value they may carry. Both
 * public encoders run through percentEncode and differ in the characters they keep and in how a
 * blank is written. Live locations use component encoding, catch-up ones form encoding. A catch-up
 * location can hold a complete live location as one of its query values.
 */
#include "player_locations.h"

#include "app_routes.h"
#include "framework/router_location.h"

#include <cstring>

namespace tavoro {

namespace {

QString percentEncode(const QString &text, const char *keep, bool blankAsPlus)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        // The byte is made unsigned because char may be signed: a byte from 0x80 up would then
        // give a negative index into kHex. "é" is the bytes C3 A9 and becomes "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // strchr also finds the terminating zero of keep, so a zero byte is ruled out first and
        // comes out as "%00". A literal "+" is in neither keep list and becomes "%2B", which keeps
        // it distinct from a blank in form encoding.
        if (alnum || (c != 0 && std::strchr(keep, c))) {
            out += QChar(c);
        } else if (c == ' ' && blankAsPlus) {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[c >> 4]);
            out += QLatin1Char(kHex[c & 0xF]);
        }
    }
    return out;
}

} // namespace

QString encodeLocationComponent(const QString &text)
{
    return percentEncode(text, "-_.!~*'()", false);
}

QString encodeLocationForm(const QString &text)
{
    return percentEncode(text, "-._~", true);
}

namespace {

// The same rule as the backend client's query codes, kept here so a location never carries more.
bool isCompetitionCode(QStringView code)
{
    if (code.isEmpty() || code.size() > 32)
        return false;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'))
            return false;
    }
    return true;
}

constexpr QLatin1StringView kCricketPrefix("cricket:");

} // namespace

bool isStandingsCompetition(QStringView competition)
{
    // The limit of 32 counts from after the prefix, so a cricket value may have 40 characters.
    // "cricket:" alone is refused, since a code needs at least one character.
    if (competition.startsWith(kCricketPrefix))
        return isCompetitionCode(competition.mid(kCricketPrefix.size()));
    return isCompetitionCode(competition);
}

QString liveChannelPlayerLocation(const StreamItem &channel, const QString &standingsCompetition)
{
    QString out = playerLocation(u"live", QString::number(channel.streamId)) + QStringLiteral("?title=")
                  + encodeLocationComponent(channel.name);
    if (channel.streamIcon && !channel.streamIcon->isEmpty())
        out += QStringLiteral("&poster=") + encodeLocationComponent(*channel.streamIcon);
    if (isStandingsCompetition(standingsCompetition))
        out += QStringLiteral("&standingsCompetition=") + encodeLocationComponent(standingsCompetition);
    return out;
}

QString catchupPlayerLocation(const QString &liveLocation, const QString &poster, const QDateTime &start, const QDateTime &stop,
                              qint64 streamId, const QString &title, qint64 resumeMs)
{
    QList<std::pair<QString, QString>> query{
        {QStringLiteral("title"), title},
        {QStringLiteral("start"), QString::number(start.toSecsSinceEpoch())},
        {QStringLiteral("stop"), QString::number(stop.toSecsSinceEpoch())},
    };
    if (!poster.isEmpty())
        query.append({QStringLiteral("poster"), poster});
    if (resumeMs > 0)
        query.append({QStringLiteral("resume"), QString::number(resumeMs)});
    if (!liveLocation.isEmpty())
        query.append({QStringLiteral("live"), liveLocation});
    QStringList pairs;
    // Encoding turns the "?", "&" and "=" of a nested live location into %3F, %26 and %3D. Without
    // that its own parameters would be read as parameters of the catch-up location.
    for (const auto &[name, value] : query)
        pairs.append(encodeLocationForm(name) + QLatin1Char('=') + encodeLocationForm(value));
    return playerLocation(u"catchup", QString::number(streamId)) + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

QString cricketStandingsCompetition(const QString &leagueId)
{
    // A colon is not allowed in a code, so a league that already has the prefix gives an empty
    // string instead of a doubled prefix.
    return isCompetitionCode(leagueId) ? QString(kCricketPrefix) + leagueId : QString();
}

std::optional<QString> cricketLeagueOfStandings(const QString &standingsCompetition)
{
    if (!standingsCompetition.startsWith(QLatin1String("cricket:")))
        return std::nullopt;
    // 8 is the length of "cricket:" and must change with it. The rest is not checked: "cricket:"
    // gives an empty league, not nothing.
    return standingsCompetition.mid(8);
}

QString liveLocationOnSource(const QString &location, int sourceIndex)
{
    return fw::Location::parse(location).withQuery(QStringLiteral("source"), QString::number(sourceIndex)).toString();
}

} // namespace tavoro
