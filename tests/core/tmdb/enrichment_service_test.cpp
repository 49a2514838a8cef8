/*
 * Runs EnrichmentService against a local fake TMDB server and checks what it answers, what it
 * writes to the cache box and how many requests it sends. The fixture fills the fake and the
 * storage, and service() then builds the object under test on both. Lookups are coroutines driven
 * to their end by runTask, while the peek and cached calls read what an earlier lookup left
 * behind. Cache age follows a fake clock that the tests move by hand. The last test leaves the
 * service aside and checks the gate that limits how many lookups run at once.
 */
#include "core/tmdb/enrichment_service.h"

#include "core/caches/derived_result_caches.h"
#include "core/storage/box_store.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "framework/clock.h"
#include "local_storage_fixture.h"
#include "tmdb_test_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace tavoro;
using namespace tavoro::testing;

namespace {

class EnrichmentTest : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(QStringLiteral("p1"));
        // This language ends the cache keys that the tests spell out, as in
        // v4_movie_heat_1995_en-US, so changing it here breaks those key checks.
        setTmdbContentLanguage(*storage, QStringLiteral("en-US"));
        fake.addApiKey(kTmdbTestKey);
        fake.addMovie(fakeTitle(1, QStringLiteral("Heat"), QStringLiteral("1995-12-15"), {}, 7000, 40));
        fake.addShow(fakeTitle(70523, QStringLiteral("Dark"), QStringLiteral("2017-12-01"), {}, 6000, 50));
    }

    // Each call builds a fresh TmdbService and EnrichmentService, but all of them share the
    // fixture's storage and HTTP client. The label is the optional tag that _cacheKey may add to
    // the key.
    EnrichmentService service(std::optional<QString> label = std::nullopt)
    {
        TmdbServiceOptions options;
        options.apiBase = fake.apiBase();
        auto tmdb = std::make_shared<const TmdbService>(http, kTmdbTestKey, QStringLiteral("en-US"), TmdbKeyRejected{}, options);
        return EnrichmentService(tmdb, storage, std::move(label));
    }
    BoxFile &box() { return BoxStore::instance().box(storagebox::tmdbEnrichmentCache); }

    // Declared first, so the fake time is in place before the members below are built and goes
    // away after them.
    fw::ScopedFakeClock clock;
    fakes::FakeTmdb fake;
    std::shared_ptr<fw::HttpClient> http{std::make_shared<fw::HttpNetworkClient>()};
    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
};

} // namespace

TEST_F(EnrichmentTest, HitIsCachedUnderTitleAndIdKeys)
{
    const EnrichmentService enrichment = service();
    // Nothing has been looked up yet, so the peek must say "unresolved", which differs from a
    // known empty answer.
    EXPECT_EQ(enrichment.peekMovie(QStringLiteral("Heat"), std::nullopt, QStringLiteral("1995"), std::nullopt),
              EnrichmentPeek::unresolved());
    const auto content = runTask(enrichment.enrichMovie(QStringLiteral("Heat"), QStringLiteral("1995")));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->tmdbId, 1);
    EXPECT_EQ(content->year, QStringLiteral("1995"));
    EXPECT_TRUE(content->posterUrl->endsWith(QStringLiteral("/t/p/w500/poster.jpg")));
    // One lookup writes two entries: one under the lower-cased title with its year, the other
    // under the TMDB id it found.
    EXPECT_TRUE(box().contains(QStringLiteral("v4_movie_heat_1995_en-US")));
    EXPECT_TRUE(box().contains(QStringLiteral("v4_movie_id_1_en-US")));
    // Counted after the first lookup, so the three reads that follow, by title, from the cache and
    // by id, must leave the number unchanged.
    const int requests = fake.requestCount();
    EXPECT_EQ(runTask(enrichment.enrichMovie(QStringLiteral("Heat"), QStringLiteral("1995"))), content);
    EXPECT_EQ(enrichment.cachedMovie(QStringLiteral("Heat"), std::nullopt, QStringLiteral("1995")), content);
    EXPECT_EQ(enrichment.cachedMovieByTmdbId(1, QStringLiteral("Heat")), content);
    EXPECT_EQ(fake.requestCount(), requests);
}

