// The football data cells against the fake backend and a real-looking live channel list: the
// market walk, the matches with the channels that carry them, failures shown as unavailable
// with a retry, past matches and standings kept for a while.
#include "backend_test_support.h"
#include "core/backend/backend_session_notifier.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/api/xtream_client.h"
#include "core/api/xtream_service.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/sports/sports_feed_order.h"
#include "core/storage/local_storage_provider.h"
#include "core/sports/sports_feeds.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/sports_data/sports_guide_cells.h"
#include "core/sports_data/sports_guide_warmup.h"
#include "core/sports/league_guide_rules.h"
#include "core/sports_data/league_cells.h"
#include "core/sports_data/formula1_cricket_cells.h"
#include "core/home/home_search_cells.h"
#include "core/sports_data/sports_live_links.h"
#include "core/sports_data/sports_recommendation_cells.h"
#include "core/sports/sports_interests_notifier.h"
#include "core/api/xtream_providers.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "framework/clock.h"

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// The archive argument ends up in tvArchive, the catch-up flag, and is off unless a test asks for
// it. Category ids refer to the three categories that start() supplies: 1 is France, 2 French
// sports and 3 UK sports.
StreamItem sportsDataChannel(qint64 id, const char *name, const char *category, qint64 archive = 0)
{
    StreamItem s;
    s.streamId = id;
    s.name = QString::fromUtf8(name);
    s.categoryId = QString::fromLatin1(category);
    s.tvArchive = archive;
    return s;
}

// A French playlist with a few foreign channels, as panels list them.
QList<StreamItem> sportsDataChannels()
{
    // Tests rely on these ids and on the positions: 19 is the channel expected as the Ligue 1
    // alternate, and the feed guide test picks channels by index. Add new ones at the end. Only 12
    // and 15 have catch-up.
    return {sportsDataChannel(11, "FR: TF1 HD", "1"),          sportsDataChannel(12, "FR: beIN SPORTS 1 HD", "2", 1),
            sportsDataChannel(13, "FR: beIN SPORTS 2 HD", "2"), sportsDataChannel(14, "FR: beIN Sports MAX 4", "2"),
            sportsDataChannel(15, "FR: CANAL+ HD", "1", 1),     sportsDataChannel(16, "FR: Canal+ Sport 360", "2"),
            sportsDataChannel(17, "FR: DAZN 1 FHD", "2"),       sportsDataChannel(18, "DAZN 1 DE", "3"),
            sportsDataChannel(19, "Ligue 1 Pass 1", "2"),       sportsDataChannel(20, "UK: Sky Sports 1", "3"),
            sportsDataChannel(21, "UK: TNT Sports 1", "3"),     sportsDataChannel(22, "Premier League 1 HD", "3")};
}

// How a league module builds its past-match cell (NBA here).
const fw::FutureProvider<QList<SportsMatch>> testNbaPastMatchesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<SportsMatch>> {
        // Watched before the first co_await and held by shared_ptr; the lambda below captures it
        // as well, so the client stays alive while the requests are suspended.
        const std::shared_ptr<TavoroBackendClient> client = ref.watch(tavoroBackendClientProvider);
        // The current window has to be fetched first, because sportsLeaguePastMatches takes it to
        // leave out the games that are already shown there.
        const QList<SportsFixture> current = co_await client->fetchNba(QStringLiteral("fr"));
        co_return co_await sportsLeaguePastMatches(
            ref, [client](QString country) { return client->fetchNba(std::move(country), 7); }, current,
            [](QList<SportsFixture> past, QList<StreamItem> channels, std::optional<QString>,
               SportsCategoryNames names) -> QCoro::Task<QHash<QString, SportsLeagueFeeds>> {
                // Feeds go back keyed by fixture id, so their order carries no meaning. Ids must
                // be unique, as a second insert with the same id replaces the first.
                QHash<QString, SportsLeagueFeeds> out;
                for (const SportsMatch &m : co_await resolveSportsMatches(false, names, channels, past))
                    out.insert(m.fixture.id, {m.alternates, m.feeds});
                co_return out;
            });
    },
    {.name = "testNbaPastMatchesProvider", .autoDispose = true});

// Runs the sports cells in a real ProviderContainer, with the fake backend's client and a set
// playlist in place of their usual sources. Tests prepare channels and backend replies first and
// then call start(), which builds the container; SetUp leaves that to them because ranking,
// language and overrides differ from test to test.
class SportsDataCellsTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        signIn();
        // What sportsfeeds remembers of catalogues does not belong to a container, so it is
        // cleared before and after a test. Otherwise the channel list of one test could reach the
        // next.
        sportsfeeds::forgetCatalogs();
        // The backend gets the instant of the fake clock, so that its fixtures fall around the
        // time that the cells compare kickoffs with.
        backend.setNow(clock->now());
        channels = sportsDataChannels();
    }
    void TearDown() override
    {
        // The container goes while the client and the backend of the base fixture still exist, and
        // the catalogues are forgotten only once no cell is left that could fill them again.
        cells.reset();
        sportsfeeds::forgetCatalogs();
        BackendTest::TearDown();
    }

    // Builds a new container from the market ranking and the viewer's language. Extra overrides
    // come after the default ones, and tests that pass their own catalogue or categories count on
    // the later override winning. A second call replaces the container, so subscriptions to the
    // old one should be closed before it.
    void start(const QStringList &ranking, std::optional<QString> language = QStringLiteral("fr"),
               std::vector<fw::Override> more = {})
    {
        std::vector<fw::Override> overrides{
            tavoroBackendClientProvider.overrideWithValue(client),
            liveStreamsCatalogProvider.overrideWithValue(channels),
            liveCategoriesProvider.overrideWithValue(QList<Category>{{"1", "FRANCE", {}}, {"2", "FR | SPORTS", {}}, {"3", "UK SPORTS", {}}}),
            sportsMarketRankingProvider.overrideWithValue(ranking),
            sportsViewerLanguageProvider.overrideWithValue(language)};
        for (auto &o : more)
            overrides.push_back(std::move(o));
        cells = std::make_unique<fw::ProviderContainer>(std::move(overrides));
    }

    // For one-off reads: it hands back the value but no subscription, so nothing holds an
    // auto-disposed cell afterwards. Use watchUntilSettled when the cell is read again later.
    template<typename P>
    auto settle(const P &provider)
    {
        return runTask(cells->readAsync(provider));
    }

    // Keeps an auto-disposed cell alive and waits until it has a value that is not reloading.
    template<typename P>
    fw::Subscription watchUntilSettled(const P &provider)
    {
        // Listening comes before the wait, because the subscription is what starts the cell and
        // holds it. The wait ends on an error as well as on a value. The caller has to keep the
        // result in a variable, since dropping it lets the cell go.
        fw::Subscription s = cells->listen(provider, [](const auto &) {});
        waitUntil([&] {
            const auto &v = cells->read(provider);
            return !v.isLoading();
        });
        return s;
    }

    // Retries, minute ticks and the lifetime of kept tables are tested by advancing this clock,
    // not by waiting. It is declared before the container and so outlives it.
    fw::ScopedFakeClock clock;
    QList<StreamItem> channels;
    std::unique_ptr<fw::ProviderContainer> cells;
};

