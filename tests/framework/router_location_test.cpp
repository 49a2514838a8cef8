/*
 * Pins down how a location's text is taken apart, held decoded and written back, and how route
 * patterns match and build such locations. The parameterised cases run text through parse and
 * toString and then parse again, so decoding and encoding have to agree. The later tests rely on
 * the same rule: values are plain text inside a Location or a parameter map, and percent escapes
 * exist in the written form alone.
 */
#include "framework/router_location.h"
#include "case_names.h"

#include <gtest/gtest.h>

using tavoro::fw::Location;
using tavoro::fw::QueryItem;
using tavoro::fw::RoutePattern;

namespace {

// One input and what it should become: path and query hold the decoded parts, canonical the text
// that toString writes.
struct ParseCase {
    const char *text;
    const char *path;
    // A list and not a map, since the order of the items and repeated names are part of the
    // location, as in "category=storage&category=account".
    QList<QueryItem> query;
    const char *canonical;
};

class LocationParse : public ::testing::TestWithParam<ParseCase> {};

// Equality is checked on the decoded parts as well as on the text, so an encoding mistake can't
// hide behind a matching decoding mistake.
TEST_P(LocationParse, GivesDecodedValuesAndCanonicalText)
{
    const ParseCase &c = GetParam();
    const Location location = Location::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(location.path(), QString::fromUtf8(c.path));
    EXPECT_EQ(location.queryItems(), c.query);
    EXPECT_EQ(location.toString(), QString::fromUtf8(c.canonical));
    // The canonical text reads back as the same location.
    EXPECT_EQ(Location::parse(location.toString()), location);
}

// The short rows fix the path rules: an empty text becomes "/", a missing leading slash is added,
// and a trailing slash or a "#" part is dropped. The test names are derived from the input text,
// so a failing row can be told by its name.
INSTANTIATE_TEST_SUITE_P(
    Router, LocationParse,
    ::testing::Values(
        ParseCase{"/player/live/42?title=News%20HD&poster=http%3A%2F%2Fimg%2Fa.png", "/player/live/42",
                  {{"title", "News HD"}, {"poster", "http://img/a.png"}},
                  "/player/live/42?title=News%20HD&poster=http%3A%2F%2Fimg%2Fa.png"},
        ParseCase{"", "/", {}, "/"},
        ParseCase{"/", "/", {}, "/"},
        ParseCase{"live", "/live", {}, "/live"},
        ParseCase{"/live/", "/live", {}, "/live"},
        ParseCase{"/live#top", "/live", {}, "/live"},
        // "+" in a query is a blank, as browsers and form encoders write it; "%2B" is a plus.
        ParseCase{"/s?q=a+b&r=a%2Bb", "/s", {{"q", "a b"}, {"r", "a+b"}}, "/s?q=a%20b&r=a%2Bb"},
        ParseCase{"/s?flag&empty=", "/s", {{"flag", ""}, {"empty", ""}}, "/s?flag=&empty="},
        ParseCase{"/s?t=%C3%9Cber%20%E2%9C%93", "/s", {{"t", QString::fromUtf8("Über ✓")}},
                  "/s?t=%C3%9Cber%20%E2%9C%93"},
        // A malformed escape stays as written instead of failing the location.
        ParseCase{"/s?t=100%zz", "/s", {{"t", "100%zz"}}, "/s?t=100%25zz"},
        ParseCase{"/settings?category=storage&category=account", "/settings",
                  {{"category", "storage"}, {"category", "account"}},
                  "/settings?category=storage&category=account"},
        // Spellings of the same path compare equal.
        ParseCase{"/vod/%41b", "/vod/Ab", {}, "/vod/Ab"}),
    ::tavoro::testing::namedBy([](const ParseCase &c) { return std::string(c.text); }));

// A caller can tell "not given" from "given but blank". A null and an empty QString compare equal
// in Qt, so the comparison with QString() wouldn't show the difference and isNull() has to.
TEST(RouterLocation, QueryValueIsNullWhenAbsentAndEmptyWhenBlank)
{
    const Location location = Location::parse(QStringLiteral("/p?a=&b=2&b=3"));
    EXPECT_TRUE(location.queryValue(QStringLiteral("missing")).isNull());
    EXPECT_FALSE(location.hasQuery(QStringLiteral("missing")));
    EXPECT_FALSE(location.queryValue(QStringLiteral("a")).isNull());
    EXPECT_EQ(location.queryValue(QStringLiteral("a")), QString());
    // With a repeated name the first value wins: "b=2&b=3" gives 2.
    EXPECT_EQ(location.queryValue(QStringLiteral("b")), QStringLiteral("2"));
}

// The source location is const and serves three calls, so each one returns a changed copy.
// Replacing source keeps its place between title and poster, while the new name ext goes to the
// end.
TEST(RouterLocation, WithQueryReplacesInPlaceAndKeepsOtherValues)
{
    const Location live = Location::parse(QStringLiteral("/player/live/7?title=News%20HD&source=1&poster=x"));
    EXPECT_EQ(live.withQuery(QStringLiteral("source"), QStringLiteral("3")).toString(),
              QStringLiteral("/player/live/7?title=News%20HD&source=3&poster=x"));
    EXPECT_EQ(live.withQuery(QStringLiteral("ext"), QStringLiteral("ts")).toString(),
              QStringLiteral("/player/live/7?title=News%20HD&source=1&poster=x&ext=ts"));
    EXPECT_EQ(live.withoutQuery(QStringLiteral("source")).toString(),
              QStringLiteral("/player/live/7?title=News%20HD&poster=x"));
}

TEST(RouterLocation, QueryValuesWithSeparatorsSurviveBuildAndParse)
{
    // Holds the characters that would end or split a value if written raw, plus "%" and "+", which
    // parse would otherwise decode into something else.
    const QString tricky = QStringLiteral("a&b=c?d#e/f %g+h");
    const Location built = Location::fromSegments({QStringLiteral("s")}, {{QStringLiteral("q"), tricky}});
    // Traced by character: "&" becomes %26, "=" %3D, "/" %2F, "%" %25 and "+" %2B. A raw "+" would
    // come back as a blank.
    EXPECT_EQ(built.toString(), QStringLiteral("/s?q=a%26b%3Dc%3Fd%23e%2Ff%20%25g%2Bh"));
    EXPECT_EQ(Location::parse(built.toString()).queryValue(QStringLiteral("q")), tricky);
}

TEST(RoutePattern, ParametersMatchDecodedSegmentsAndRejectOthers)
{
    const RoutePattern player(QStringLiteral("/player/:type/:id"));
    EXPECT_EQ(player.parameterNames(), QStringList({QStringLiteral("type"), QStringLiteral("id")}));

    // "12%2F3" has to be split off as one segment before it is decoded. Decoding first would give
    // four segments and no match.
    const auto params = player.match(Location::parse(QStringLiteral("/player/movie/12%2F3?ext=mkv")));
    ASSERT_TRUE(params.has_value());
    EXPECT_EQ(params->value(QStringLiteral("type")), QStringLiteral("movie"));
    EXPECT_EQ(params->value(QStringLiteral("id")), QStringLiteral("12/3"));

    // Three segments are required: two are too few and four too many. The third line has the right
    // number but a literal that merely begins like "player".
    EXPECT_FALSE(player.match(Location::parse(QStringLiteral("/player/movie"))));
    EXPECT_FALSE(player.match(Location::parse(QStringLiteral("/player/movie/1/2"))));
    EXPECT_FALSE(player.match(Location::parse(QStringLiteral("/players/movie/1"))));
    // The root pattern is an exact match too and not a prefix of other paths.
    EXPECT_FALSE(RoutePattern(QStringLiteral("/")).match(Location::parse(QStringLiteral("/live"))));
    EXPECT_TRUE(RoutePattern(QStringLiteral("/")).match(Location::parse(QStringLiteral("/"))));
}

TEST(RoutePattern, BuildEncodesValuesSoTheyMatchBack)
{
    const RoutePattern pattern(QStringLiteral("/offline-library/series/:seriesKey/season/:season"));
    // The value contains a slash and a question mark, which would start a new segment or the query
    // if they weren't encoded.
    const QHash<QString, QString> values{{QStringLiteral("seriesKey"), QStringLiteral("Dr. Who / 2005?")},
                                         {QStringLiteral("season"), QStringLiteral("1")}};
    const Location built = pattern.build(values, {{QStringLiteral("from"), QStringLiteral("a b")}});
    EXPECT_EQ(built.toString(),
              QStringLiteral("/offline-library/series/Dr.%20Who%20%2F%202005%3F/season/1?from=a%20b"));
    // The match gives back the path parameters alone; "from" was passed as a query item and isn't
    // among them.
    EXPECT_EQ(pattern.match(Location::parse(built.toString())), values);
}

// A relative child is added with one slash, also under "/", where plain joining would give two. A
// child that begins with a slash is taken as a full path and the parent is dropped.
TEST(RoutePattern, JoinAddsRelativeChildToParent)
{
    EXPECT_EQ(RoutePattern::join(QStringLiteral("/offline-library"), QStringLiteral("series/:k")),
              QStringLiteral("/offline-library/series/:k"));
    EXPECT_EQ(RoutePattern::join(QStringLiteral("/"), QStringLiteral("live")), QStringLiteral("/live"));
    EXPECT_EQ(RoutePattern::join(QStringLiteral("/a"), QStringLiteral("/b")), QStringLiteral("/b"));
}

} // namespace