TEST_F(EnrichmentTest, AnswerIsKeptUnderTheLanguageItsLookupStartedWith)
{
    const EnrichmentService enrichment = service();
    const QString before = getTmdbContentLanguage(*storage);
    // Holds the answer back so that there is a stretch of time in which the language can change
    // while the request is under way.
    fake.setResponseDelay(std::chrono::milliseconds(200));
    // The outer optional tells whether the coroutine has finished, the inner one whether it found
    // a title.
    std::optional<std::optional<EnrichedContent>> result;
    // The lambda captures nothing and takes the task and the target as parameters. Parameters are
    // kept in the coroutine frame, whereas captures would vanish with the temporary lambda at the
    // end of this statement, before the coroutine resumes. The target is still a reference, so
    // result has to outlive the run.
    auto running = [](QCoro::Task<std::optional<EnrichedContent>> task,
                      std::optional<std::optional<EnrichedContent>> &out) -> QCoro::Task<> { out = co_await std::move(task); }(
        enrichment.enrichMovie(QStringLiteral("Heat"), QStringLiteral("1995")), result);
    // Measures real time, so the limits of both loops hold although the framework clock is faked.
    QElapsedTimer timer;
    timer.start();
    // The language may change only once the request has reached the server; changed earlier, the
    // lookup might start with the new one and the test would prove nothing.
    while (fake.requestCount() == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // the language changes while the search is out
    setCatalogPreferredLanguages(*storage, {QStringLiteral("de")});
    const QString after = getTmdbContentLanguage(*storage);
    // If both languages were equal, the last two key checks would contradict each other, so the
    // test stops here.
    ASSERT_NE(after, before);
    // Uses the same timer as the first loop, so the 10 seconds count from its start and not from
    // here.
    while (!result && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(result && *result);
    EXPECT_TRUE(box().contains(QStringLiteral("v4_movie_heat_1995_") + before));
    EXPECT_TRUE(box().contains(QStringLiteral("v4_movie_id_1_") + before));
    EXPECT_FALSE(box().contains(QStringLiteral("v4_movie_id_1_") + after));
}

TEST_F(EnrichmentTest, MissIsCachedAndExpiresAfter45Days)
{
    const EnrichmentService enrichment = service();
    EXPECT_EQ(runTask(enrichment.enrichMovie(QStringLiteral("Unknown Film"), std::nullopt)), std::nullopt);
    const int requests = fake.requestCount();
    // A stored miss is an answer in itself: resolved but empty, and given without another request.
    EXPECT_EQ(enrichment.peekMovie(QStringLiteral("Unknown Film"), std::nullopt, std::nullopt, std::nullopt),
              EnrichmentPeek::resolvedEmpty());
    EXPECT_EQ(fake.requestCount(), requests);
    // Lands exactly on the limit, 24 * 45 = 1080 hours, so an entry aged 45 days to the hour must
    // already count as expired.
    clock->advance(std::chrono::hours(24 * 45));
    EXPECT_EQ(enrichment.peekMovie(QStringLiteral("Unknown Film"), std::nullopt, std::nullopt, std::nullopt),
              EnrichmentPeek::unresolved());
    // a miss of another miss version counts as nothing cached
    BoxStore::instance().box(storagebox::tmdbEnrichmentCache).put(QStringLiteral("v4_movie_old miss_en-US"),
                                         BoxValue::fromVariant(QVariantMap{{"_miss", true}, {"_missVersion", "v7"}}));
    // "Old Miss" without a year gives the key v4_movie_old miss_en-US, so this peek does reach the
    // entry planted above and turns it down for its version.
    EXPECT_FALSE(enrichment.peekMovie(QStringLiteral("Old Miss"), std::nullopt, std::nullopt, std::nullopt).resolved);
}

TEST_F(EnrichmentTest, EntriesDatedAheadOfNowAreStale)
{
    const EnrichmentService enrichment = service();
    const auto peekUnknown = [&] { return enrichment.peekMovie(QStringLiteral("Unknown Film"), std::nullopt, std::nullopt, std::nullopt); };
    // Both entries are written a year ahead; setting the clock back afterwards leaves them dated
    // in the future.
    clock->setNow(clock->now().addYears(1));
    EXPECT_EQ(runTask(enrichment.enrichMovie(QStringLiteral("Unknown Film"), std::nullopt)), std::nullopt);
    ASSERT_TRUE(runTask(enrichment.enrichMovie(QStringLiteral("Heat"), QStringLiteral("1995"))));
    // Shows that the miss was stored and readable at that time, so the later "unresolved" can only
    // come from the clock going back.
    EXPECT_EQ(peekUnknown(), EnrichmentPeek::resolvedEmpty());
    clock->setNow(clock->now().addYears(-1));
    EXPECT_EQ(peekUnknown(), EnrichmentPeek::unresolved()) << "a miss written while the clock ran a year ahead";
    const int requests = fake.requestCount();
    EXPECT_TRUE(runTask(enrichment.enrichMovie(QStringLiteral("Heat"), QStringLiteral("1995"))));
    EXPECT_GT(fake.requestCount(), requests) << "a hit written then is looked up again";
}

TEST_F(EnrichmentTest, OutageIsNeverCached)
{
    fake.setOutage(503);
    const EnrichmentService enrichment = service();
    // The caller gets the same empty answer as for a real miss; the difference shows only in the
    // box, where no entry may appear.
    EXPECT_EQ(runTask(enrichment.enrichMovie(QStringLiteral("Heat"), std::nullopt)), std::nullopt);
    EXPECT_FALSE(box().contains(QStringLiteral("v4_movie_heat_en-US")));
    fake.setOutage(0);
    // The clock has not moved, so a miss stored during the outage would still be valid and would
    // make this lookup fail.
    EXPECT_TRUE(runTask(enrichment.enrichMovie(QStringLiteral("Heat"), std::nullopt)));
}

TEST_F(EnrichmentTest, AdultAndBlankTitlesAreNeverLookedUp)
{
    const EnrichmentService enrichment = service();
    // No lookup has run before, so the resolved empty answer comes from the title alone and keeps
    // callers from starting a search.
    EXPECT_EQ(enrichment.peekMovie(QStringLiteral("XXX Night"), std::nullopt, std::nullopt, std::nullopt),
              EnrichmentPeek::resolvedEmpty());
    EXPECT_EQ(enrichment.peekMovie(QStringLiteral("   "), std::nullopt, std::nullopt, std::nullopt), EnrichmentPeek::resolvedEmpty());
    EXPECT_EQ(fake.requestCount(), 0);
}

TEST_F(EnrichmentTest, ProviderIdIsUsedWhenItFits)
{
    const EnrichmentService enrichment = service();
    // The last argument is the provider's TMDB id. With a fitting year it is used directly, so the
    // extra words in the title do no harm and no search is sent.
    const auto byId = runTask(enrichment.enrichMovie(QStringLiteral("Heat (Director's cut)"), QStringLiteral("1995"), std::nullopt, 1));
    ASSERT_TRUE(byId);
    EXPECT_EQ(fake.countFor(QStringLiteral("/3/search")), 0);
    // a year more than one off refuses the id and searches by title
    EXPECT_FALSE(EnrichmentService::acceptsProviderMovie(*byId, std::nullopt, QStringLiteral("2003")));
    // Id 1 is dated 1995, eight years from 2003, so the id is dropped and a title search must show
    // up in the count.
    runTask(enrichment.enrichMovie(QStringLiteral("Heat"), QStringLiteral("2003"), std::nullopt, 1));
    EXPECT_GT(fake.countFor(QStringLiteral("/3/search/movie")), 0);
}

TEST_F(EnrichmentTest, DatedSearchIsRedoneForAnEntryOnlineBeforeRelease)
{
    fake.addMovie(fakeTitle(50, QStringLiteral("Night Train"), QStringLiteral("2021-03-01"), {}, 900, 20));
    const EnrichmentService enrichment = service();
    // Looked up without an online date, so the film of 2021 is accepted and cached.
    runTask(enrichment.enrichMovie(QStringLiteral("Night Train"), std::nullopt));
    const QDateTime online(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_TRUE(enrichment.cachedMovie(QStringLiteral("Night Train"), std::nullopt, std::nullopt));
    // The same cached film is now refused: an entry online since January 2020 cannot be one
    // released in March 2021. Both the cached read and the peek report nothing usable, which
    // leaves the way open for a new search.
    EXPECT_FALSE(enrichment.cachedMovie(QStringLiteral("Night Train"), online, std::nullopt));
    EXPECT_FALSE(enrichment.peekMovie(QStringLiteral("Night Train"), online, std::nullopt, std::nullopt).resolved);
}

TEST_F(EnrichmentTest, TitleKeysCarryLabelLanguageAndScript)
{
    // A label in another language than the content adds _l and its code. The en-GB label below
    // adds nothing under en-US, since only the language counts and not the region. Accents stay in
    // the key.
    EXPECT_EQ(service(QStringLiteral("fr"))._cacheKey(ContentType::movie, QString::fromUtf8("Amélie"), QStringLiteral("2001")),
              QString::fromUtf8("v4_movie_amélie_2001_en-US_lfr"));
    EXPECT_EQ(service(QStringLiteral("en-GB"))._cacheKey(ContentType::movie, QString::fromUtf8("Amélie"), QStringLiteral("2001")),
              QString::fromUtf8("v4_movie_amélie_2001_en-US"));
    // A title in Cyrillic letters gets the extra ending _s2, which the Latin titles above do not
    // have.
    EXPECT_TRUE(service()._cacheKey(ContentType::series, QString::fromUtf8("Брат"), std::nullopt).endsWith(QStringLiteral("_s2")));
}

TEST_F(EnrichmentTest, NonLatinTitleIsReplacedForLatinOnlyProfiles)
{
    fake.addMovie(fakeTitle(60, QString::fromUtf8("Брат"), QStringLiteral("1997-05-17"), {}, 500, 5));
    setCatalogPreferredLanguages(*storage, {QStringLiteral("fr"), QStringLiteral("en")});
    // The entry's own title and the TMDB title are both Cyrillic, so there is no Latin text to
    // show and the title stays empty.
    const auto latin = runTask(service().enrichMovie(QString::fromUtf8("FR: Брат"), std::nullopt, std::nullopt, 60));
    ASSERT_TRUE(latin);
    EXPECT_EQ(latin->title, QString());
    fake.addMovie(fakeTitle(61, QString::fromUtf8("Брат 3"), QStringLiteral("1998-05-17"), {}, 500, 5));
    // Here the entry's title is Latin, so it takes the place of the Cyrillic TMDB title.
    const auto cleaned = runTask(service().enrichMovie(QStringLiteral("Brother 3"), std::nullopt, std::nullopt, 61));
    EXPECT_EQ(cleaned->title, QStringLiteral("Brother 3"));
    // With Russian among the languages the TMDB title is kept. The id was already looked up under
    // the earlier languages, so that result must not decide the title now.
    setCatalogPreferredLanguages(*storage, {QStringLiteral("fr"), QStringLiteral("ru")});
    EXPECT_EQ(runTask(service().enrichMovie(QStringLiteral("Brother 3"), std::nullopt, std::nullopt, 61))->title,
              QString::fromUtf8("Брат 3"));
}

TEST_F(EnrichmentTest, SeriesLookups)
{
    const EnrichmentService enrichment = service();
    // The year in brackets and the MULTI tag must not hinder the search for "Dark".
    const auto dark = runTask(enrichment.enrichSeries(QStringLiteral("Dark (2017) MULTI")));
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->tmdbId, 70523);
    EXPECT_EQ(enrichment.cachedSeriesByTmdbId(70523, QStringLiteral("Dark")), dark);
    // The peek takes the raw title again, so it has to be reduced to the same key as in the
    // lookup.
    EXPECT_EQ(enrichment.peekSeries(QStringLiteral("Dark (2017) MULTI"), std::nullopt, std::nullopt), EnrichmentPeek::with(*dark));
}

namespace {
// Takes a slot of the gate and holds it until the flag is set. The id is noted inside the gated
// function, so order shows when a slot was granted and not when the task was made. The flag is
// read again only after a 5 ms wait on the framework clock, so a test has to advance the clock as
// well as set it. The gate and order are held by reference and must outlive the task.
QCoro::Task<int> gatedTask(EnrichmentConcurrency &gate, std::vector<int> &order, int id, std::shared_ptr<bool> release)
{
    co_return co_await gate.run<int>([&order, id, release]() -> QCoro::Task<int> {
        order.push_back(id);
        while (!*release)
            co_await fw::Clock::instance().delay(std::chrono::milliseconds(5));
        co_return id;
    });
}
} // namespace

TEST_F(EnrichmentTest, ConcurrencyGateRunsTwoAndHandsSlotsInArrivalOrder)
{
    EnrichmentConcurrency gate;
    std::vector<int> order;
    // Two flags, so that task 1 can give up its slot while task 2 keeps its own.
    auto first = std::make_shared<bool>(false);
    auto rest = std::make_shared<bool>(false);
    auto a = gatedTask(gate, order, 1, first);
    auto b = gatedTask(gate, order, 2, rest);
    auto c = gatedTask(gate, order, 3, rest);
    auto d = gatedTask(gate, order, 4, rest);
    // The tasks run at once up to their first wait, so two hold slots and two queue before the
    // event loop has turned.
    EXPECT_EQ(gate.running(), 2);
    EXPECT_EQ(gate.waiting(), 2);
    *first = true;
    // One step as long as the wait in gatedTask wakes task 1, which sees its flag and frees its
    // slot.
    clock->advance(std::chrono::milliseconds(5));
    QCoreApplication::processEvents();
    // a newcomer does not jump the queue while the freed slot is being handed over
    auto e = gatedTask(gate, order, 5, rest);
    QCoreApplication::processEvents();
    // Task 3 now holds the freed slot beside task 2; a third runner would mean that task 5 had
    // slipped in.
    EXPECT_EQ(gate.running(), 2);
    *rest = true;
    // Several rounds are needed, because a task that gets a slot late has to pass through its own
    // waits and hand-over before the next one can start.
    for (int i = 0; i < 10; ++i) {
        clock->advance(std::chrono::milliseconds(5));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(gate.running(), 0);
}