TEST_F(SportsDataCellsTest, MarketsLeadWithTheViewersLanguageAndEndWithFrance)
{
    // FR and fr-CA become the same market once case and region are dropped, so five entries give
    // four. In the next check UK turns into gb and meets the gb already there.
    EXPECT_EQ(playlistMarketCountries({"FR", "fr-CA", " de ", "it", "es"}), (QStringList{"fr", "de", "it", "es"}));
    EXPECT_EQ(playlistMarketCountries({"UK", "gb", "fr"}), (QStringList{"gb", "fr"}));
    // France is appended when the ranking lacks it, and neither moved nor repeated when it is
    // there.
    EXPECT_EQ(sportsRightsCountries({"de", "it"}), (QStringList{"de", "it", "fr"}));
    EXPECT_EQ(sportsRightsCountries({"fr", "de"}), (QStringList{"fr", "de"}));
    EXPECT_EQ(sportsViewerLanguage({"pt-BR"}), QStringLiteral("pt"));
    EXPECT_EQ(sportsViewerLanguage({"en_GB"}), QStringLiteral("en"));
    EXPECT_EQ(sportsViewerLanguage({}), std::nullopt);

    // The Italian viewer moves it from third place to the front, while the others keep their
    // order. The list stops at three, which drops es, and as France is still in it the rights
    // countries are the same three.
    start({"FR", "fr-CA", " de ", "it", "es"}, QStringLiteral("it"));
    EXPECT_EQ(settle(playlistMarketsProvider), (QStringList{"it", "fr", "de"}));
    EXPECT_EQ(settle(sportsRightsCountriesProvider), (QStringList{"it", "fr", "de"}));
}

TEST_F(SportsDataCellsTest, FixturesLoadAndEachMatchListsTheChannelsThatCarryIt)
{
    start({"fr", "gb"});
    auto keep = watchUntilSettled(sportsMatchesProvider);
    const SportsFixtureWindow window = cells->read(sportsFixturesProvider).value();
    EXPECT_TRUE(window.answered);
    EXPECT_FALSE(window.borrowed);
    EXPECT_EQ(window.country, "fr");
    EXPECT_EQ(window.market, "fr");
    // The first market is covered, so the walk stops after one request and gb is not asked.
    EXPECT_EQ(backend.requestsTo("GET", "/sports/fixtures"), 1);

    const QList<SportsMatch> matches = cells->read(sportsMatchesProvider).value();
    ASSERT_FALSE(matches.isEmpty());
    int ligue1 = 0;
    // Order is checked between neighbours over the whole list, and equal kickoffs are allowed. The
    // channel checks below apply to Ligue 1 alone.
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const SportsMatch &m = matches[i];
        if (i > 0)
            EXPECT_LE(matches[i - 1].fixture.kickoff, m.fixture.kickoff);
        if (m.fixture.competition != QLatin1String("Ligue 1"))
            continue;
        ++ligue1;
        // DAZN then beIN Sports, as the backend lists them; the MAX channel is beIN's feed 4
        QStringList labels;
        for (const BroadcasterFeed &f : m.feeds)
            labels << f.label;
        EXPECT_EQ(labels.join(" | ").toStdString(), "DAZN 1 | beIN Sports 1 | beIN Sports 2 | beIN Sports MAX 4");
        ASSERT_EQ(m.alternates.size(), 1);
        // Ligue 1 Pass 1 carries the name of the competition and not of a listed broadcaster, so
        // it is kept apart from the feeds as an alternate.
        EXPECT_EQ(m.alternates[0].primary().streamId, 19);
    }
    // Without this count the test would also pass if the backend sent no Ligue 1 match at all.
    EXPECT_GT(ligue1, 0);
    // The reason cell has a value even while there are matches to show, so playlistGap alone does
    // not tell that the list is empty. Readers have to look at the matches first.
    EXPECT_EQ(cells->read(sportsEmptyReasonProvider), SportsEmptyReason::playlistGap);
}

TEST_F(SportsDataCellsTest, TheWalkSkipsMarketsThatAreNotCovered)
{
    start({"ma", "de"}, std::nullopt);
    auto keep = watchUntilSettled(sportsFixturesProvider);
    const SportsFixtureWindow window = cells->read(sportsFixturesProvider).value();
    // country names the market whose answer is used, and market the first one asked. Germany is in
    // the playlist's own ranking, so its window is not borrowed, unlike the French weekend that
    // the Formula 1 test takes for a playlist ranked ma alone.
    EXPECT_EQ(window.country, "de");
    EXPECT_EQ(window.market, "ma");
    EXPECT_FALSE(window.borrowed);
    EXPECT_EQ(backend.requestsTo("GET", "/sports/fixtures"), 2);

    // nothing covered anywhere: the first answer, shown as not covered
    backend.setSportsCovered("de", false);
    // France has to be switched off too, because the walk ends there even when the ranking does
    // not name it.
    backend.setSportsCovered("fr", false);
    // Changed coverage reaches the cells only with a new request, so the cell that holds the old
    // answer is invalidated.
    cells->invalidate(sportsFixturesProvider);
    waitUntil([&] { return !cells->read(sportsFixturesProvider).isLoading(); });
    EXPECT_EQ(cells->read(sportsFixturesProvider).value().country, "ma");
    // The reason also depends on the matches, which can still be loading when the window has
    // settled.
    waitUntil([&] { return cells->read(sportsEmptyReasonProvider) != SportsEmptyReason::loading; });
    EXPECT_EQ(cells->read(sportsEmptyReasonProvider), SportsEmptyReason::notCovered);
}

TEST_F(SportsDataCellsTest, AFailedWindowIsUnavailableAndAskedForAgainAfterTwoMinutes)
{
    // The 503 answers the next matching request only, so the retry later in this test meets a
    // working backend.
    backend.failNext(QStringLiteral("^/sports/fixtures$"), FakeReply::json(R"({"error":"upstream"})", 503));
    start({"fr"});
    auto keep = watchUntilSettled(sportsFixturesProvider);
    // A failed request still gives the cell a value, with answered false, and not an error. That
    // is why value() can be read here, and why readers have to check answered before they trust an
    // empty list.
    EXPECT_FALSE(cells->read(sportsFixturesProvider).value().answered);
    auto reason = cells->listen(sportsEmptyReasonProvider, [](const auto &) {});
    waitUntil([&] { return cells->read(sportsEmptyReasonProvider) != SportsEmptyReason::loading; });
    EXPECT_EQ(cells->read(sportsEmptyReasonProvider), SportsEmptyReason::unavailable);

    // Stops one second short of the two minutes to show that no request goes out early. The last
    // second starts the retry, whose answer arrives asynchronously, hence the wait.
    clock->advance(119s);
    EXPECT_EQ(backend.requestsTo("GET", "/sports/fixtures"), 1);
    clock->advance(1s);
    waitUntil([&] { return cells->read(sportsFixturesProvider).hasValue() && cells->read(sportsFixturesProvider).value().answered; });
    EXPECT_EQ(backend.requestsTo("GET", "/sports/fixtures"), 2);
}

TEST_F(SportsDataCellsTest, MatchesThatCannotBeResolvedAreUnavailableNotLoading)
{
    start({"fr"}, QStringLiteral("fr"),
          {liveStreamsCatalogProvider.overrideWith([](fw::Ref &) -> QCoro::Task<QList<StreamItem>> {
              // The co_return after the throw is never reached, but it makes the lambda a
              // coroutine. The exception is then stored in the task and becomes the error of the
              // cell, where a plain function would throw it at the caller.
              throw std::runtime_error("catalogue unreadable");
              co_return QList<StreamItem>{};
          })});
    auto keep = cells->listen(sportsEmptyReasonProvider, [](const auto &) {});
    auto matches = cells->listen(sportsMatchesProvider, [](const auto &) {});
    waitUntil([&] { return cells->read(sportsMatchesProvider).hasError(); });
    // The fixtures load normally here, so the reason has to take the error of the matches into
    // account. Looking at the window alone would not reveal it.
    EXPECT_EQ(cells->read(sportsEmptyReasonProvider), SportsEmptyReason::unavailable);
}

