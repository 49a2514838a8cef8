/*
 * Follows a trailer request from TMDB's own videos to the search page and its fallback reader. The
 * resolver tests use two fake servers, one for TMDB and one for the video site, and look at the
 * chosen key and at the requests the site received. A site that fails or hangs must end as "no
 * trailer" and not as an error. The last two tests need no server: they check the page parsing
 * helpers and the equality of cache keys.
 */
#include "core/tmdb/trailer_resolver.h"

#include "tmdb_test_fixture.h"

#include <QElapsedTimer>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

class TrailerResolverTest : public TmdbFixture {
protected:
    // Both services use the fixture's HTTP client but talk to different fakes. The timeout applies
    // to the site search alone; TMDB keeps the fixture's default.
    TrailerResolverService resolver(std::chrono::milliseconds searchTimeout = std::chrono::milliseconds(3000),
                                    QString language = QStringLiteral("en-US"))
    {
        auto tmdb = std::make_shared<const TmdbService>(service(kTmdbTestKey, language));
        auto search = std::make_shared<const YoutubeSearchService>(http, site.url(QStringLiteral("")), searchTimeout);
        return TrailerResolverService(tmdb, search);
    }
    // Reduces the trailer to its key. An exception from the resolver is not caught here and would
    // fail the test.
    std::optional<QString> resolve(const TrailerResolverService &r, const QString &title, std::optional<QString> year,
                                   std::optional<qint64> id, TrailerMediaType type = TrailerMediaType::movie)
    {
        const auto trailer = runTask(r.resolve(title, year, id, type));
        return trailer ? std::optional<QString>(trailer->key) : std::nullopt;
    }

    // Its request count tells whether the resolver went past TMDB.
    fakes::FakeVideoSite site;
};

} // namespace

TEST_F(TrailerResolverTest, TmdbVideosComeFirst)
{
    fake.addMovie(fakeTitle(11, QStringLiteral("Dune"), QStringLiteral("2021-09-15")));
    // The invented keys are eleven characters long because other lengths are rejected as video
    // ids.
    fake.setMovieVideos(11, QStringLiteral("en"), {{.key = QStringLiteral("tmdbtrailer")}});
    EXPECT_EQ(resolve(resolver(), QStringLiteral("Dune"), std::nullopt, 11), QStringLiteral("tmdbtrailer"));
    EXPECT_EQ(site.requestCount(), 0);
}

TEST_F(TrailerResolverTest, SearchPageUsesTmdbTitleAndYear)
{
    fake.addMovie(fakeTitle(12, QStringLiteral("Stone Valley"), QStringLiteral("2019-05-01")));
    // These results are tied to a query made of TMDB's title and year, so a search with the
    // caller's own title would not get them. The reaction video is listed first and must still
    // lose.
    site.setResults(QStringLiteral("Stone Valley 2019 official trailer"),
                    {{QStringLiteral("reactionvid"), QStringLiteral("Stone Valley 2019 Official Trailer Reaction")},
                     {QStringLiteral("goodtrailer"), QStringLiteral("Stone Valley (2019) - Official Trailer")}});
    EXPECT_EQ(resolve(resolver(), QStringLiteral("FR: Valley of Stones"), std::nullopt, 12), QStringLiteral("goodtrailer"));
    const auto page = site.lastRequest();
    ASSERT_TRUE(page);
    // English is already the main language here, so no extra English entry follows as it does for
    // fr-FR.
    EXPECT_EQ(page->header("accept-language"), QByteArray("en-US,en;q=0.9"));
    EXPECT_TRUE(page->userAgent().startsWith("Mozilla/5.0"));
    EXPECT_EQ(page->param(QStringLiteral("gl")), QStringLiteral("US"));
}

TEST_F(TrailerResolverTest, TitleWithoutIdTakesTheYearFromTheTitle)
{
    // Default results answer whatever query arrives, so this test does not depend on its exact
    // wording.
    site.setDefaultResults({{QStringLiteral("frenchtrail"), QStringLiteral("Night Train (1999) Bande Annonce Officielle VF")}});
    const auto r = resolver(std::chrono::milliseconds(3000), QStringLiteral("fr-FR"));
    EXPECT_EQ(resolve(r, QStringLiteral("Night Train 1999"), std::nullopt, std::nullopt), QStringLiteral("frenchtrail"));
    EXPECT_EQ(site.lastRequest()->header("accept-language"), QByteArray("fr-FR,fr;q=0.9,en;q=0.6"));
    // A blank title with id 0 leaves nothing to look up, since 0 counts as no id.
    EXPECT_EQ(resolve(r, QStringLiteral("  "), std::nullopt, 0), std::nullopt);
}

TEST_F(TrailerResolverTest, PageWithoutInitialDataIsReadByTheFallback)
{
    site.setInitialDataMissing(true);
    // After C++ unescaping the title holds a backslash before each quote, as in raw page text. The
    // fallback must not take such a quote for the end of the title.
    site.setDefaultResults({{QStringLiteral("fallbackvid"), QStringLiteral("Alien \\\"1979\\\" Official Trailer")}});
    EXPECT_EQ(resolve(resolver(), QStringLiteral("Alien"), QStringLiteral("1979"), std::nullopt), QStringLiteral("fallbackvid"));
}

