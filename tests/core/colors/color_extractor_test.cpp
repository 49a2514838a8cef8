/*
 * Drives ColorExtractor through its static interface, with downloads answered either by a local
 * fake HTTP server or by an image source that records its calls and can stall them. The extractor
 * keeps its state between calls, so the fixture resets it around each test and also removes
 * whatever source a test installed. Several tests start coroutines, let waitUntil poll for a
 * condition, and then compare the recorded fetches, the job counters and what peek finds. Two
 * tests open the palette box on disk to look at what outlives or overflows the cache.
 */
#include "color_test_images.h"
#include "core/colors/app_shell_ambient.h"
#include "core/colors/color_extractor.h"
#include "core/storage/box_store.h"
#include "core/storage/local_storage.h"
#include "fake_server.h"
#include "test_support.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::colortest;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

class ColorExtractorTest : public ::testing::Test {
protected:
    void SetUp() override { ColorExtractor::resetForTests(); }
    // The effects flag is global and one test switches it off, so it is put back here even when
    // that test stops early at a failed ASSERT.
    void TearDown() override
    {
        ColorExtractor::resetForTests();
        ColorExtractor::setImageSource(nullptr);
        setGlobalVisualEffectsEnabled(true);
    }
};

// Serves one PNG for every URL; URLs listed in `gated` wait until removed.
class ScriptedImageSource final : public PaletteImageSource {
public:
    explicit ScriptedImageSource(QByteArray png) : m_png(std::move(png)) {}
    // The URL is recorded before any waiting, so calls shows the order in which fetches began,
    // including one that is still gated.
    QCoro::Task<QByteArray> imageBytes(QString url, fw::CancelToken token) override
    {
        calls.append(url);
        // Gate and token are both looked at every 5 ms; whichever changes first ends the wait, so
        // a cancelled fetch does not need its gate opened.
        while (gated.contains(url) && !token.isCancelled())
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (token.isCancelled())
            cancelled.append(url);
        // The bytes are returned even after a cancel. A colour missing afterwards is therefore the
        // extractor's doing and not the result of an empty download.
        QByteArray copy = m_png; // co_return may move from a member
        co_return copy;
    }
    QStringList calls;
    QStringList cancelled;
    // Matched as an exact string against the URL the extractor hands over, so entries must be
    // written in their normalised form.
    QSet<QString> gated;

private:
    QByteArray m_png;
};

} // namespace

TEST_F(ColorExtractorTest, ThreeRequestsForOneUrlMakeOneDownload)
{
    fakes::FakeServer server;
    // The 100 ms delay keeps the first download unfinished while the other two callers ask, so
    // they must join a running job instead of finding a cached colour.
    server.route("GET", QStringLiteral("/poster.png"),
                 fakes::FakeReply::bytes(pngBytes(patchPoster(kOrange, 0.4)), "image/png").withDelay(std::chrono::milliseconds(100)));
    const QString url = server.url(QStringLiteral("/poster.png")).toString();

    std::vector<std::optional<QColor>> results(3);
    int finished = 0;
    // The string is taken by value so that the coroutine frame owns it while suspended. The
    // captures live in the lambda object, which therefore has to outlive the three tasks.
    auto ask = [&](int i, QString u) -> QCoro::Task<> {
        auto task = ColorExtractor::fromUrl(u);
        results[i] = co_await std::move(task);
        ++finished;
    };
    auto a = ask(0, url);
    // Blanks around the URL must not make it a different job.
    auto b = ask(1, QStringLiteral("  ") + url + QStringLiteral(" "));
    auto c = ask(2, url);
    ASSERT_TRUE(waitUntil([&] { return finished == 3; }, std::chrono::seconds(10)));
    EXPECT_EQ(server.requestCount(), 1);
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
    // Hue is in degrees: kOrange lies near 33 (60 * 140 / 255), so about 31 to 35 passes.
    EXPECT_NEAR(hslOf(*results[0]).h, hslOf(kOrange).h, 2.0);
    EXPECT_EQ(ColorExtractor::peek(url), results[0]);
    EXPECT_FALSE(ColorExtractor::peekLiveLogo(url)) << "logos are cached under their own key";
    EXPECT_EQ(ColorExtractor::runningJobs(), 0);
}

TEST_F(ColorExtractorTest, FailedDownloadGivesNoneAndIsTriedAgain)
{
    fakes::FakeServer server;
    server.route("GET", QStringLiteral("/missing.png"), fakes::FakeReply::error(404));
    const QString url = server.url(QStringLiteral("/missing.png")).toString();
    EXPECT_FALSE(runTask(ColorExtractor::fromUrl(url)));
    EXPECT_FALSE(runTask(ColorExtractor::fromUrl(url)));
    // One request per call: a failure must not be remembered as "no colour", or the second call
    // would never reach the server.
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(ColorExtractor::runningJobs(), 0);
}