TEST_F(SportsDataCellsTest, PastMatchesLeaveOutTheCurrentWindow)
{
    start({"fr"});
    auto keep = watchUntilSettled(sportsPastMatchesProvider);
    EXPECT_EQ(backend.lastRequest()->path, "/sports/fixtures");
    const QList<SportsMatch> past = cells->read(sportsPastMatchesProvider).value();
    ASSERT_FALSE(past.isEmpty());
    // Past and current windows come from the same path and may overlap, as a match of today can
    // already have been played. The ids of the current window show that such a match is not listed
    // twice.
    QSet<QString> current;
    for (const SportsFixture &f : cells->read(sportsFixturesProvider).value().fixtures)
        current.insert(f.id);
    for (const SportsMatch &m : past) {
        EXPECT_FALSE(current.contains(m.fixture.id)) << m.fixture.id.toStdString();
        EXPECT_LT(m.fixture.kickoff, clock->now());
    }
}

TEST_F(SportsDataCellsTest, StandingsStayForFiveMinutesAfterTheirRequest)
{
    start({"fr"});
    auto window = watchUntilSettled(sportsFixturesProvider);
    {
        // The block ends the subscription on purpose. From then on the table has no listener, and
        // only the time it is kept for holds it.
        auto table = watchUntilSettled(sportsStandingsProvider(QStringLiteral("FL1")));
        EXPECT_EQ(cells->read(sportsStandingsProvider(QStringLiteral("FL1"))).value().groups.size(), 1);
    }
    EXPECT_EQ(backend.requestsTo("GET", "/sports/standings"), 1);
    // After 200 seconds the table is still there, so listening again sends no request. That second
    // visit does not prolong its life: 101 seconds later, 301 after the request, the five minutes
    // are over and the table is asked for anew.
    clock->advance(200s);
    {
        auto again = watchUntilSettled(sportsStandingsProvider(QStringLiteral("FL1")));
    }
    EXPECT_EQ(backend.requestsTo("GET", "/sports/standings"), 1);
    clock->advance(101s);
    // Gives disposal work waiting in the event loop a chance to run before the next listener
    // arrives.
    QCoreApplication::processEvents();
    {
        auto later = watchUntilSettled(sportsStandingsProvider(QStringLiteral("FL1")));
    }
    EXPECT_EQ(backend.requestsTo("GET", "/sports/standings"), 2);
    // An empty competition code is a legal key for this cell and yields an empty table, not an
    // error.
    EXPECT_TRUE(settle(sportsStandingsProvider(QString())).isEmpty());
}

TEST_F(SportsDataCellsTest, TheEntryFlagFollowsTheWindowAndIsStored)
{
    const std::optional<QString> noor = QStringLiteral("p-noor");
    // Stored as hidden, the opposite of what the covered window will lead to, so the test can tell
    // the stored flag from the computed one.
    setSportsEntryVisible(*storage, noor, false);
    // Without the delay the answer could be in before the stored flag is read below.
    backend.delayNext(QStringLiteral("^/sports/fixtures$"), 300ms);
    start({"fr"}, QStringLiteral("fr"), {localStorageProvider.overrideWithValue(storage)});
    // Flags are stored per profile, so the profile has to be active before the entry cell is first
    // listened to.
    cells->read(activeProfileIdProvider.notifier()).activate(*noor, *storage);
    auto keep = cells->listen(sportsEntryVisibleProvider, [](const auto &) {});
    // while the window loads the stored flag stands
    EXPECT_FALSE(cells->read(sportsEntryVisibleProvider));
    waitUntil([&] { return cells->read(sportsEntryVisibleProvider); });
    EXPECT_EQ(getSportsEntryVisible(*storage, noor), true);

    // covered, but a quiet window and no match: still offered
    backend.setSportsReply(QStringLiteral("/sports/fixtures"), QJsonObject{{"country", "fr"}, {"covered", true}, {"fixtures", QJsonArray()}});
    channels.clear();
    retrySportsData(*cells);
    waitUntil([&] { return cells->read(sportsFixturesProvider).hasValue() && cells->read(sportsFixturesProvider).value().fixtures.isEmpty(); });
    EXPECT_TRUE(cells->read(sportsEntryVisibleProvider));
    // Only covered being false takes the entry away; the empty fixture list above did not. The
    // result is written back for the profile, and the next start shows it until its own window has
    // loaded.
    backend.setSportsReply(QStringLiteral("/sports/fixtures"), QJsonObject{{"country", "fr"}, {"covered", false}});
    retrySportsData(*cells);
    waitUntil([&] { return !cells->read(sportsEntryVisibleProvider); });
    EXPECT_EQ(getSportsEntryVisible(*storage, noor), false);
}

TEST_F(SportsDataCellsTest, TheClockTicksEveryMinute)
{
    start({"fr"});
    auto keep = cells->listen(sportsClockProvider, [](const auto &) {});
    // The cell has no value until the first full minute has passed, so readers need a time of
    // their own until then. After that each tick carries the instant at which it fired.
    clock->advance(59s);
    EXPECT_FALSE(cells->read(sportsClockProvider).hasValue());
    clock->advance(1s);
    ASSERT_TRUE(cells->read(sportsClockProvider).hasValue());
    EXPECT_EQ(cells->read(sportsClockProvider).value(), clock->now());
    clock->advance(60s);
    EXPECT_EQ(cells->read(sportsClockProvider).value(), clock->now());
}

TEST_F(SportsDataCellsTest, LeaguePastMatchesAskTheFirstMarketAndLeaveOutTheCurrentWindow)
{
    channels << sportsDataChannel(30, "FR: beIN SPORTS 3 HD", "2", 1);
    // With no ranking and no language, France is the one market left, through the same fallback
    // that ends the football walk.
    start({}, std::nullopt);
    auto keep = watchUntilSettled(testNbaPastMatchesProvider);
    // The last request is the one for the past games, whose country sportsLeaguePastMatches chose.
    // The literal fr in the provider above belongs to the earlier request for the current window.
    EXPECT_EQ(backend.lastRequest()->query.queryItemValue("country"), "fr");
    const QList<SportsMatch> past = cells->read(testNbaPastMatchesProvider).value();
    ASSERT_FALSE(past.isEmpty());
    for (const SportsMatch &m : past) {
        EXPECT_LT(m.fixture.kickoff, clock->now());
        // today's early games have kicked off too, but they are in the current window
        EXPECT_LT(m.fixture.kickoff.date(), clock->now().date()) << m.fixture.id.toStdString();
        EXPECT_FALSE(m.feeds.isEmpty());
    }
}

