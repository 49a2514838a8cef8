// The sports guide reads: one XMLTV pass shared by the requests of one turn, slices kept on disk
// for 3 h under a key of request, account and build, partial reads tried again after 10 min,
// and a warm-up that is abandoned cancelling its pass unless a screen asked meanwhile.
#include "core/api/xtream_client.h"
#include "core/api/xtream_service.h"
#include "core/sports/sports_guide_store.h"
#include "core/sports_data/formula1_cricket_cells.h"
#include "core/sports_data/league_cells.h"
#include "core/sports_data/sports_guide_cells.h"
#include "core/sports_data/sports_guide_reads.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "framework/clock.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

// Taken once per run, an hour ahead, and shared by the guide and the fixtures so their times line
// up. It can carry milliseconds that stamp() drops, so a programme may start up to 999 ms before
// the fixture's kickoff.
const QDateTime kKickoff = QDateTime::currentDateTimeUtc().addSecs(3600);

// XMLTV time with a fixed offset: the conversion to UTC has to come first, or the "+0000" at the
// end would be untrue.
QByteArray stamp(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + " +0000";
}

// With closed false only the final </tv> is missing: the programmes are all there and complete,
// yet the document never ends, which is how the tests get a partial read that still has matches in
// it.
QByteArray guideXml(bool closed = true)
{
    QByteArray xml = "<?xml version=\"1.0\"?><tv>";
    const auto programme = [&](const char *channel, const QDateTime &start, int minutes, const char *title) {
        xml += "<programme start=\"" + stamp(start) + "\" stop=\"" + stamp(start.addSecs(minutes * 60)) + "\" channel=\"" + channel +
               "\"><title>" + title + "</title></programme>\n";
    };
    programme("a.fr", kKickoff, 120, "Ligue 1: Lyon - Nice");
    programme("b.fr", kKickoff, 120, "Premier League: Arsenal - Chelsea");
    // Starts the moment the Arsenal match ends (kickoff + 7200 s), so b.fr also carries a
    // programme that is no match.
    programme("b.fr", kKickoff.addSecs(7200), 120, "Films");
    if (closed)
        xml += "</tv>";
    return xml;
}

// Kickoff is the same for all fixtures, so two of them differ only by id and teams.
SportsFixture fixture(const QString &id, const QString &home, const QString &away)
{
    SportsFixture f;
    f.id = id;
    f.home = home;
    f.away = away;
    f.kickoff = kKickoff;
    return f;
}

// Both channels are offered whatever the fixture, so which one ends up in the slice depends on the
// teams: Lyon - Nice has to find a.fr, Arsenal - Chelsea b.fr.
SportsGuideRequest request(const SportsFixture &f)
{
    StreamItem a;
    a.streamId = 1;
    a.epgChannelId = "a.fr";
    StreamItem b;
    b.streamId = 2;
    b.epgChannelId = "b.fr";
    return SportsGuideRequest::of(SportsGuideInput{{f}, {}, footballGuideRule()}, {a, b}, "p1");
}

class SportsGuideReadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel.setXmltv(guideXml());
        service = std::make_shared<XtreamService>(std::make_shared<XtreamClient>(credentialOf(panel).baseUrl()), credentialOf(panel));
        reads = std::make_unique<SportsGuideReads>(SportsGuideStore(folder.path()));
    }
    // The service is captured by value, but the capture lives in the closure and not in the
    // coroutine frame: the closure has to outlive the task it returns.
    SportsXmltvOpener opener()
    {
        return [s = service]() -> QCoro::Task<std::shared_ptr<XtreamByteStream>> { co_return co_await s->getXmltvStream(); };
    }
    // The account is fixed, so of the three parts of the key a test varies only the request and
    // the build. A test that replaces reads with a new object on the same folder starts with empty
    // memory and the same disk.
    QCoro::Task<std::optional<SportsGuide>> read(const SportsGuideRequest &r, std::optional<QString> build = QStringLiteral("1.0+1"))
    {
        return reads->read(r, build, service.get(), opener(), QStringLiteral("acct"));
    }
    // Counts what reached the panel, so a read answered from memory or disk leaves it unchanged.
    size_t passes() const { return panel.requestsTo(QStringLiteral("/xmltv.php")).size(); }

    // Members are destroyed in reverse order: reads and service go first, while the folder and the
    // panel they use still exist.
    fakes::FakeXtreamPanel panel;
    QTemporaryDir folder;
    std::shared_ptr<XtreamService> service;
    std::unique_ptr<SportsGuideReads> reads;
};

