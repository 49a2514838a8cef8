/*
 * Drives the TMDB service against the fake server and checks both what it returns and what it
 * sends. The tests cover missing and rejected keys, outages, rate limits, query building, paging,
 * trailers and the decoding of seasons, translations and credits. Request counts show whether a
 * call was answered without the network, retried or given up. Failures go through the fixture's
 * failureOf, which also feeds the final check that the key leaked nowhere.
 */
#include "tmdb_test_fixture.h"

#include <QJsonArray>

using namespace tavoro;
using namespace tavoro::testing;

namespace {
class TmdbServiceTest : public TmdbFixture {};
} // namespace

TEST_F(TmdbServiceTest, WithoutAKeyNothingIsSent)
{
    // Both values count as having no key, so the placeholder text must be refused just like a key
    // that was never set.
    for (const QString &key : {QString(), QStringLiteral("your_key_here")}) {
        const TmdbService tmdb = service(key);
        // A lookup by id fails loudly, while credits and translations are extras that come back
        // empty.
        EXPECT_EQ(failureOf(tmdb.getMovieById(1)), QStringLiteral("TmdbUnavailableException: TMDB API key unavailable"));
        EXPECT_EQ(runTask(tmdb.getMovieCredits(1)), std::nullopt);
        EXPECT_TRUE(runTask(tmdb.getMovieTranslations(1)).isEmpty());
    }
    // Checked after the loop, so it covers all six calls.
    EXPECT_EQ(fake.requestCount(), 0);
}

TEST_F(TmdbServiceTest, RejectedKeyWithoutReplacementFailsOnceAndReportsIt)
{
    int recoveries = 0;
    // The callback hands back the key that was just refused. The service has to notice that it is
    // unchanged, or it would resend and be refused again.
    const TmdbService tmdb = service(QStringLiteral("wrong-key-123"), QStringLiteral("en-US"),
                                     [&]() -> QCoro::Task<std::optional<QString>> {
                                         ++recoveries;
                                         co_return QStringLiteral("wrong-key-123");
                                     });
    const QString failure = failureOf(tmdb.getMovieById(5));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("TmdbUnavailableException: TMDB error 401: {")));
    EXPECT_EQ(recoveries, 1);
    EXPECT_EQ(fake.requestCount(), 1) << "no resend with the same key, no retry storm";
    // Stops the test here if there is no report, because the next lines index into the vector.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].context, QStringLiteral("tmdb_http_401"));
    EXPECT_EQ(reports[0].error, QStringLiteral("TMDB 401 on /movie/5"));
    EXPECT_FALSE(reports[0].warning);
    // a second refusal inside the report window sends no second report
    failureOf(tmdb.getMovieById(6));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TmdbServiceTest, RejectedKeyWithANewKeyIsSentOnceMore)
{
    fake.addMovie(fakeTitle(5, QStringLiteral("Heat"), QStringLiteral("1995-12-15")));
    // The fixture registers one key with the fake, so this one is refused. The callback supplies
    // the registered key, which gives two requests, and a recovered refusal leaves no report.
    const TmdbService tmdb = service(QStringLiteral("old-key-123"), QStringLiteral("en-US"),
                                     []() -> QCoro::Task<std::optional<QString>> { co_return kTmdbTestKey; });
    const auto movie = runTask(tmdb.getMovieById(5));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->title, QStringLiteral("Heat"));
    EXPECT_EQ(fake.requestCount(), 2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TmdbServiceTest, NotFoundIsNoneAndOutagePassesOn)
{
    const TmdbService tmdb = service();
    // The fake has no film with this id and answers not found, which becomes an empty result. Id 0
    // is turned away before sending, so the count below stays at 1.
    EXPECT_EQ(runTask(tmdb.getMovieById(404)), std::nullopt);
    EXPECT_EQ(runTask(tmdb.getMovieById(0)), std::nullopt);
    EXPECT_EQ(fake.requestCount(), 1);
    fake.setOutage(503);
    EXPECT_TRUE(failureOf(tmdb.getMovieById(1)).startsWith(QStringLiteral("TmdbUnavailableException: TMDB error 503")));
    // Id 0 gives an empty list even during the outage because nothing is asked, whereas id 1 on
    // the next line reaches the server and fails.
    EXPECT_TRUE(runTask(tmdb.getMovieRecommendations(0)).isEmpty());
    EXPECT_FALSE(failureOf(tmdb.getMovieRecommendations(1)).isEmpty());
    // credits and translations swallow everything
    EXPECT_EQ(runTask(tmdb.getMovieCredits(1)), std::nullopt);
    EXPECT_TRUE(runTask(tmdb.getShowTranslations(1)).isEmpty());
}

TEST_F(TmdbServiceTest, SlowAnswerIsAnOutage)
{
    fake.setOverride(fakes::FakeReply::hang());
    // The short limit keeps the test quick; with the default of 8000 ms it would wait that long
    // for a server that never answers.
    const TmdbService tmdb = service(kTmdbTestKey, QStringLiteral("en-US"), {}, std::chrono::milliseconds(300));
    EXPECT_TRUE(failureOf(tmdb.getMovieById(1)).startsWith(QStringLiteral("TmdbUnavailableException: ")));
    fake.setOverride(std::nullopt);
}