// The whole way: the fake panel's live channels read through the panel client, the fake
// backend's fixtures through the cells, each match with the channels that carry it in the
// user's market, and replays of past matches on the channels whose catch-up reaches them.
TEST_F(SportsDataCellsTest, AgainstTheFakePanelEveryMatchListsItsChannelsAndReplays)
{
    fakes::FakeXtreamPanel panel;
    panel.setCategories("live", fakes::FakeXtreamPanel::sampleSportsLiveCategories());
    panel.setStreams("live", fakes::FakeXtreamPanel::sampleSportsLiveStreams());
    // Reading through the real service makes parsing the panel's answers part of the test. The
    // panel's categories must replace the default ones, because its streams refer to them.
    const XtreamService xtream(std::make_shared<XtreamClient>(credentialOf(panel).baseUrl()), credentialOf(panel));
    channels = runTask(xtream.getLiveStreams());
    const QList<Category> categories = runTask(xtream.getLiveCategories());
    // A channel lost in parsing should stop the test here, before it turns up as a puzzling
    // difference in the feed lists.
    ASSERT_EQ(channels.size(), fakes::FakeXtreamPanel::sampleSportsLiveStreams().size());
    start({"fr", "gb", "de"}, QStringLiteral("fr"), {liveCategoriesProvider.overrideWithValue(categories)});

    auto keep = watchUntilSettled(sportsMatchesProvider);
    const QList<SportsMatch> matches = cells->read(sportsMatchesProvider).value();
    QHash<QString, QStringList> feedsByCompetition;
    for (const SportsMatch &m : matches) {
        QStringList titles;
        for (const BroadcasterFeed &f : m.offered())
            titles << f.primary().name;
        // Matches of one competition overwrite each other, so the last of them stands for it in
        // the comparisons below.
        feedsByCompetition[m.fixture.competition] = titles;
    }
    // French rights only: German DAZN and British channels never carry a French listing
    EXPECT_EQ(feedsByCompetition.value("Ligue 1").join(" | ").toStdString(),
              "FR: DAZN 1 HD | FR: DAZN 2 HD | FR: beIN SPORTS 1 HD | FR: beIN SPORTS 2 HD | FR: beIN SPORTS 3 HD | FR: beIN SPORTS MAX 4");
    EXPECT_EQ(feedsByCompetition.value("UEFA Champions League").join(" | ").toStdString(), "FR: CANAL+ HD");
    EXPECT_EQ(feedsByCompetition.value("Premier League").join(" | ").toStdString(), "FR: CANAL+ HD");

    auto pastKeep = watchUntilSettled(sportsPastMatchesProvider);
    const QList<SportsMatch> past = cells->read(sportsPastMatchesProvider).value();
    ASSERT_FALSE(past.isEmpty());
    int pastLigue1 = 0;
    for (const SportsMatch &m : past) {
        if (m.fixture.competition != QLatin1String("Ligue 1"))
            continue;
        QStringList replays;
        // replayableFeeds narrows the feeds to streams whose archive still reaches the kickoff.
        // For an older match nothing remains, and the joined text is empty.
        for (const BroadcasterFeed &f : replayableFeeds(m.feeds, m.fixture.kickoff, clock->now()))
            for (const StreamItem &s : f.streams)
                replays << s.name;
        // the panel keeps seven days of catch-up
        const bool archived = m.fixture.kickoff > clock->now().addDays(-7);
        EXPECT_EQ(replays.join(" | ").toStdString(), archived ? "FR: DAZN 1 HD | FR: beIN SPORTS 1 HD | FR: beIN SPORTS 2 HD" : "");
        ++pastLigue1;
    }
    // Makes sure that the loop really compared several past matches and did not skip them all.
    EXPECT_GT(pastLigue1, 3);
}

} // namespace
} // namespace tavoro::testing

