/*
 * Checks the strings the app navigates by, from the builders that make player locations to
 * playerRouteArguments, which reads them back. appRedirect is tried against each sign-in state the
 * tests set up, and isAcceptedRemotePlayLocation against locations it must take or refuse. Most
 * expectations are whole strings, so a change in parameter order or encoding fails here even if
 * the location would still parse to the same values.
 */
#include "shared/router/app_redirect.h"
#include "shared/router/player_locations.h"
#include "shared/router/player_route_arguments.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {
// Fills in just the id, name and icon. A missing logo and an empty one are separate inputs, and
// neither may add a poster parameter.
StreamItem channel(qint64 id, const QString &name, std::optional<QString> logo = std::nullopt)
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    s.streamIcon = std::move(logo);
    return s;
}

// Applies one redirect and does not follow the result further. No redirect means the location
// stays, and it is then returned parsed and written out again, so callers compare it in that form.
QString landing(const QString &location, RedirectState state, const QVariant &extra = {})
{
    const auto out = appRedirect(fw::Location::parse(location), extra, state);
    return out ? out->toString() : fw::Location::parse(location).toString();
}

// Builds the match by hand, without testing any route pattern: in "/player/live/42" segment 0 is
// "player", 1 the type and 2 the id. A segment that is absent becomes an empty string.
fw::RouteMatch playerMatch(const QString &location, const QVariant &extra = {})
{
    fw::RouteMatch m;
    m.location = fw::Location::parse(location);
    m.params = {{QStringLiteral("type"), m.location.segments().value(1)}, {QStringLiteral("id"), m.location.segments().value(2)}};
    m.extra = extra;
    return m;
}
} // namespace

TEST(PlayerLocations, LiveChannelLocations)
{
    EXPECT_EQ(liveChannelPlayerLocation(channel(42, "Sport 1 HD")), "/player/live/42?title=Sport%201%20HD");
    EXPECT_EQ(liveChannelPlayerLocation(channel(42, "Sport 1 HD", "http://img.example/a b.png")),
              "/player/live/42?title=Sport%201%20HD&poster=http%3A%2F%2Fimg.example%2Fa%20b.png");
    EXPECT_EQ(liveChannelPlayerLocation(channel(1, "N", ""), cricketStandingsCompetition("ipl")),
              "/player/live/1?title=N&standingsCompetition=cricket%3Aipl");
    // An empty league code gives an empty competition, and the parameter is left out rather than
    // written without a value.
    EXPECT_EQ(liveChannelPlayerLocation(channel(1, "N"), cricketStandingsCompetition("")), "/player/live/1?title=N");
}

TEST(PlayerLocations, OnlyPlainCompetitionCodesReachTheStandingsPart)
{
    // the value goes on to a backend query, so the location never carries more than a code
    struct Case {
        QString competition;
        bool carried;
    };
    // The accepted form is 1 to 32 ASCII letters or hyphens, with "cricket:" allowed once in
    // front. The 32 and 33 letter entries pin the length limit, and "cricket:" alone fails because
    // no code follows it.
    const QList<Case> cases = {
        {"PL", true},
        {"premier-league", true},
        {"nba", true},
        {"cricket:IPL", true},
        {QString(32, u'a'), true},
        {"", false},
        {"cricket:", false},
        {"pl&country=us", false},
        {"pl?x=1", false},
        {"a b", false},
        {"../standings", false},
        {"cricket:ipl&league=x", false},
        {"cricket:cricket:ipl", false},
        {"football:pl", false},
        {QString(33, u'a'), false},
        {QString::fromUtf8("ligue\u00e9"), false},
        {"pl\tx", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isStandingsCompetition(c.competition), c.carried) << c.competition.toStdString();
        const QString location = liveChannelPlayerLocation(channel(1, "N"), c.competition);
        EXPECT_EQ(location.contains("standingsCompetition"), c.carried) << location.toStdString();
        // a hand-written location is held to the same rule when the player reads it
        const QString typed = "/player/live/1?title=N&standingsCompetition=" + encodeLocationComponent(c.competition);
        // The value was encoded above, so "pl&country=us" reaches the reader as one value instead
        // of splitting into a second parameter. It is the reader's own check that has to drop it.
        const auto a = playerRouteArguments(playerMatch(typed), "ts");
        EXPECT_EQ(a.standingsCompetition.has_value(), c.carried) << typed.toStdString();
        if (c.carried)
            EXPECT_EQ(a.standingsCompetition, c.competition);
    }
    // The prefix is added without changing the code's case. A code that breaks the rule yields an
    // empty string, which the location builder then leaves out.
    EXPECT_EQ(cricketStandingsCompetition("IPL"), "cricket:IPL");
    for (const char *bad : {"", "ipl&x=1", "i p l", "ipl/.."})
        EXPECT_EQ(cricketStandingsCompetition(QString::fromLatin1(bad)), "") << bad;
}