TEST(SportsGuideStore, WritesAndReadsBackUnderItsKeyOnly)
{
    QTemporaryDir folder;
    const SportsGuideStore store(folder.path());
    const QList<XmltvProgramme> programmes = {sportsGuideProgramme("a.fr", kKickoff, kKickoff.addSecs(7200), "Lyon - Nice")};
    store.write("football", "k1", 1234567, programmes);
    const auto back = store.read("football", "k1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->programmes, programmes);
    // 1234567 µs is not a whole millisecond, so the read time must be stored without rounding,
    // unlike programme instants.
    EXPECT_EQ(back->readAtMicros, 1234567);
    // Same name with another key, then same key with another name: both have to match.
    EXPECT_FALSE(store.read("football", "k2"));
    EXPECT_FALSE(store.read("nba", "k1"));
    // A name that would climb out of the store's folder gets no path at all.
    EXPECT_TRUE(store.pathOf("../x").isEmpty());
    EXPECT_TRUE(QDir(folder.path() + "/sports_guides").entryList({"*.tmp"}, QDir::Files).isEmpty());
}

TEST(SportsGuideStore, AnyBadShapeReadsAsNothing)
{
    // In order: no JSON, not an object, no read time, a fractional read time, programmes not a
    // list, a row of three values, a start given as text, a key that is not text. Where the key is
    // text it matches, so the shape alone causes the refusal.
    const char *bad[] = {
        "", "[]", "{\"key\":\"k\"}", "{\"key\":\"k\",\"readAt\":1.5,\"programmes\":[]}",
        "{\"key\":\"k\",\"readAt\":1,\"programmes\":{}}", "{\"key\":\"k\",\"readAt\":1,\"programmes\":[[\"a\",1,2]]}",
        "{\"key\":\"k\",\"readAt\":1,\"programmes\":[[\"a\",\"1\",2,\"t\"]]}", "{\"key\":5,\"readAt\":1,\"programmes\":[]}",
    };
    for (const char *text : bad)
        EXPECT_FALSE(decodeStoredSportsGuide(QByteArray(text), "k")) << text;
    const auto ok = decodeStoredSportsGuide("{\"key\":\"k\",\"readAt\":1,\"programmes\":[[\"a\",-1,2000,\" t \"]]}", "k");
    ASSERT_TRUE(ok);
    // -1 µs becomes -1 ms; plain integer division would cut it to 0.
    EXPECT_EQ(ok->programmes.front().start.toMSecsSinceEpoch(), -1) << "microseconds round down";
}

// A stored start at the far edge of what microseconds hold reads back the same once written
// again, or is refused when rounding down to the millisecond steps past the edge.
TEST(SportsGuideStore, InstantsAtTheEdgeOfMicrosecondsReadBackTheSameOrNotAtAll)
{
    const auto slice = [](const QByteArray &start) {
        return "{\"key\":\"k\",\"readAt\":1,\"programmes\":[[\"a\"," + start + ",0,\"t\"]]}";
    };
    // Rounded down, both starts become -9223372036854776 ms, which is -9223372036854776000 µs and
    // below the 64-bit minimum, so the slice could not be written again.
    EXPECT_FALSE(decodeStoredSportsGuide(slice("-9223372036854775808"), "k"));
    EXPECT_FALSE(decodeStoredSportsGuide(slice("-9223372036854775001"), "k"));
    // The first is a whole millisecond and survives as it is; the largest value drops to
    // 9223372036854775000 µs; -1 becomes -1 ms, written as -1000 µs and read back as -1 ms. The
    // stop stays 0, so a stop before its start is no reason to refuse.
    for (const char *start : {"-9223372036854775000", "9223372036854775807", "-1"}) {
        SCOPED_TRACE(start);
        const auto stored = decodeStoredSportsGuide(slice(start), "k");
        ASSERT_TRUE(stored);
        const auto back = decodeStoredSportsGuide(encodeStoredSportsGuide("k", 1, stored->programmes), "k");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->programmes, stored->programmes);
    }
}