TEST_F(TrailerResolverTest, SlowOrUnreachableSiteEndsWithoutTrailerInTime)
{
    // The site never answers, so the 500 ms search limit has to end the wait. The bound of 3000 ms
    // leaves room for a slow machine.
    site.setOverride(fakes::FakeReply::hang());
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(resolve(resolver(std::chrono::milliseconds(500)), QStringLiteral("Alien"), std::nullopt, std::nullopt), std::nullopt);
    EXPECT_LT(timer.elapsed(), 3000);
    site.setOverride(fakes::FakeReply::error(500));
    EXPECT_EQ(resolve(resolver(), QStringLiteral("Alien"), std::nullopt, std::nullopt), std::nullopt);
    // Comes last because the site cannot answer again afterwards; this covers a refused
    // connection, after the hang and the error status.
    site.stop();
    EXPECT_EQ(resolve(resolver(), QStringLiteral("Alien"), std::nullopt, std::nullopt), std::nullopt);
}

TEST(TrailerPageReader, ObjectScanRespectsStrings)
{
    // Braces inside strings do not count, and the escaped quote does not end its string. The depth
    // goes 1, 2, 1, 0, and the scan stops there, leaving out the tail.
    EXPECT_EQ(_extractJsonObjectAfter(QStringLiteral(R"(x = {"a":"}","b":{"c":"\"{"}} tail)"), 0),
              QStringLiteral(R"({"a":"}","b":{"c":"\"{"}})"));
    EXPECT_EQ(_extractJsonObjectAfter(QStringLiteral("no object"), 0), std::nullopt);
    // The depth reaches 2 and never returns to 0, so a cut-off page yields nothing instead of half
    // an object.
    EXPECT_EQ(_extractJsonObjectAfter(QStringLiteral("{\"open\": {"), 0), std::nullopt);
    EXPECT_EQ(_youtubeText(QJsonObject{{"runs", QJsonArray{QJsonObject{{"text", "Part "}}, QJsonObject{{"text", "Two"}}}}}),
              QStringLiteral("Part Two"));
    EXPECT_EQ(_youtubeText(QJsonObject{{"simpleText", "  "}}), std::nullopt);
    // Four entries go in and two come out: the repeated id and the malformed one are dropped.
    const QString page = QString::fromUtf8(fakes::FakeVideoSite::resultsPage(
        {{QStringLiteral("aaaaaaaaaaa"), QStringLiteral("One")}, {QStringLiteral("aaaaaaaaaaa"), QStringLiteral("Dup")},
         {QStringLiteral("bad"), QStringLiteral("Bad id")}, {QStringLiteral("bbbbbbbbbbb"), QStringLiteral("Two")}}));
    // Makes sure the parser is tried on a page of realistic weight, over 921,600 characters.
    EXPECT_GT(page.size(), 900 * 1024);
    const auto results = _parseSearchResults(page);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[1], (YoutubeSearchResult{QStringLiteral("bbbbbbbbbbb"), QStringLiteral("Two")}));
}

TEST(TrailerKeys, EqualKeysShareOneCell)
{
    // With the same id the title plays no part, so "Dark" equals "Dunkel". The language tag is
    // compared without regard to case or outer spaces.
    const TrailerResolutionKey a{TrailerMediaType::series, 100, QStringLiteral("en-US"), QStringLiteral("Dark"), std::nullopt};
    const TrailerResolutionKey b{TrailerMediaType::series, 100, QStringLiteral("EN-us "), QStringLiteral("Dunkel"), std::nullopt};
    EXPECT_EQ(a, b);
    // Equal keys must hash alike, or a hash table would keep two entries for one trailer.
    EXPECT_EQ(qHash(a), qHash(b));
    // Without an id the title decides, after accents, case and punctuation are removed, and the
    // year is read out of its brackets. Id 0 equals no id.
    const TrailerResolutionKey c{TrailerMediaType::movie, std::nullopt, QStringLiteral("en"), QString::fromUtf8("Amélie!"), QStringLiteral("2001")};
    const TrailerResolutionKey d{TrailerMediaType::movie, 0, QStringLiteral("en"), QStringLiteral("amelie"), QStringLiteral("(2001)")};
    EXPECT_EQ(c, d);
    EXPECT_EQ(qHash(c), qHash(d));
    // A key with an id never equals one without, even when title and language agree.
    EXPECT_FALSE(a == (TrailerResolutionKey{TrailerMediaType::series, std::nullopt, QStringLiteral("en-US"), QStringLiteral("Dark"), std::nullopt}));
    EXPECT_EQ(ResolvedYoutubeTrailer{QStringLiteral("abcdefghijk")}.youtubeUri().toString(),
              QStringLiteral("https://www.youtube.com/watch?v=abcdefghijk"));
}