TEST_F(TmdbServiceTest, RateLimitPausesThenRetries)
{
    fake.addMovie(fakeTitle(7, QStringLiteral("Alien"), QStringLiteral("1979-05-25")));
    // Refuses one request and asks for a pause of one second.
    fake.throttleNext(1, 1);
    const TmdbService tmdb = service();
    QElapsedTimer timer;
    timer.start();
    const auto movie = runTask(tmdb.getMovieById(7));
    ASSERT_TRUE(movie);
    // Slightly under the full second, so timer rounding cannot fail the test.
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_EQ(fake.requestCount(), 2);
    // a limit that keeps refusing fails after one retry; a long Retry-After is not waited for
    fake.throttleNext(5, 1);
    EXPECT_TRUE(failureOf(tmdb.getMovieById(7)).contains(QStringLiteral("TMDB error 429")));
    EXPECT_EQ(fake.requestCount(), 4);
    fake.throttleNext(1, 3600);
    // Drops the pauses measured so far. An hour's Retry-After must then fail at once, well under
    // the one second waited before.
    timer.restart();
    EXPECT_FALSE(failureOf(tmdb.getMovieById(7)).isEmpty());
    EXPECT_LT(timer.elapsed(), 900);
}

TEST_F(TmdbServiceTest, DiscoverQueryOrderAndGenres)
{
    const TmdbService tmdb = service();
    // Fields left out keep their defaults. Several genres are joined with a bar, which TMDB reads
    // as "any of these".
    runTask(tmdb.discoverMovies({.genreIds = {28, 12}, .minVoteCount = 50, .page = 2}));
    auto last = fake.lastRequest();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->param(QStringLiteral("with_genres")), QStringLiteral("28|12"));
    // Compares the raw query because the order of parameters matters here, and looking them up by
    // name would hide it. The section call takes the first two parts between ampersands.
    EXPECT_EQ(QString::fromUtf8(last->rawQuery).section(QLatin1Char('&'), 0, 1),
              QStringLiteral("api_key=") + kTmdbTestKey + QStringLiteral("&language=en-US"));
    EXPECT_TRUE(QString::fromUtf8(last->rawQuery).contains(QStringLiteral("sort_by=popularity.desc&include_adult=false&page=2")));
    // A single genre id takes precedence over the list, so 18 is sent and not 28|12.
    runTask(tmdb.discoverShows({.genreId = 18, .genreIds = {28, 12}}));
    last = fake.lastRequest();
    EXPECT_EQ(last->param(QStringLiteral("with_genres")), QStringLiteral("18"));
    EXPECT_FALSE(last->query.hasQueryItem(QStringLiteral("include_adult")));
    EXPECT_EQ(runTask(tmdb.movieGenres()).value(28), QStringLiteral("Genre 28"));
}

TEST_F(TmdbServiceTest, TrendingPagesJoinOncePerId)
{
    for (int i = 1; i <= 30; ++i)
        fake.addMovie(fakeTitle(i, QStringLiteral("Film %1").arg(i), QStringLiteral("2024-01-01")));
    QList<qint64> order;
    for (int i = 1; i <= 30; ++i)
        order.append(i);
    // The list now has 31 entries with 30 different ids.
    order.insert(20, 1); // page 2 repeats id 1
    fake.setTrendingMovies(order);
    const QList<TmdbMovie> movies = runTask(service().getTrendingMovies(3));
    EXPECT_EQ(movies.size(), 30);
    // Shows that the first of the two entries is kept; keeping the later one would put id 2 in
    // front.
    EXPECT_EQ(movies.first().id, 1);
    EXPECT_EQ(movies.last().id, 30);
}

TEST_F(TmdbServiceTest, TrailerKeyAsksLanguagesInOrder)
{
    fake.addMovie(fakeTitle(11, QStringLiteral("Dune"), QStringLiteral("2021-09-15")));
    fake.setMovieVideos(11, QStringLiteral("en"), {{.key = QStringLiteral("englishkey1")}});
    fake.setMovieVideos(11, QStringLiteral("de"), {{.key = QStringLiteral("germantease"), .type = QStringLiteral("Teaser"),
                                                   .language = QStringLiteral("de")}});
    EXPECT_EQ(runTask(service().getMovieYoutubeTrailerKey(11)), QStringLiteral("englishkey1"));
    // The English trailer does not end the asking. For an en-US service the own language and the
    // English fallback are the same request, leaving that one and one without a language.
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/movie/11/videos")), 2);
    fake.clearLog();
    // For de-DE there are three requests: own language, English, then no language. The German
    // video is a teaser and gives way to the English trailer.
    EXPECT_EQ(runTask(service(kTmdbTestKey, QStringLiteral("de-DE")).getMovieYoutubeTrailerKey(11)), QStringLiteral("englishkey1"));
    const auto requests = fake.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].param(QStringLiteral("language")), QStringLiteral("de-DE"));
    EXPECT_EQ(requests[1].param(QStringLiteral("language")), QStringLiteral("en-US"));
    EXPECT_FALSE(requests[2].query.hasQueryItem(QStringLiteral("language")));
    EXPECT_EQ(runTask(service().getMovieYoutubeTrailerKey(0)), std::nullopt);
}