TEST_F(SportsGuideReadsTest, RequestsOfOneTurnShareOnePassAndEachGetsItsSlice)
{
    // Both reads are started before either is waited for; waiting on the first at once would let
    // its pass finish before the second could join.
    auto lyon = read(request(fixture("1", "Lyon", "Nice")));
    auto arsenal = read(request(fixture("2", "Arsenal", "Chelsea")));
    const auto a = runTask(std::move(lyon));
    const auto b = runTask(std::move(arsenal));
    EXPECT_EQ(passes(), 1u);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->channels(), QStringList{"a.fr"});
    EXPECT_EQ(b->channels(), QStringList{"b.fr"});
    // the same request again comes from memory
    EXPECT_TRUE(runTask(read(request(fixture("1", "Lyon", "Nice")))));
    EXPECT_EQ(passes(), 1u);
}

TEST_F(SportsGuideReadsTest, StoredSliceServesAnotherRunOfTheSameBuildOnly)
{
    ASSERT_TRUE(runTask(read(request(fixture("1", "Lyon", "Nice")))));
    // A new object has nothing in memory, so an unchanged pass count means the slice came from
    // disk.
    reads = std::make_unique<SportsGuideReads>(SportsGuideStore(folder.path()));
    const auto again = runTask(read(request(fixture("1", "Lyon", "Nice"))));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->channels(), QStringList{"a.fr"});
    EXPECT_EQ(passes(), 1u);
    reads = std::make_unique<SportsGuideReads>(SportsGuideStore(folder.path()));
    // Same request and account, but another build makes another key, so the stored slice is passed
    // over.
    EXPECT_TRUE(runTask(read(request(fixture("1", "Lyon", "Nice")), QStringLiteral("1.1+2"))));
    EXPECT_EQ(passes(), 2u);
}

TEST_F(SportsGuideReadsTest, PartialGuideIsReadAgainAfterTenMinutesOrOnRetry)
{
    panel.setXmltv(guideXml(false));
    const auto partial = runTask(read(request(fixture("1", "Lyon", "Nice"))));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->channels(), QStringList{"a.fr"});
    // Within the ten minutes the partial guide is handed out again without a new pass.
    EXPECT_TRUE(runTask(read(request(fixture("1", "Lyon", "Nice")))));
    EXPECT_EQ(passes(), 1u);
    reads->forgetUnfinished();
    EXPECT_TRUE(runTask(read(request(fixture("1", "Lyon", "Nice")))));
    EXPECT_EQ(passes(), 2u);
}

TEST_F(SportsGuideReadsTest, RetryWhileAReadIsUnderWayAsksThePanelAgain)
{
    // a guide that stalls: without forgetting the running read, Retry waited on the same pass
    panel.setLatency(std::chrono::milliseconds(600));
    auto stalled = read(request(fixture("1", "Lyon", "Nice")));
    // The first request must have reached the panel before it is forgotten, so that a running read
    // is dropped and not one that never began.
    ASSERT_TRUE(waitUntil([&] { return passes() == 1u; }));
    reads->forgetUnfinished();
    EXPECT_EQ(reads->entryCount(), 0);
    auto again = read(request(fixture("1", "Lyon", "Nice")));
    ASSERT_TRUE(waitUntil([&] { return reads->downloadsStarted() == 2; })) << "the retry opened a pass of its own";
    EXPECT_TRUE(runTask(std::move(again)));
    EXPECT_TRUE(runTask(std::move(stalled))) << "the forgotten read still completes its waiter";
    EXPECT_EQ(passes(), 2u);
}