TEST_F(ColorExtractorTest, UnusableUrlsGiveNoneWithoutWork)
{
    // With an empty picture a missing colour would prove little; the empty call list is what shows
    // that the URLs were turned away before any fetch.
    auto source = std::make_shared<ScriptedImageSource>(QByteArray());
    ColorExtractor::setImageSource(source);
    for (const QString &url : {QString(), QStringLiteral("   "), QStringLiteral("ftp://host/a.png"), QStringLiteral("file:///a.png")})
        EXPECT_FALSE(runTask(ColorExtractor::fromUrl(url)));
    EXPECT_TRUE(source->calls.isEmpty());
}

TEST_F(ColorExtractorTest, TmdbSizesShareOneKeyAtW500)
{
    const QString host = QStringLiteral("https://image.tmdb.org");
    // Both the trailing blank and the size segment change here: "w185/abc.jpg " becomes
    // "w500/abc.jpg".
    const QString a = ColorExtractor::normalizeUrl(host + QStringLiteral("/t/p/w185/abc.jpg "));
    EXPECT_EQ(a, host + QStringLiteral("/t/p/w500/abc.jpg"));
    EXPECT_EQ(a, ColorExtractor::normalizeUrl(host + QStringLiteral("/t/p/original/abc.jpg")));
    // The box test further down spells out keys with this prefix by hand, so the two have to be
    // changed together.
    EXPECT_EQ(ColorExtractor::cacheKey(a), QStringLiteral("v8:") + a);
    EXPECT_EQ(ColorExtractor::cacheKey(a, QStringLiteral("live-logo")), QStringLiteral("v8:live-logo:") + a);
    // A path of the same shape on another host keeps its size, since the rewrite is tied to the
    // TMDB host.
    EXPECT_EQ(ColorExtractor::normalizeUrl(QStringLiteral("http://x/t/p/w185/a.jpg")), QStringLiteral("http://x/t/p/w185/a.jpg"));
}

TEST_F(ColorExtractorTest, PrioritisedPrefetchLeavesTheQueueFirst)
{
    auto source = std::make_shared<ScriptedImageSource>(pngBytes(patchPoster(kOrange, 0.4)));
    ColorExtractor::setImageSource(source);
    // With a single slot the gated job blocks the queue, which makes the order of the waiting jobs
    // observable.
    ColorExtractor::setMaxDecodeJobs(1);
    const QString running = QStringLiteral("http://img/running.png");
    const QString a = QStringLiteral("http://img/a.png"), b = QStringLiteral("http://img/b.png");
    source->gated.insert(running);
    bool done = false;
    auto runFirst = [&]() -> QCoro::Task<> {
        auto task = ColorExtractor::fromUrl(running);
        co_await std::move(task);
        done = true;
    };
    auto first = runFirst();
    ASSERT_TRUE(waitUntil([&] { return source->calls.size() == 1; }));
    ColorExtractor::prefetch(a);
    ColorExtractor::prefetch(b);
    ASSERT_TRUE(waitUntil([&] { return ColorExtractor::waitingJobs() == 2; }));
    // The queue holds a, then b; this moves b ahead. The gate may open only afterwards, otherwise
    // a could already have started.
    ColorExtractor::prioritize(b);
    source->gated.clear();
    ASSERT_TRUE(waitUntil([&] { return done && ColorExtractor::peek(a) && ColorExtractor::peek(b); }));
    EXPECT_EQ(source->calls, (QStringList{running, b, a}));
}

TEST_F(ColorExtractorTest, HoldKeepsNewJobsBackUntilItEnds)
{
    auto source = std::make_shared<ScriptedImageSource>(pngBytes(patchPoster(kOrange, 0.4)));
    ColorExtractor::setImageSource(source);
    bool release = false;
    // The lambda is a temporary that dies at the end of this statement while its coroutine runs
    // on. It therefore captures nothing and gets the flag as a reference parameter, which the
    // frame keeps.
    ColorExtractor::holdDecodesUntil([](bool &r) -> QCoro::Task<> {
        while (!r)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        // A hold that ends with an exception must release the jobs just like one that returns.
        throw std::runtime_error("ignored");
    }(release));
    bool done = false;
    auto runJob = [&]() -> QCoro::Task<> {
        const QString url = QStringLiteral("http://img/held.png");
        auto task = ColorExtractor::fromUrl(url);
        co_await std::move(task);
        done = true;
    };
    auto job = runJob();
    // The wait is expected to time out: 100 ms pass without a fetch while the hold lasts.
    EXPECT_FALSE(waitUntil([&] { return !source->calls.isEmpty(); }, std::chrono::milliseconds(100)));
    release = true;
    EXPECT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(source->calls.size(), 1);
}