TEST_F(TmdbServiceTest, SeasonEpisodesAndTranslations)
{
    fake.addShow(fakeTitle(70523, QStringLiteral("Dark"), QStringLiteral("2017-12-01")));
    // Texts are trimmed, and the word "null" counts as no value. The entry whose number is the
    // string "3" and the bare string are skipped, so two of four remain.
    fake.setSeason(70523, 1,
                   QJsonArray{QJsonObject{{"episode_number", 1}, {"overview", " Secrets "}, {"still_path", "/s1.jpg"}},
                              QJsonObject{{"episode_number", 2}, {"overview", "null"}, {"still_path", "null"}},
                              QJsonObject{{"episode_number", "3"}}, QString("junk")});
    const SeasonEpisodeMedia season = runTask(service().getTvSeasonEpisodes(70523, 1));
    ASSERT_EQ(season.size(), 2);
    // The index is the episode number, not a position.
    EXPECT_EQ(season[1].overview, QStringLiteral("Secrets"));
    EXPECT_TRUE(season[1].stillUrl->endsWith(QStringLiteral("/t/p/w780/s1.jpg")));
    // An episode without usable details stays in the result with empty media.
    EXPECT_EQ(season[2], EpisodeTmdbMedia{});
    EXPECT_TRUE(runTask(service().getTvSeasonEpisodes(0, 1)).isEmpty());

    // a body past the size limit is decoded on a worker with the same result
    QJsonArray many;
    // The overviews alone come to 400 times 200, or 80,000 characters.
    for (int i = 1; i <= 400; ++i)
        many.append(QJsonObject{{"episode_number", i}, {"overview", QString(200, QLatin1Char('x'))}});
    fake.setSeason(70523, 2, many);
    EXPECT_EQ(runTask(service().getTvSeasonEpisodes(70523, 2)).size(), 400);

    fake.addMovie(fakeTitle(3, QStringLiteral("Amélie"), QStringLiteral("2001-04-25")));
    // One of three entries survives: its language code is lowercased, the region kept and the
    // title trimmed. An empty title and a data field that is no object drop the other two.
    fake.setTranslations(3, QJsonArray{QJsonObject{{"iso_639_1", "FR"}, {"iso_3166_1", "FR"}, {"data", QJsonObject{{"title", " Amélie "}}}},
                                       QJsonObject{{"iso_639_1", "de"}, {"data", QJsonObject{{"title", ""}}}},
                                       QJsonObject{{"iso_639_1", "es"}, {"data", "x"}}});
    const auto translations = runTask(service().getMovieTranslations(3));
    ASSERT_EQ(translations.size(), 1);
    EXPECT_EQ(translations[0], (MovieTranslationInfo{QStringLiteral("fr"), QStringLiteral("FR"), QString::fromUtf8("Amélie")}));
}

TEST_F(TmdbServiceTest, CreditsAreCutToFifteen)
{
    fake.addMovie(fakeTitle(9, QStringLiteral("Crowd"), QStringLiteral("2020-01-01")));
    QJsonArray cast;
    for (int i = 0; i < 40; ++i)
        cast.append(QJsonObject{{"id", i}, {"name", QStringLiteral("Actor %1").arg(i)}});
    fake.setMovieCredits(9, cast);
    const auto credits = runTask(service().getMovieCredits(9));
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->size(), 15);
    // The same 40 entries pass uncut for a person, so the limit of 15 belongs to a film's credits.
    fake.setPersonCredits(77, cast);
    EXPECT_EQ(runTask(service().getPersonCombinedCredits(77)).size(), 40);
    EXPECT_TRUE(runTask(service().getPersonCombinedCredits(78)).isEmpty());
}

TEST_F(TmdbServiceTest, KeyEchoedByTheServerNeverReachesATextOrReport)
{
    // The body repeats the key twice, once as a query parameter and once as a bare word, so
    // removing the parameter alone would not be enough.
    fake.setOverride(fakes::FakeReply::error(502, "upstream failed for /3/movie/1?api_key=" + kTmdbTestKey.toUtf8() +
                                                      "&language=en-US key " + kTmdbTestKey.toUtf8()));
    const QString failure = failureOf(service().getMovieById(1));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("TmdbUnavailableException: TMDB error 502: upstream failed")));
    EXPECT_FALSE(failure.contains(kTmdbTestKey));
    // With the connection dropped there is no body to quote, so the text comes from the network
    // error, and the request address carries the key.
    fake.setOverride(fakes::FakeReply::drop());
    EXPECT_FALSE(failureOf(service().getMovieById(1)).contains(kTmdbTestKey));
    fake.setOverride(std::nullopt);
    // TearDown checks every captured line and report
}