TEST_F(SportsGuideReadsTest, EveryScreensRetryReadsAPartialGuideAgain)
{
    // the retry pill of each sports screen: without it a league kept its partial guide for ten
    // minutes and the retried screen got the same half-read guide back
    panel.setXmltv(guideXml(false));
    const QList<std::pair<const char *, std::function<void(fw::ProviderContainer &)>>> retries = {
        {"football", [](fw::ProviderContainer &c) { retrySportsGuide(c); }},
        {"nba", [](fw::ProviderContainer &c) { retryLeagueData(c, SportKind::nba); }},
        {"ufc", [](fw::ProviderContainer &c) { retryLeagueData(c, SportKind::ufc); }},
        {"formula1", [](fw::ProviderContainer &c) { retryFormula1Data(c); }},
        {"cricket", [](fw::ProviderContainer &c) { retryCricketData(c); }},
    };
    for (const auto &[screen, retry] : retries) {
        // The folder is the same in each round but the object is new, so the expected new pass
        // also shows that a partial slice left by the previous round is not served from disk.
        auto shared = std::make_shared<SportsGuideReads>(SportsGuideStore(folder.path()));
        const auto readShared = [&] { return runTask(shared->read(request(fixture("1", "Lyon", "Nice")), QStringLiteral("1.0+1"), service.get(), opener(), QStringLiteral("acct"))); };
        const size_t before = passes();
        ASSERT_TRUE(readShared()) << screen;
        // The second read must come from memory; only then can the later pass be put down to the
        // retry.
        ASSERT_TRUE(readShared()) << screen;
        EXPECT_EQ(passes(), before + 1) << screen;
        // The override makes the retry function reach the very object this test reads from.
        fw::ProviderContainer cells({sportsGuideReadsProvider.overrideWithValue(shared)});
        retry(cells);
        EXPECT_EQ(shared->entryCount(), 0) << screen;
        ASSERT_TRUE(readShared()) << screen;
        EXPECT_EQ(passes(), before + 2) << screen;
    }
}

TEST_F(SportsGuideReadsTest, ThirtyOneRequestsOfOneTurnUseTwoPasses)
{
    std::vector<QCoro::Task<std::optional<SportsGuide>>> tasks;
    // Distinct ids with the same teams: separate requests that all match the guide. A pass takes a
    // limited number of them, and 31 in two passes fits a limit from 16 to 30.
    for (int i = 0; i < 31; ++i)
        tasks.push_back(read(request(fixture(QString::number(i), "Lyon", "Nice"))));
    for (auto &t : tasks)
        EXPECT_TRUE(runTask(std::move(t)));
    EXPECT_EQ(reads->downloadsStarted(), 2);
}

TEST_F(SportsGuideReadsTest, AbandonedWarmUpCancelsItsPassUnlessAScreenAsked)
{
    fw::CancelToken disposed;
    auto warm = reads->warm({request(fixture("1", "Lyon", "Nice"))}, QStringLiteral("b"), disposed, service.get(), opener(), "acct");
    // Same request, build and account as the warm-up, so it joins that entry; it has to ask before
    // the cancel, or there would be no one left to keep the pass alive.
    auto asked = read(request(fixture("1", "Lyon", "Nice")), QStringLiteral("b"));
    disposed.cancel();
    runTask(std::move(warm));
    const auto kept = runTask(std::move(asked));
    ASSERT_TRUE(kept) << "a screen asked: the pass went on";

    SportsGuideReads other{SportsGuideStore(QString())};
    fw::CancelToken gone;
    // No read joins this warm-up, so cancelling it must end the pass and remove its entry.
    auto alone = other.warm({request(fixture("9", "Lyon", "Nice"))}, std::nullopt, gone, service.get(), opener(), "acct");
    gone.cancel();
    runTask(std::move(alone));
    EXPECT_EQ(other.entryCount(), 0) << "a cancelled warm-up nobody asked for leaves nothing behind";
}

} // namespace
} // namespace tavoro::testing