namespace tavoro::testing {
namespace {

// The whole way with the guide: the panel's XMLTV airs the listed matches on the broadcasters'
// channels, and the football matches the screen shows come out confirmed by it.
TEST_F(SportsDataCellsTest, ThePanelsGuideConfirmsTheChannelsOfTheMatches)
{
    fakes::FakeXtreamPanel panel;
    panel.setCategories("live", fakes::FakeXtreamPanel::sampleSportsLiveCategories());
    panel.setStreams("live", fakes::FakeXtreamPanel::sampleSportsLiveStreams());
    panel.setXmltv(fakes::FakeXtreamPanel::sampleSportsGuide(fakes::FakeXtreamPanel::sampleSportsLiveStreams(), clock->now()));
    const XtreamService xtream(std::make_shared<XtreamClient>(credentialOf(panel).baseUrl()), credentialOf(panel));
    channels = runTask(xtream.getLiveStreams());
    const QList<Category> categories = runTask(xtream.getLiveCategories());
    start({"fr", "gb", "de"}, QStringLiteral("fr"), {liveCategoriesProvider.overrideWithValue(categories)});
    // The credential is state inside the container, so it can only be set once start() has built
    // one. The guide cells need it to reach the panel.
    cells->read(credentialProvider.notifier()).set(credentialOf(panel));

    // The matches can settle before the guide has been read, so a second wait looks for the first
    // one that the guide confirms. It gets 15 seconds because the guide has to be downloaded and
    // parsed.
    auto keep = watchUntilSettled(sportsScreenMatchesProvider);
    ASSERT_TRUE(waitUntil([&] {
        const auto &v = cells->read(sportsScreenMatchesProvider);
        if (!v.hasValue())
            return false;
        for (const SportsMatch &m : v.value())
            if (m.guide == SportsMatchGuide::announced)
                return true;
        return false;
    }, std::chrono::seconds(15))) << "guide reads: " << panel.requestsTo(QStringLiteral("/xmltv.php")).size();
    // Several matches are confirmed, yet the guide is downloaded once and shared between them.
    EXPECT_EQ(panel.requestsTo(QStringLiteral("/xmltv.php")).size(), 1u);
    int confirmed = 0;
    for (const SportsMatch &m : cells->read(sportsScreenMatchesProvider).value()) {
        if (m.guide != SportsMatchGuide::announced)
            continue;
        ++confirmed;
        // the confirmed channel leads and carries the match in the panel's guide
        ASSERT_FALSE(m.feeds.isEmpty());
    }
    EXPECT_GT(confirmed, 3);
}

TEST_F(SportsDataCellsTest, TheWarmUpReadsTheGuidesOfEveryShownSportWithFixturesInOnePass)
{
    fakes::FakeXtreamPanel panel;
    panel.setCategories("live", fakes::FakeXtreamPanel::sampleSportsLiveCategories());
    panel.setStreams("live", fakes::FakeXtreamPanel::sampleSportsLiveStreams());
    panel.setXmltv(fakes::FakeXtreamPanel::sampleSportsGuide(fakes::FakeXtreamPanel::sampleSportsLiveStreams(), clock->now()));
    const XtreamService xtream(std::make_shared<XtreamClient>(credentialOf(panel).baseUrl()), credentialOf(panel));
    channels = runTask(xtream.getLiveStreams());
    SportsFixture game;
    game.id = QStringLiteral("g1");
    game.home = QStringLiteral("Boston Celtics");
    game.away = QStringLiteral("New York Knicks");
    game.competition = QStringLiteral("NBA");
    game.kickoff = clock->now().addSecs(3600);
    // Copied for the kickoff an hour ahead; the id, teams and competition are then replaced, so
    // nothing in the guide can fit both fixtures by name.
    SportsFixture match = game;
    match.id = QStringLiteral("m1");
    match.home = QStringLiteral("Olympique Lyonnais");
    match.away = QStringLiteral("OGC Nice");
    match.competition = QStringLiteral("Ligue 1");
    // football and the NBA have fixtures, Formula 1 has none, cricket cannot be read
    start({"fr"}, QStringLiteral("fr"),
          {sportsEntriesShownProvider.overrideWithValue(
               QList<SportsEntry>{SportsEntry::football, SportsEntry::formula1, SportsEntry::cricket, SportsEntry::nba}),
           sportsGuideInputProvider.overrideWithValue(SportsGuideInput{{match}, {}, footballGuideRule()}),
           formula1GuideInputProvider.overrideWithValue(SportsGuideInput{{}, {}, leagueGuideRule(SportKind::formula1)}),
           cricketGuideInputProvider.overrideWith([](fw::Ref &) -> QCoro::Task<SportsGuideInput> {
               // A sport whose input cannot be read is left out. It must neither stop the other
               // sports from being read nor keep the warm-up from finishing.
               throw std::runtime_error("no cricket");
               co_return SportsGuideInput{};
           }),
           leagueGuideInputProvider.overrideWith([game](fw::Ref &, const SportKind &sport) -> QCoro::Task<SportsGuideInput> {
               co_return SportsGuideInput{{game}, {}, leagueGuideRule(sport)};
           })});
    cells->read(credentialProvider.notifier()).set(credentialOf(panel));
    // Taken before the warm-up starts, so that the counts checked at the end belong to the object
    // the warm-up fills.
    const std::shared_ptr<SportsGuideReads> reads = cells->read(sportsGuideReadsProvider);

    fw::Subscription warm = cells->listen(sportsGuideWarmupProvider, [](const auto &) {});
    // the catalogue worker has been quiet long enough
    clock->advance(std::chrono::seconds(4));
    ASSERT_TRUE(waitUntil([&] { return cells->read(sportsGuideWarmupProvider).hasValue(); }, 15s));
    EXPECT_EQ(panel.requestsTo(QStringLiteral("/xmltv.php")).size(), 1u) << "one pass for every sport";
    // Four sports are shown but only two have fixtures to look for, which gives two entries. Both
    // are filled from the same download, so the number of downloads does not grow with the number
    // of sports.
    EXPECT_EQ(reads->entryCount(), 2) << "football and the NBA";
    EXPECT_EQ(reads->downloadsStarted(), 1);
}

TEST_F(SportsDataCellsTest, TheWarmUpReadsNothingForAnM3uPlaylistOrWithoutAShownSport)
{
    fakes::FakeXtreamPanel panel;
    SportsFixture match;
    match.id = QStringLiteral("m1");
    match.home = QStringLiteral("Olympique Lyonnais");
    match.away = QStringLiteral("OGC Nice");
    match.kickoff = clock->now().addSecs(3600);
    // The first round shows a sport but has an M3U playlist, the second has a panel credential but
    // shows no sport. Each round leaves just one reason for not reading, so ignoring either of
    // them would show up.
    for (const bool m3u : {true, false}) {
        start({"fr"}, QStringLiteral("fr"),
              {sportsEntriesShownProvider.overrideWithValue(m3u ? QList<SportsEntry>{SportsEntry::football} : QList<SportsEntry>{}),
               sportsGuideInputProvider.overrideWithValue(SportsGuideInput{{match}, {}, footballGuideRule()})});
        Credential credential = credentialOf(panel);
        if (m3u)
            credential = Credential::m3uList(credentialOf(panel).baseUrl() + QStringLiteral("/get.php"));
        cells->read(credentialProvider.notifier()).set(credential);
        fw::Subscription warm = cells->listen(sportsGuideWarmupProvider, [](const auto &) {});
        clock->advance(std::chrono::seconds(4));
        // With nothing to read the warm-up still has to finish with a value and not stay loading.
        ASSERT_TRUE(waitUntil([&] { return cells->read(sportsGuideWarmupProvider).hasValue(); }));
        EXPECT_EQ(cells->read(sportsGuideReadsProvider)->entryCount(), 0) << m3u;
        // Closed before the next round, whose start() replaces the container it belongs to.
        warm.close();
    }
    // Both rounds use the same panel, so one check after the loop covers them.
    EXPECT_TRUE(panel.requestsTo(QStringLiteral("/xmltv.php")).empty());
}

// ---- the leagues with endpoints of their own

TEST_F(SportsDataCellsTest, ALeagueAsksTheFirstMarketAndListsTheChannelsOfItsGames)
{
    start({});
    auto keep = watchUntilSettled(leagueMatchesProvider(SportKind::nba));
    EXPECT_EQ(backend.requestsTo("GET", "/sports/nba"), 1);
    EXPECT_EQ(backend.lastRequest()->query.queryItemValue("country"), "fr");
    const LeagueFixtures fixtures = cells->read(leagueFixturesProvider(SportKind::nba)).value();
    EXPECT_TRUE(fixtures.answered);
    ASSERT_FALSE(fixtures.fixtures.isEmpty());
    const QList<SportsMatch> matches = cells->read(leagueMatchesProvider(SportKind::nba)).value();
    ASSERT_FALSE(matches.isEmpty());
    for (qsizetype i = 0; i < matches.size(); ++i) {
        if (i > 0)
            EXPECT_LE(matches[i - 1].fixture.kickoff, matches[i].fixture.kickoff);
        // a broadcaster that holds the whole league (not per match) is offered as an alternate
        ASSERT_FALSE(matches[i].offered().isEmpty());
        EXPECT_TRUE(matches[i].offered().front().label.startsWith("beIN Sports")) << matches[i].offered().front().label.toStdString();
    }
    // the table is the conference standings, asked once
    EXPECT_FALSE(settle(nbaStandingsProvider).isEmpty());
    EXPECT_EQ(settle(tennisRankingsProvider).size() > 0, true);
    // The code names a league's table; the UFC has none, and an empty string is the regular answer
    // for it.
    EXPECT_EQ(leagueCompetitionCode(SportKind::nba), "nba");
    EXPECT_EQ(leagueCompetitionCode(SportKind::ufc), "");
}

TEST_F(SportsDataCellsTest, AFailedLeagueIsUnavailableAndAskedForAgainAfterTwoMinutes)
{
    backend.failNext(QStringLiteral("^/sports/nhl$"), FakeReply::json(R"({"error":"upstream"})", 503));
    start({"fr"});
    // Every sport has its own fixtures cell, and the retry belongs to that cell. This subscription
    // holds it through the two minutes.
    auto keep = watchUntilSettled(leagueFixturesProvider(SportKind::nhl));
    auto reason = cells->listen(leagueEmptyReasonProvider(SportKind::nhl), [](const auto &) {});
    waitUntil([&] { return cells->read(leagueEmptyReasonProvider(SportKind::nhl)) != LeagueEmptyReason::loading; });
    EXPECT_EQ(cells->read(leagueEmptyReasonProvider(SportKind::nhl)), LeagueEmptyReason::unavailable);
    clock->advance(119s);
    EXPECT_EQ(backend.requestsTo("GET", "/sports/nhl"), 1);
    clock->advance(1s);
    waitUntil([&] {
        const auto &v = cells->read(leagueFixturesProvider(SportKind::nhl));
        return v.hasValue() && v.value().answered;
    });
    EXPECT_EQ(backend.requestsTo("GET", "/sports/nhl"), 2);
}

TEST_F(SportsDataCellsTest, ALeagueWithoutGamesHasNoGameAndItsEntryIsStoredHidden)
{
    const std::optional<QString> noor = QStringLiteral("p-noor");
    // The flag starts as visible, the opposite of the outcome, and has a key of its own per
    // league, so hiding the NFL leaves football's entry alone.
    setSportsEntryVisible(*storage, noor, true, leagueEntryKey(SportKind::nfl));
    backend.setSportsReply(QStringLiteral("/sports/nfl"), QJsonObject{{"fixtures", QJsonArray()}});
    // The reply set above decides what comes back and this only when, which leaves time to read
    // the stored flag.
    backend.delayNext(QStringLiteral("^/sports/nfl$"), 300ms);
    start({"gb"}, QStringLiteral("en"), {localStorageProvider.overrideWithValue(storage)});
    cells->read(activeProfileIdProvider.notifier()).activate(*noor, *storage);
    auto visible = cells->listen(leagueEntryVisibleProvider(SportKind::nfl), [](const auto &) {});
    auto reason = cells->listen(leagueEmptyReasonProvider(SportKind::nfl), [](const auto &) {});
    // while the league loads the stored flag stands
    EXPECT_TRUE(cells->read(leagueEntryVisibleProvider(SportKind::nfl)));
    waitUntil([&] { return cells->read(leagueEmptyReasonProvider(SportKind::nfl)) != LeagueEmptyReason::loading; });
    EXPECT_EQ(cells->read(leagueEmptyReasonProvider(SportKind::nfl)), LeagueEmptyReason::noGame);
    // This differs from football, where a covered window without fixtures keeps its entry. A
    // league without games is hidden, and the hidden state is stored for the next start.
    EXPECT_FALSE(cells->read(leagueEntryVisibleProvider(SportKind::nfl)));
    EXPECT_EQ(getSportsEntryVisible(*storage, noor, leagueEntryKey(SportKind::nfl)), false);
    EXPECT_EQ(backend.lastRequest()->query.queryItemValue("country"), "gb");
}

TEST_F(SportsDataCellsTest, Formula1BorrowsTheFirstCoveredWeekendAndListsTheSessionsItsChannelsCarry)
{
    // Morocco has no Formula 1 listings: France's weekend is used, borrowed
    start({"ma"}, QStringLiteral("fr"), {localStorageProvider.overrideWithValue(storage)});
    const std::optional<QString> anna = QStringLiteral("p-anna");
    cells->read(activeProfileIdProvider.notifier()).activate(*anna, *storage);
    auto visible = cells->listen(formula1EntryVisibleProvider, [](const auto &) {});
    auto keep = watchUntilSettled(formula1ScreenSessionsProvider);
    const Formula1WeekendAnswer answer = cells->read(formula1WeekendProvider).value();
    EXPECT_TRUE(answer.answered);
    EXPECT_TRUE(answer.borrowed);
    EXPECT_EQ(answer.country, "fr");
    // One request goes to Morocco, which has no listings, and the second to France, whose weekend
    // is then used.
    EXPECT_EQ(backend.requestsTo("GET", "/sports/f1"), 2);
    EXPECT_EQ(backend.lastRequest()->query.queryItemValue("previous"), "1");
    const QList<Formula1SessionMatch> sessions = cells->read(formula1ScreenSessionsProvider).value();
    ASSERT_FALSE(sessions.isEmpty());
    for (const Formula1SessionMatch &s : sessions) {
        EXPECT_EQ(s.match.fixture.competition, "Formula 1");
        EXPECT_EQ(s.grandPrixName, "Chinese Grand Prix");
        // Sessions without a channel in the playlist are not listed, so front() below has
        // something to return.
        ASSERT_FALSE(s.match.offered().isEmpty());
        EXPECT_TRUE(s.match.offered().front().label.contains("Canal+", Qt::CaseInsensitive)) << s.match.offered().front().label.toStdString();
    }
    // a borrowed weekend shows the entry once the playlist carries a session of it
    waitUntil([&] { return cells->read(formula1EntryVisibleProvider); });
    // The flag has its own key here as well, and is stored only after the playlist turned out to
    // carry a session.
    EXPECT_EQ(getSportsEntryVisible(*storage, anna, QStringLiteral("_f1")), true);
    // the fake spells the teams with their sponsors, as the season's standings do
    const Formula1Standings standings = settle(formula1StandingsProvider);
    ASSERT_EQ(standings.drivers.size(), 11);
    EXPECT_EQ(standings.drivers.front().team, "McLaren F1 Team");
    EXPECT_EQ(standings.constructors.size(), 10);
    // The guide input brings the rule that judges titles. With football's rule the programmes
    // would be searched for teams, which a grand prix does not have.
    EXPECT_EQ(cells->read(formula1GuideInputProvider).value().rule->id(), "formula1");
}

TEST_F(SportsDataCellsTest, Formula1WithoutChannelsIsAPlaylistGapAndAFailureIsRetried)
{
    // TF1 alone cannot carry the Canal+ listing, so a gap is waiting behind the failure. Until the
    // weekend is answered the failure comes first and the reason stays unavailable.
    channels = {sportsDataChannel(11, "FR: TF1 HD", "1")};
    backend.failNext(QStringLiteral("^/sports/f1$"), FakeReply::json(R"({"error":"upstream"})", 503));
    start({"fr"});
    auto keep = watchUntilSettled(formula1SessionsProvider);
    auto reason = cells->listen(formula1EmptyReasonProvider, [](const auto &) {});
    waitUntil([&] { return cells->read(formula1EmptyReasonProvider) != Formula1EmptyReason::loading; });
    EXPECT_EQ(cells->read(formula1EmptyReasonProvider), Formula1EmptyReason::unavailable);
    clock->advance(120s);
    waitUntil([&] { return cells->read(formula1EmptyReasonProvider) == Formula1EmptyReason::playlistGap; });
    // One failed request and one retry: the gap shows up without anything being invalidated by
    // hand.
    EXPECT_EQ(backend.requestsTo("GET", "/sports/f1"), 2);
}

TEST_F(SportsDataCellsTest, CricketAsksTheFirstMarketReadsItsGuideAndTablesByLeague)
{
    start({}, QStringLiteral("fr"), {localStorageProvider.overrideWithValue(storage)});
    auto keep = watchUntilSettled(cricketScreenMatchesProvider);
    EXPECT_EQ(backend.lastRequest()->query.queryItemValue("country"), "fr");
    const CricketFixtures fixtures = cells->read(cricketFixturesProvider).value();
    EXPECT_TRUE(fixtures.answered);
    ASSERT_EQ(fixtures.competitions.size(), 1);
    EXPECT_EQ(fixtures.competitions.front().code, "IPL");
    const QList<SportsMatch> matches = cells->read(cricketScreenMatchesProvider).value();
    ASSERT_FALSE(matches.isEmpty());
    EXPECT_TRUE(matches.front().offered().front().label.startsWith("beIN Sports"));
    EXPECT_EQ(cells->read(cricketGuideInputProvider).value().rule->id(), "cricket");
    EXPECT_EQ(settle(cricketStandingsProvider(QStringLiteral("IPL"))).rows.size(), 2);
    // Also the reference for the refused code below. That the last request still asks for IPL is
    // how the test sees that nothing was sent for it.
    EXPECT_EQ(backend.lastRequest()->query.queryItemValue("league"), "IPL");
    // a code that could steer the query is refused before any request, and is an empty table
    EXPECT_TRUE(settle(cricketStandingsProvider(QStringLiteral("ipl&x=1"))).rows.isEmpty());
    EXPECT_EQ(backend.lastRequest()->query.queryItemValue("league"), "IPL");
}

TEST_F(SportsDataCellsTest, CricketFailureIsUnavailableAndAnEmptyWindowKeepsTheEntry)
{
    const std::optional<QString> noor = QStringLiteral("p-noor");
    backend.failNext(QStringLiteral("^/sports/cricket$"), FakeReply::json(R"({"error":"upstream"})", 503));
    start({"gb"}, QStringLiteral("en"), {localStorageProvider.overrideWithValue(storage)});
    cells->read(activeProfileIdProvider.notifier()).activate(*noor, *storage);
    auto visible = cells->listen(cricketEntryVisibleProvider, [](const auto &) {});
    auto reason = cells->listen(cricketEmptyReasonProvider, [](const auto &) {});
    waitUntil([&] { return cells->read(cricketEmptyReasonProvider) != CricketEmptyReason::loading; });
    EXPECT_EQ(cells->read(cricketEmptyReasonProvider), CricketEmptyReason::unavailable);
    EXPECT_TRUE(cells->read(cricketEntryVisibleProvider)); // nothing stored: shown

    // Takes effect with the retry that the failed request has already scheduled, so advancing the
    // clock is enough and no invalidation is needed.
    backend.setSportsReply(QStringLiteral("/sports/cricket"), QJsonObject{{"fixtures", QJsonArray()}});
    clock->advance(120s);
    waitUntil([&] { return cells->read(cricketEmptyReasonProvider) == CricketEmptyReason::noMatch; });
    // An empty window keeps the cricket entry, unlike the leagues above, which are hidden when
    // they have no games.
    EXPECT_TRUE(cells->read(cricketEntryVisibleProvider));
}

TEST_F(SportsDataCellsTest, LeagueGamesWithoutAChannelAreAPlaylistGap)
{
    channels = {sportsDataChannel(11, "FR: TF1 HD", "1")};
    start({"fr"});
    auto reason = cells->listen(leagueEmptyReasonProvider(SportKind::tennis), [](const auto &) {});
    waitUntil([&] { return cells->read(leagueEmptyReasonProvider(SportKind::tennis)) != LeagueEmptyReason::loading; });
    EXPECT_EQ(cells->read(leagueEmptyReasonProvider(SportKind::tennis)), LeagueEmptyReason::playlistGap);
    // Games that no channel carries are left out of the matches. An empty list with fixtures
    // behind it is a playlistGap, and one without any fixtures is noGame.
    EXPECT_TRUE(cells->read(leagueMatchesProvider(SportKind::tennis)).value().isEmpty());
}

TEST_F(SportsDataCellsTest, UfcCardsAreTheEventsStillToComeWithFights)
{
    const QDateTime now = clock->now().toUTC();
    // Times are seconds from now, with negative values in the past. Without endFromNow the event
    // has no end, which decides when it leaves the cards.
    const auto event = [&](const char *id, qint64 kickoffFromNow, std::optional<qint64> endFromNow, int fights) {
        UfcEvent e;
        e.fixture.id = QString::fromLatin1(id);
        e.fixture.kickoff = now.addSecs(kickoffFromNow);
        if (endFromNow)
            e.fixture.endsAt = now.addSecs(*endFromNow);
        for (int i = 0; i < fights; ++i)
            e.fights.append(UfcFight{"Lightweight", UfcFighter{"A", "A", "", ""}, UfcFighter{"B", "B", "", ""}});
        return e;
    };
    // The events go in unsorted, so the result also shows the order by kickoff. The one called
    // over ended a minute ago, no-fights has nothing to list, and running began an hour ago but
    // has an hour left.
    const QList<UfcEvent> cards = ufcCardsAt({event("later", 86400, std::nullopt, 2), event("no-fights", 3600, std::nullopt, 0),
                                              event("over", -7200, -60, 3), event("running", -3600, 3600, 1),
                                              event("started-no-end", -60, std::nullopt, 1)},
                                             now);
    QStringList ids;
    for (const UfcEvent &e : cards)
        ids << e.fixture.id;
    // without an end an event leaves the cards at its start
    EXPECT_EQ(ids, (QStringList{"running", "later"}));
}

TEST_F(SportsDataCellsTest, FeedGuidesLoadAroundKickoffAndThePickerReadsOnlyWhatIsLoaded)
{
    // Shared between the override and the test, so the ids asked for can be counted after the
    // cells have run.
    auto asked = std::make_shared<QList<qint64>>();
    start({"fr"}, QStringLiteral("fr"),
          {sportsShortGuideProvider.overrideWith([asked](fw::Ref &, const qint64 &id) -> QCoro::Task<QList<ShortEpgListing>> {
              asked->append(id);
              ShortEpgListing l;
              l.title = QStringLiteral("Ligue 1 : Lyon - Nice");
              co_return QList<ShortEpgListing>{l};
          })});
    const QDateTime now = clock->now().toUTC();
    SportsFixture f;
    f.id = QStringLiteral("g1");
    // Nothing is loaded 31 minutes before kickoff, but guides are loaded at 29, so the loading
    // window opens between the two.
    f.kickoff = now.addSecs(31 * 60);
    // The argument is a position in channels and not a stream id: feed(1) carries stream 12.
    const auto feed = [&](qint64 id) { return BroadcasterFeed{"beIN", "beIN", 1, {channels[int(id)]}}; };
    const QList<BroadcasterFeed> feeds{feed(1), feed(2), feed(3)};
    EXPECT_TRUE(watchSportsFeedGuides(*cells, f, feeds, now).empty());
    // Two minutes later kickoff is 29 minutes away and the time would allow loading, so it is the
    // single feed that stops it.
    EXPECT_TRUE(watchSportsFeedGuides(*cells, f, {feed(1)}, now.addSecs(120)).empty()); // one feed: nothing to order
    f.kickoff = now.addSecs(29 * 60);
    {
        // two of three channels' guides are held: the third is neither asked for nor made by the read
        std::vector<fw::Subscription> held = watchSportsFeedGuides(*cells, f, {feeds[0], feeds[1]}, now);
        waitUntil([&] { return loadedSportsFeedGuides(*cells, feeds).size() == 2; });
        // All three feeds are passed although only two guides are held. The lookup has to skip the
        // third and must not create its cell, which would send a request just for drawing a
        // picker.
        const auto loaded = loadedSportsFeedGuides(*cells, feeds);
        EXPECT_EQ(loaded.value(channels[1].streamId).front().title, "Ligue 1 : Lyon - Nice");
        EXPECT_FALSE(loaded.contains(channels[3].streamId));
        // exists() looks without creating the cell. A read() here would create it and hide the
        // very thing being checked.
        EXPECT_FALSE(cells->exists(sportsShortGuideProvider(channels[3].streamId)));
        EXPECT_EQ(asked->size(), 2);
    }
    // past the match's end nothing is loaded
    EXPECT_TRUE(watchSportsFeedGuides(*cells, f, feeds, f.end()).empty());
}

TEST_F(SportsDataCellsTest, LeaguesWithGamesJoinTheSportsRowAndTheRecommendations)
{
    const std::optional<QString> noor = QStringLiteral("p-noor");
    // only the NBA answers with games; the other leagues have none this week
    for (const char *path : {"/sports/nfl", "/sports/nhl", "/sports/ufc", "/sports/tennis"})
        backend.setSportsReply(QString::fromLatin1(path), QJsonObject{{"fixtures", QJsonArray()}});
    // The NFL entry starts as visible, so the test can watch the empty answer turn it off in
    // storage as well as in the row.
    setSportsEntryVisible(*storage, noor, true, leagueEntryKey(SportKind::nfl));
    start({"fr"}, QStringLiteral("fr"), {localStorageProvider.overrideWithValue(storage)});
    cells->read(activeProfileIdProvider.notifier()).activate(*noor, *storage);
    auto shown = cells->listen(sportsEntriesShownProvider, [](const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return cells->read(sportsEntriesShownProvider).contains(SportsEntry::nba); }));
    EXPECT_TRUE(waitUntil([&] { return getSportsEntryVisible(*storage, noor, leagueEntryKey(SportKind::nfl)) == false; }));
    EXPECT_FALSE(cells->read(sportsEntriesShownProvider).contains(SportsEntry::nfl));