TEST_F(ColorExtractorTest, ColourSurvivesInTheBoxAndPrefetchRespectsEffectsFlag)
{
    tavoro::testing::TempDir dir;
    BoxStore::instance().setFolder(dir.path());
    BoxStore::instance().openBox(storagebox::paletteColorCache);
    auto source = std::make_shared<ScriptedImageSource>(pngBytes(patchPoster(kOrange, 0.4)));
    ColorExtractor::setImageSource(source);
    const QString url = QStringLiteral("http://img/kept.png");
    const auto color = runTask(ColorExtractor::fromUrl(url));
    ASSERT_TRUE(color);
    ColorExtractor::resetForTests(); // memory gone, the box stays
    // rgb() is compared because QColor's own equality also covers the colour spec and 16-bit
    // channels, which an 8-bit ARGB value cannot carry.
    EXPECT_EQ(ColorExtractor::peek(url)->rgb(), color->rgb());

    setGlobalVisualEffectsEnabled(false);
    // This URL has no colour yet, so with effects on it would need a fetch; the call count staying
    // at 1 shows that none was made.
    ColorExtractor::prefetch(QStringLiteral("http://img/other.png"));
    EXPECT_EQ(ColorExtractor::runningJobs(), 0);
    EXPECT_EQ(source->calls.size(), 1);
    // Closed here because dir is destroyed at the end of this scope.
    BoxStore::instance().closeAll();
}


TEST_F(ColorExtractorTest, NinetySeventhColourPushesOutTheLeastRecentlyRead)
{
    // A 40 x 60 poster keeps the 97 decodes cheap.
    auto source = std::make_shared<ScriptedImageSource>(pngBytes(patchPoster(kOrange, 0.4, 40, 60)));
    ColorExtractor::setImageSource(source);
    auto url = [](int i) { return QStringLiteral("http://img/%1.png").arg(i); };
    for (int i = 0; i < 96; ++i)
        ASSERT_TRUE(runTask(ColorExtractor::fromUrl(url(i))));
    // After the loop, 0 is the oldest entry and 1 the next. Reading 0 moves it to the end, so
    // storing colour 96 has to push out 1.
    ASSERT_TRUE(ColorExtractor::peek(url(0))); // read: now the most recent
    ASSERT_TRUE(runTask(ColorExtractor::fromUrl(url(96))));
    EXPECT_TRUE(ColorExtractor::peek(url(0)));
    // No box is opened in this test; with one open, peek could still find the evicted colour
    // there.
    EXPECT_FALSE(ColorExtractor::peek(url(1)));
    EXPECT_EQ(source->calls.size(), 97);
}

TEST_F(ColorExtractorTest, DominantColourIsHiddenUnderTvUnlessAllowed)
{
    auto source = std::make_shared<ScriptedImageSource>(pngBytes(patchPoster(kOrange, 0.4)));
    ColorExtractor::setImageSource(source);
    fw::ProviderContainer c;
    const QString url = QStringLiteral("http://img/detail.png");
    prefetchAmbientColor(c, url, false);
    ASSERT_TRUE(waitUntil([&] { return ColorExtractor::peek(url).has_value(); }));
    // The two probes differ only in the last argument, so a difference between them cannot come
    // from the URL or the cache.
    const auto desktopProbe = fw::Provider<std::optional<QColor>>([url](fw::Ref &ref) { return watchAmbientDominant(ref, url, false); });
    const auto tvProbe = fw::Provider<std::optional<QColor>>([url](fw::Ref &ref) { return watchAmbientDominant(ref, url, true); });
    // The subscription is held in a variable so that the probe stays listened to while it is
    // polled.
    auto sub = c.listen(desktopProbe, [](const std::optional<QColor> &) {});
    ASSERT_TRUE(waitUntil([&] { return c.read(desktopProbe).has_value(); }));
    EXPECT_FALSE(c.read(tvProbe));
}