TEST(PlayerLocations, CatchupLocationsAreFormEncodedWithTheWayBack)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // The extra 900 ms must vanish: locations carry whole seconds, so stop is written as
    // 1700003600.
    const QDateTime stop = start.addSecs(3600).addMSecs(900);
    const QString live = liveChannelPlayerLocation(channel(9, "News 24"));
    // Form encoding writes a space as "+", unlike the live location's "%20". That live location is
    // itself encoded as a value, so its "%20" becomes "%2520" and one decoding gives it back
    // intact. The empty poster and the zero resume are omitted.
    EXPECT_EQ(catchupPlayerLocation(live, "", start, stop, 9, "Evening News", 0),
              "/player/catchup/9?title=Evening+News&start=1700000000&stop=1700003600&live=%2Fplayer%2Flive%2F9%3Ftitle%3DNews%252024");
    // A negative resume is left out just like zero; the next case shows a positive one being
    // written.
    EXPECT_EQ(catchupPlayerLocation({}, "p", start, stop, 9, "T", -5), "/player/catchup/9?title=T&start=1700000000&stop=1700003600&poster=p");
    EXPECT_EQ(catchupPlayerLocation({}, {}, start, stop, 9, "T", 1500), "/player/catchup/9?title=T&start=1700000000&stop=1700003600&resume=1500");
}

TEST(PlayerLocations, StandingsAndSourceHelpers)
{
    // An empty league and no league differ: "cricket:" gives an empty string, while a competition
    // without the prefix gives no value at all.
    EXPECT_EQ(cricketLeagueOfStandings("cricket:ipl"), QString("ipl"));
    EXPECT_EQ(cricketLeagueOfStandings("cricket:"), QString(""));
    EXPECT_FALSE(cricketLeagueOfStandings("nba"));
    // The existing source=1 has to be replaced, as a query still answering 1 would keep the old
    // source; the title must survive the rewrite.
    const QString moved = liveLocationOnSource("/player/live/5?title=A%20B&source=1", 3);
    EXPECT_EQ(fw::Location::parse(moved).queryValue("source"), "3");
    EXPECT_EQ(fw::Location::parse(moved).queryValue("title"), "A B");
}

TEST(AppLocations, SettingsCategoriesAndPlayerPaths)
{
    EXPECT_EQ(settingsLocation(), "/settings");
    EXPECT_EQ(settingsLocation("subscription"), "/settings?category=subscription");
    EXPECT_TRUE(isSettingsCategory("storage"));
    for (const char *unknown : {"", "Storage", "profiles"})
        EXPECT_FALSE(isSettingsCategory(QString::fromLatin1(unknown))) << unknown;
    EXPECT_EQ(playerLocation(u"series", "12"), "/player/series/12");
    // the player's pattern matches what its builder makes
    EXPECT_TRUE(fw::RoutePattern(approutes::player).match(fw::Location::parse(playerLocation(u"catchup", "3"))));
}

TEST(AppRedirect, SignedOutReachesOnlySignInAndTheOfflineLibrary)
{
    // The first flag is signed in, the second is profile confirmed.
    const RedirectState out{false, false};
    for (const char *loc : {"/", "/live", "/settings", "/select-profile", "/player/movie/1", "/sports"})
        EXPECT_EQ(landing(loc, out), "/tavoro-connect") << loc;
    for (const char *loc : {"/tavoro-connect", "/offline-library", "/offline-library/series/abc", "/offline-library/series/abc/season/2"})
        EXPECT_EQ(landing(loc, out), fw::Location::parse(loc).toString()) << loc;
    // The offline library is matched by whole segments, so a longer name that merely starts the
    // same way is still redirected.
    EXPECT_EQ(landing("/offline-library-x", out), "/tavoro-connect");
    // The same location is redirected in the first loop; the offlinePlayback extra alone lets it
    // through.
    EXPECT_EQ(landing("/player/movie/1", out, QVariantMap{{"offlinePlayback", true}}), "/player/movie/1");
}