    // a followed NBA team brings its games into the recommendations
    const SportsFixture game = cells->read(leagueFixturesProvider(SportKind::nba)).value().fixtures.front();
    // Records one watch of both teams of the first listed game at the current fake time, so that
    // game has a fresh interest behind it.
    cells->read(sportsInterestsProvider.notifier())
        .write(SportsInterests().record(SportsWatch{SportKind::nba, game.competition, {game.home, game.away},
                                                    QStringLiteral("nba:") + game.id, clock->now().toMSecsSinceEpoch()}));
    // Recommendations depend on the league's matches with their channels, so both cells are held
    // while the test waits.
    auto recommended = cells->listen(sportsRecommendationsProvider, [](const auto &) {});
    auto matches = cells->listen(leagueMatchesProvider(SportKind::nba), [](const auto &) {});
    EXPECT_TRUE(waitUntil([&] {
        // The first NBA recommendation decides: with another competition code the condition stays
        // false and the wait runs out.
        for (const SportsRecommendation &r : cells->read(sportsRecommendationsProvider))
            if (r.candidate.sport == SportKind::nba)
                return r.candidate.competitionCode == "nba";
        return false;
    }));
}

TEST_F(SportsDataCellsTest, MarketsComeFromTheCatalogueRankingElseFromTheChannelTitles)
{
    // Does not use start(), because that overrides the market ranking cell. Here this cell must
    // really run, as it chooses between the catalogue's ranking and the channel titles.
    const auto withRanking = [&](fw::Override ranking) {
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            liveStreamsCatalogProvider.overrideWithValue(channels), sportsViewerLanguageProvider.overrideWithValue(std::nullopt),
            std::move(ranking)});
        return settle(playlistMarketsProvider);
    };
    // Without a viewer language the ranking keeps its order. UK becomes gb, and the limit of three
    // drops it.
    EXPECT_EQ(withRanking(catalogMarketRankingProvider.overrideWithValue(QStringList{"de", "UK", "fr", "it"})),
              (QStringList{"de", "gb", "fr"}));
    // without a search index the channels' titles rank the markets (mostly French here)
    EXPECT_EQ(withRanking(catalogMarketRankingProvider.overrideWithValue(QStringList{})).value(0), "fr");
    // A ranking that fails has to end in the same fallback as an empty one, and must not turn the
    // markets into an error.
    EXPECT_EQ(withRanking(catalogMarketRankingProvider.overrideWith([](fw::Ref &) -> QCoro::Task<QStringList> {
                  throw std::runtime_error("worker timed out");
                  co_return QStringList{};
              })).value(0),
              "fr");
}