TEST_F(ColorExtractorTest, FiveHundredThirteenthBoxKeyDeletesTheSmallestKey)
{
    tavoro::testing::TempDir dir;
    BoxStore::instance().setFolder(dir.path());
    BoxFile &box = BoxStore::instance().openBox(storagebox::paletteColorCache);
    // Numbers are padded to three digits so that string order equals number order: 000 is the
    // smallest key, whereas unpadded 10 would sort before 2.
    for (int i = 0; i < 512; ++i)
        box.put(BoxKey(QStringLiteral("v8:http://b/%1").arg(i, 3, 10, QLatin1Char('0'))), BoxValue(qint64(0xFF112233)));
    auto source = std::make_shared<ScriptedImageSource>(pngBytes(patchPoster(kOrange, 0.4)));
    ColorExtractor::setImageSource(source);
    ASSERT_TRUE(runTask(ColorExtractor::fromUrl(QStringLiteral("http://c/new.png"))));
    EXPECT_EQ(box.length(), 512);
    EXPECT_FALSE(box.contains(BoxKey(QStringLiteral("v8:http://b/000"))));
    EXPECT_TRUE(box.contains(BoxKey(QStringLiteral("v8:http://c/new.png"))));
    BoxStore::instance().closeAll();
}

// Logos asked for by tiles that scrolled away: given up, a waiting job leaves the queue without
// a fetch, a running one is stopped once every caller has given it up, and neither stores a
// colour; one caller still wanting a shared job keeps it going.
TEST_F(ColorExtractorTest, AGivenUpLogoIsNeitherFetchedNorStored)
{
    auto source = std::make_shared<ScriptedImageSource>(pngBytes(patchPoster(kOrange, 0.4)));
    ColorExtractor::setImageSource(source);
    ColorExtractor::setMaxDecodeJobs(1);
    auto url = [](int i) { return QStringLiteral("http://logos/%1.png").arg(i); };
    const QString running = url(0);
    source->gated.insert(running);
    // two callers of the running logo, then five waiting logos
    std::vector<fw::CancelToken> tokens(7);
    std::vector<std::optional<QColor>> results(7);
    int finished = 0;
    auto ask = [&](int i, QString u) -> QCoro::Task<> {
        auto task = ColorExtractor::fromLiveLogoUrlLowCost(u, tokens[i]);
        results[i] = co_await std::move(task);
        ++finished;
    };
    // The tasks are kept in a vector so that all seven callers stay alive until the final checks.
    std::vector<QCoro::Task<>> asks;
    asks.push_back(ask(0, running));
    asks.push_back(ask(1, running));
    ASSERT_TRUE(waitUntil([&] { return source->calls.size() == 1; }));
    // The running logo holds the only slot, so these five can do nothing but queue.
    for (int i = 2; i < 7; ++i)
        asks.push_back(ask(i, url(i)));
    ASSERT_TRUE(waitUntil([&] { return ColorExtractor::waitingJobs() == 5; }));

    for (int i : {2, 3, 5, 6})
        tokens[i].cancel();
    // Checked without waiting: cancelling the last caller of a queued job has to remove it within
    // the cancel call. Of five, only logo 4 remains.
    EXPECT_EQ(ColorExtractor::waitingJobs(), 1) << "the given-up logos left the queue";
    tokens[0].cancel();
    EXPECT_FALSE(waitUntil([&] { return !source->cancelled.isEmpty(); }, std::chrono::milliseconds(50)))
        << "one caller still wants the running logo";
    tokens[1].cancel();
    // the fetch sees its token at its next look
    ASSERT_TRUE(waitUntil([&] { return finished == 7 && !source->cancelled.isEmpty(); }));
    EXPECT_EQ(source->cancelled, QStringList{running});
    EXPECT_EQ(source->calls, (QStringList{running, url(4)})) << "only the logo still wanted was fetched after it";
    ASSERT_TRUE(results[4]);
    EXPECT_TRUE(ColorExtractor::peekLiveLogo(url(4)));
    for (int i : {0, 1, 2, 3, 5, 6}) {
        EXPECT_FALSE(results[size_t(i)]) << i;
        // Callers 0 and 1 shared logo 0, so index 1 is mapped back to that URL; url(1) was never
        // requested.
        EXPECT_FALSE(ColorExtractor::peekLiveLogo(url(i == 1 ? 0 : i))) << i;
    }
    EXPECT_EQ(ColorExtractor::runningJobs(), 0);
    EXPECT_EQ(ColorExtractor::waitingJobs(), 0);

    // asked again, the stopped logo is fetched anew; a caller given up before it asks costs nothing
    source->gated.clear();
    EXPECT_TRUE(runTask(ColorExtractor::fromLiveLogoUrlLowCost(running)));
    fw::CancelToken gone;
    gone.cancel();
    EXPECT_FALSE(runTask(ColorExtractor::fromLiveLogoUrlLowCost(url(9), gone)));
    // The third entry is the repeated fetch of the stopped logo; url(9) is absent because its
    // token was cancelled beforehand.
    EXPECT_EQ(source->calls, (QStringList{running, url(4), running}));
}