TEST(AppRedirect, SignedInWithoutAConfirmedProfileGoesToThePicker)
{
    const RedirectState unconfirmed{true, false};
    EXPECT_EQ(landing("/live", unconfirmed), "/select-profile");
    // Open to the signed-out state, the offline library is closed here until a profile is
    // confirmed.
    EXPECT_EQ(landing("/offline-library", unconfirmed), "/select-profile");
    EXPECT_EQ(landing("/tavoro-connect", unconfirmed), "/select-profile");
    // The picker has to be exempt from its own redirect, or it would be sent to itself again and
    // again.
    for (const char *loc : {"/settings/hidden-categories", "/settings", "/settings/profiles", "/select-profile"})
        EXPECT_EQ(landing(loc, unconfirmed), loc) << loc;
    const RedirectState confirmed{true, true};
    // Even with a confirmed profile, the sign-in page leads to the picker and not to the start
    // page.
    EXPECT_EQ(landing("/tavoro-connect", confirmed), "/select-profile");
    EXPECT_EQ(landing("/live", confirmed), "/live");
}

TEST(PlayerRouteArguments, ParsesWithDefaults)
{
    auto a = playerRouteArguments(playerMatch("/player/live/42?title=News"), "m3u8");
    EXPECT_EQ(a.extension, "m3u8");
    EXPECT_EQ(a.title, "News");
    // The default extension passed in applies to the live location above; a movie without one gets
    // "ts" although "m3u8" was passed.
    a = playerRouteArguments(playerMatch("/player/movie/7"), "m3u8");
    EXPECT_EQ(a.extension, "ts");
    // Spaces around the start time are trimmed before it is read. A stop of 0 and a blank seriesId
    // count as absent, "true" does not switch pinSource on, and an unreadable resume falls back to
    // 0.
    a = playerRouteArguments(playerMatch("/player/catchup/3?start=%201700000000%20&stop=0&seriesId=%20%20&pinSource=true&resume=x&source=2"), "ts");
    EXPECT_EQ(a.catchupStart, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    EXPECT_FALSE(a.catchupStop);
    EXPECT_FALSE(a.seriesId);
    EXPECT_FALSE(a.pinSource);
    EXPECT_EQ(a.resumeMs, 0);
    EXPECT_EQ(a.sourceIndex, 2);
    a = playerRouteArguments(playerMatch("/player/catchup/3?start=-5&stop=abc"), "ts");
    EXPECT_FALSE(a.catchupStart);
    EXPECT_FALSE(a.catchupStop);
    // Values in the extra win over the query: "Local" replaces "q", and 99 replaces 5.
    a = playerRouteArguments(playerMatch("/player/series/11?title=q&resume=5", QVariantMap{{"offlinePlayback", true}, {"title", "Local"}, {"resumeMs", 99}}), "ts");
    EXPECT_TRUE(a.offline);
    EXPECT_EQ(a.title, "Local");
    EXPECT_EQ(a.resumeMs, 99);
}

TEST(PlayerRouteArguments, TheIdIsDecodedOnceByTheRouter)
{
    // "%2541" is the id "%41" as a location carries it; decoding twice would give "A"
    EXPECT_EQ(playerRouteArguments(playerMatch("/player/live/%2541"), "ts").id, "%41");
    EXPECT_EQ(playerRouteArguments(playerMatch("/player/series/12%2034"), "ts").id, "12 34");
}

TEST(RemotePlayLocation, OnlyPlayerLocationsOfKnownKindsAreOpened)
{
    for (const char *ok : {"/player/live/42?title=A%20B", "/player/movie/7?ext=mkv&title=x&poster=https%3A%2F%2Fi.example%2Fp.jpg&resume=5",
                           "/player/catchup/9?title=T&start=1&stop=2&live=%2Fplayer%2Flive%2F9%3Ftitle%3DN"})
        EXPECT_TRUE(isAcceptedRemotePlayLocation(ok)) << ok;
    // Among the reasons for refusal are an id that is not a number, an unknown type, an extra
    // segment, an unlisted parameter, a full web address and a fragment. Nested values are checked
    // too: a poster may not be a file address, and live must itself lead to the player, so
    // "/settings" fails there.
    for (const char *bad : {"/settings", "/player/live/abc", "/player/shell/1", "/player/live/1/x", "/player/live/1?cmd=rm",
                            "https://evil.example/player/live/1", "/player/movie/1?poster=file%3A%2F%2F%2Fetc%2Fpasswd",
                            "/player/catchup/9?live=%2Fsettings", "/player/live/1?title=x#frag", ""})
        EXPECT_FALSE(isAcceptedRemotePlayLocation(bad)) << bad;
}