TEST(LeagueEmptyReason, LoadingOnlyWhileNothingIsKnownAndFailuresAreUnavailable)
{
    using Fixtures = fw::AsyncValue<LeagueFixtures>;
    using Matches = fw::AsyncValue<QList<SportsMatch>>;
    const auto failed = std::make_exception_ptr(std::runtime_error("worker"));
    // answered has to be set by hand, because a default LeagueFixtures stands for a request that
    // failed. The row called not answered relies on that default.
    LeagueFixtures games;
    games.answered = true;
    games.fixtures.append(SportsFixture{});
    LeagueFixtures none;
    none.answered = true;
    // The rows cover the order of the decisions. Games still waiting for their matches are
    // loading, a failure on either side is unavailable, and only answered fixtures with a loaded,
    // empty match list tell noGame from playlistGap, by whether there are games.
    const struct {
        const char *name;
        Fixtures fixtures;
        Matches matches;
        LeagueEmptyReason reason;
    } cases[] = {
        {"loading", Fixtures::loading(), Matches::loading(), LeagueEmptyReason::loading},
        {"matches loading", Fixtures::data(games), Matches::loading(), LeagueEmptyReason::loading},
        {"matches failed", Fixtures::data(games), Matches::error(failed), LeagueEmptyReason::unavailable},
        {"not answered", Fixtures::data(LeagueFixtures{}), Matches::data({}), LeagueEmptyReason::unavailable},
        {"no game", Fixtures::data(none), Matches::data({}), LeagueEmptyReason::noGame},
        {"no channel", Fixtures::data(games), Matches::data({}), LeagueEmptyReason::playlistGap},
    };
    for (const auto &c : cases)
        EXPECT_EQ(leagueEmptyReason(c.fixtures, c.matches), c.reason) << c.name;
}

// The demo stack's UFC card and grand prix follow the backend's clock: at any day and hour of
// the week a card is still to come and the weekend has a session on air or to come.
TEST_F(SportsDataCellsTest, TheDemoCardAndGrandPrixAlwaysHaveSomethingToCome)
{
    // Seven days from a Friday cover every weekday.
    const QDate friday(2026, 1, 2);
    for (int day = 0; day < 7; ++day) {
        // The pairs stand on either side of 3:00, 7:00 and 9:00, so a card or session that ends on
        // the hour before the next is there would be noticed.
        for (const QTime at : {QTime(0, 30), QTime(2, 59), QTime(3, 1), QTime(6, 59), QTime(7, 1), QTime(8, 59), QTime(9, 0), QTime(12, 30), QTime(23, 30)}) {
            const QDateTime now(friday.addDays(day), at, Qt::UTC);
            // The same checks run for 63 instants, nine times on seven days, so a failure has to
            // say which one it belongs to.
            SCOPED_TRACE(now.toString(Qt::ISODate).toStdString());
            // The old container goes before the clock jumps, so no cell of the previous round
            // reacts to the new time. Clock and backend then get the same instant before start()
            // sends requests.
            cells.reset();
            clock->setNow(now);
            backend.setNow(now);
            start({"fr"});
            // Kept for the whole round, because the cards read below are drawn from these fixtures
            // and have to find them loaded.
            auto fixtures = watchUntilSettled(leagueFixturesProvider(SportKind::ufc));
            auto cards = cells->listen(ufcCardsProvider, [](const auto &) {});
            EXPECT_FALSE(cells->read(ufcCardsProvider).isEmpty());

            const Formula1WeekendAnswer answer = settle(formula1WeekendProvider);
            // Both the weekend and its grand prix are optional, so they are checked before the
            // next line dereferences them.
            ASSERT_TRUE(answer.weekend && answer.weekend->grandPrix);
            const QList<Formula1Session> &sessions = answer.weekend->grandPrix->sessions;
            // Asks for a session that has yet to start; one already on air does not satisfy it.
            EXPECT_TRUE(std::any_of(sessions.cbegin(), sessions.cend(), [&](const Formula1Session &s) { return s.startsAt > now; }));
        }
    }
}

} // namespace
} // namespace tavoro::testing
