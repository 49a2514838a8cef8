// The playback issue card: what it says for each kind of trouble, and when it appears and goes
// away as the engine reports (slow starts, errors before and after opening, live recovery, the
// connection limit, interruptions) on the fake clock; and, over the player, how a failed source
// waits while a retry or another source is left and shows once everything was tried.
#include "player_fixture.h"

#include "core/prefs/refresh_preferences.h"
#include "features/player/playback_issue_monitor.h"

#include <QDir>
#include <QFile>
#include "l10n/language_controller.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::testing;
using namespace std::chrono_literals;

TEST(PlaybackIssueText, EachTroubleHasItsTitleAndExplanation)
{
    using K = PlaybackErrorKind;
    // Wraps the error in an optional, so a row can tell "no error" (std::nullopt, the slow rows)
    // from an error without detail. The detail carries the engine's own words and is filled for
    // the verbatim kind.
    const auto err = [](K kind, QString detail = {}) { return std::optional<PlaybackErrorInfo>(PlaybackErrorInfo{kind, detail}); };
    struct Case {
        const char *name;
        PlaybackIssueFacts facts;
        PlaybackIssueText expected;
    };
    // Both aggregates are filled by position. The facts start with type, error and slow, and end
    // with connection limit, provider page and downloaded file. The expected text runs title,
    // body, wrapper, explanation, engine text, connection hint, slow. Reordering the fields of
    // either struct changes what these rows mean, and neighbouring flags would still compile.
    const std::vector<Case> cases{
        {"slow live", {"live", std::nullopt, true}, {"playbackSlowTitle", "playbackSlowLiveBody", {}, {}, {}, false, true}},
        {"slow film", {"movie", std::nullopt, true}, {"playbackSlowTitle", "playbackSlowVodBody", {}, {}, {}, false, true}},
        {"not found: no hint", {"live", err(K::notFound)},
         {"playbackErrorTitle", {}, "playbackErrorLiveBody", "playbackErrorNotFound", {}, false, false}},
        {"forbidden: no hint", {"movie", err(K::forbidden)},
         {"playbackErrorTitle", {}, "playbackErrorTitleBody", "playbackErrorForbidden", {}, false, false}},
        {"timeout: hint", {"series", err(K::timeout)},
         {"playbackErrorTitle", {}, "playbackErrorTitleBody", "playbackErrorTimeout", {}, true, false}},
        {"engine text: hint", {"movie", err(K::verbatim, "odd codec")},
         {"playbackErrorTitle", {}, "playbackErrorTitleBody", {}, "odd codec", true, false}},
        {"connection limit", {"live", err(K::forbidden), false, false, true},
         {"playbackErrorConnectionLimitTitle", "playbackErrorConnectionLimit", {}, {}, {}, false, false}},
        {"catch-up not opened", {"catchup", err(K::notFound)}, {"catchupUnavailableTitle", "catchupUnavailableBody", {}, {}, {}, false, false}},
        {"provider page", {"movie", err(K::cannotOpen), false, true, false, true},
         {"playbackErrorTitle", "playbackErrorProviderPage", {}, {}, {}, false, false}},
        {"provider page is no live reason", {"live", err(K::cannotOpen), false, true, false, true},
         {"playbackErrorTitle", "playbackErrorCannotOpen", {}, {}, {}, true, false}},
        {"cannot open: its own words, no wrapper", {"movie", err(K::cannotOpen)},
         {"playbackErrorTitle", "playbackErrorCannotOpen", {}, {}, {}, true, false}},
        {"undecodable", {"movie", err(K::undecodable)}, {"playbackErrorTitle", "playbackErrorUndecodable", {}, {}, {}, false, false}},
        // a downloaded file blames neither the provider nor the connection
        {"downloaded file fails", {"movie", err(K::cannotOpen), false, false, false, false, true},
         {"playbackErrorTitle", "offlinePlaybackFailed", {}, {}, {}, false, false}},
        {"downloaded episode times out", {"series", err(K::timeout), false, true, false, false, true},
         {"playbackErrorTitle", "offlinePlaybackFailed", {}, {}, {}, false, false}},
        {"downloaded file slow", {"movie", std::nullopt, true, false, false, false, true},
         {"playbackSlowTitle", "offlinePlaybackSlow", {}, {}, {}, false, true}},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    for (const auto &c : cases)
        EXPECT_EQ(playbackIssueText(c.facts), c.expected) << c.name;
    // With neither an error nor slowness there is no text at all, which differs from a text with
    // empty keys.
    EXPECT_FALSE(playbackIssueText(PlaybackIssueFacts{.type = "live"}));
}

// Drives the monitor directly with a bare fake engine, with no player in between, so each test
// decides exactly what the monitor hears and when. The connection probe is replaced by one that
// counts its calls and answers from a member.
class PlaybackIssueMonitorTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        // The monitor is built on the fixture's container, so the fixture has to be set up first.
        PlayerFixture::SetUp();
        monitor = std::make_unique<PlaybackIssueMonitor>(*container);
        // The probe reads the answer when it is called, so a test can change it between two
        // errors.
        monitor->setConnectionProbe([this]() -> QCoro::Task<bool> {
            ++probes;
            co_return full;
        });
    }
    void TearDown() override
    {
        // The monitor works on the container and has to go before the fixture takes that down.
        monitor.reset();
        PlayerFixture::TearDown();
    }
    // A fresh engine that has not shown anything yet, as the player state would hand it over.
    FakePlaybackEngine &start(const QString &type, qint64 id = 7)
    {
        // The assignment destroys the engine of an earlier call, so a reference returned by that
        // call must not be used any more.
        engine = std::make_unique<FakePlaybackEngine>();
        monitor->watch(engine.get(), type, id, QStringLiteral("http://127.0.0.1:9/%1/anna/pw/%2.ts").arg(type).arg(id));
        return *engine;
    }

    // The fixture owns the engine and the monitor gets a plain pointer. The engine is declared
    // first, so the monitor would also be destroyed before it if both were left to the destructor.
    std::unique_ptr<FakePlaybackEngine> engine;
    std::unique_ptr<PlaybackIssueMonitor> monitor;
    // What the probe answers: true means the account has no free connection left.
    bool full{true};
    int probes{0};
};

TEST_F(PlaybackIssueMonitorTest, SlowNoticeAfterTwelveSecondsLiveAndEighteenOtherwise)
{
    FakePlaybackEngine &live = start("live");
    // Stops one second short of the limit. The next second lands exactly on twelve, so the limit
    // itself already counts as slow.
    clock->advance(11s);
    EXPECT_FALSE(monitor->shown());
    clock->advance(1s);
    ASSERT_TRUE(monitor->shown());
    EXPECT_EQ(monitor->titleKey(), "playbackSlowTitle");
    EXPECT_EQ(monitor->bodyKey(), "playbackSlowLiveBody");
    EXPECT_TRUE(monitor->slow());
    // A known picture size is enough to count as opened; the engine reports neither playing nor a
    // position here.
    live.setVideoParams(PlaybackVideoParams{.width = 1280, .height = 720});
    EXPECT_FALSE(monitor->shown());

    // Watching a new engine starts the count again: the film gets its own 18 seconds, although 12
    // have already passed on the same clock.
    FakePlaybackEngine &film = start("movie", 31);
    clock->advance(17s);
    EXPECT_FALSE(monitor->shown());
    clock->advance(1s);
    EXPECT_EQ(monitor->bodyKey(), "playbackSlowVodBody");
    film.setPlaying(true);
    EXPECT_FALSE(monitor->shown()) << "a film that plays has opened";
}

TEST_F(PlaybackIssueMonitorTest, LiveErrorBeforeOpeningShowsAtOnceAndClearsAfterASecondOfPlay)
{
    FakePlaybackEngine &live = start("live");
    live.emitError("HTTP error 404 Not Found");
    ASSERT_TRUE(monitor->shown());
    EXPECT_EQ(monitor->wrapKey(), "playbackErrorLiveBody");
    EXPECT_EQ(monitor->explanationKey(), "playbackErrorNotFound");
    EXPECT_FALSE(monitor->connectionHint());

    live.setPlaying(true);
    // The first position after the error is the mark that progress is measured from. From 10 s,
    // 10.5 s is half a second and keeps the card, while 11 s is a full second and removes it.
    live.setPosition(10s);
    live.setPosition(10500ms);
    EXPECT_TRUE(monitor->shown()) << "half a second of progress is not recovery";
    live.setPosition(11s);
    EXPECT_FALSE(monitor->shown());
}

TEST_F(PlaybackIssueMonitorTest, ErrorAfterOpeningNeedsFiveSecondsWithoutProgress)
{
    FakePlaybackEngine &film = start("movie", 31);
    film.setDuration(90min);
    // A position in a film of known length makes it count as opened, so the error below is held
    // back instead of shown at once.
    film.setPosition(60s);
    film.emitError("Connection timed out");
    // The error comes at 60 s. Three seconds later the film is at 62 s, so when the five seconds
    // are over it has moved on by two and no card appears.
    clock->advance(3s);
    film.setPosition(62s);
    clock->advance(2s);
    EXPECT_FALSE(monitor->shown()) << "it played on by itself";

    // A second error starts a five-second wait of its own; the recovery from the first does not
    // cover it.
    film.emitError("Connection timed out");
    clock->advance(2s);
    // A move from 62 s to 62.2 s is too small to count as progress, so the card is due when 2 s
    // and 3 s add up to five.
    film.setPosition(62200ms);
    clock->advance(3s);
    ASSERT_TRUE(monitor->shown());
    EXPECT_EQ(monitor->explanationKey(), "playbackErrorTimeout");
    EXPECT_TRUE(monitor->connectionHint());

    // No recovery is needed here: the failure belongs to the watched stream and goes with it.
    start("movie", 32);
    EXPECT_FALSE(monitor->shown()) << "another stream starts over";
}

TEST_F(PlaybackIssueMonitorTest, RefusalOnAFullAccountSaysTheSubscriptionIsBusy)
{
    start("live").emitError("HTTP error 403 Forbidden");
    // The probe answers through a coroutine, so the title is waited for rather than read straight
    // after the error.
    ASSERT_TRUE(waitUntil([&] { return monitor->titleKey() == "playbackErrorConnectionLimitTitle"; }, 2s));
    EXPECT_EQ(monitor->bodyKey(), "playbackErrorConnectionLimit");
    EXPECT_EQ(probes, 1);

    // The second error words the refusal differently, and both wordings are read as forbidden.
    // What differs is the account, which now has a connection free.
    full = false;
    start("live", 8).emitError("Server returned 403");
    ASSERT_TRUE(waitUntil([&] { return probes == 2; }, 2s));
    // The wait above ends when the probe has been called, not when its answer has been used.
    // Running the event loop lets the answer arrive, so the checks below cannot pass merely by
    // being early.
    QCoreApplication::processEvents();
    EXPECT_EQ(monitor->explanationKey(), "playbackErrorForbidden") << "an account with free connections keeps the refusal";
    EXPECT_EQ(monitor->titleKey(), "playbackErrorTitle");
}

TEST_F(PlaybackIssueMonitorTest, NothingWhileCastingOrWhileAFilmIsInterrupted)
{
    FakePlaybackEngine &film = start("movie", 31);
    film.setPlaying(true);
    monitor->setCasting(true);
    // Both troubles arrive while casting. They are kept back, not dropped, and once the cast ends
    // the undecodable picture decides the text, although the engine's error came later.
    film.setUndecodableVideo(PlaybackUndecodableVideo{});
    film.emitError("decoder");
    EXPECT_FALSE(monitor->shown());
    monitor->setCasting(false);
    ASSERT_TRUE(monitor->shown()) << "an undecodable picture shows at once, opened or not";
    EXPECT_EQ(monitor->bodyKey(), "playbackErrorUndecodable");
    // An interruption hides a card that is already up, without any progress from the engine.
    container->read(vodInterruptionProvider.notifier()).begin(1000, 0);
    EXPECT_FALSE(monitor->shown());
}

TEST_F(PlaybackIssueMonitorTest, CardBodySaysTheProviderMayNotServeItOnce)
{
    // The expected bodies are written out in English, so the language is fixed before any text is
    // read.
    LanguageController::instance()->setMode(AppLanguageMode::english);
    const QString provider = QStringLiteral("unavailable from the provider");
    struct Case {
        const char *type;
        const char *engineText;
        const char *body;
    };
    // A body joins its parts with blank lines. An open failure has its own words plus the
    // connection hint; a 404 gets the wrapper and its explanation but no hint; unknown engine text
    // gets the wrapper, the raw text and the hint. The wrapper and the open failure both mention
    // the provider, so using them together would say it twice.
    const std::vector<Case> cases{
        {"live", "Failed to open http://127.0.0.1:9/live/anna/pw/7.ts",
         "The player could not open this stream. It may be unavailable from the provider.\n\nAlso check your internet connection."},
        {"movie", "Could not open stream",
         "The player could not open this stream. It may be unavailable from the provider.\n\nAlso check your internet connection."},
        {"movie", "HTTP error 404 Not Found",
         "This title may be unavailable from the provider.\n\nThe provider says this stream was not found. It may be offline or expired."},
        {"live", "odd codec", "This live channel may be unavailable from the provider.\n\nodd codec\n\nAlso check your internet connection."},
    };
    for (const auto &c : cases) {
        // A fresh engine has not opened yet, so the card is up as soon as the error is emitted and
        // the clock need not move.
        start(QString::fromLatin1(c.type)).emitError(QString::fromLatin1(c.engineText));
        ASSERT_TRUE(monitor->shown()) << c.engineText;
        EXPECT_EQ(monitor->message(), QString::fromUtf8(c.body)) << c.engineText;
        EXPECT_EQ(monitor->message().count(provider), 1) << c.engineText;
    }
}

namespace {

// Makes entries of the same category that differ in id and name. Names that differ just in
// quality, such as TF1 HD and TF1 FHD, serve the tests below as two sources of one channel.
StreamItem channelVariant(qint64 id, const char *name)
{
    StreamItem c;
    c.streamId = id;
    c.name = QString::fromLatin1(name);
    c.categoryId = QStringLiteral("1");
    return c;
}

} // namespace

// The monitor follows the player here: its failures are steps of the player's recovery.
class HeldIssueTest : public PlaybackIssueMonitorTest {
protected:
    void SetUp() override
    {
        PlaybackIssueMonitorTest::SetUp();
        // Records the title at every change that leaves a card up, so a card that flashed between
        // two steps is still found afterwards. The handler uses members of the fixture and ends
        // with the monitor, which TearDown destroys first.
        QObject::connect(monitor.get(), &PlaybackIssueMonitor::changed, [this] {
            if (monitor->shown())
                titles << monitor->titleKey();
        });
    }
    // Moves the fake clock in small steps so the work queued between timers runs.
    void run(fw::Millis total, fw::Millis step = 250ms)
    {
        for (fw::Millis t{0}; t < total; t += step) {
            clock->advance(step);
            // The condition is never true, so the wait uses its full 2 ms to run the event loop. A
            // run of 20 s takes 80 steps of 250 ms, and a total that is no multiple of the step is
            // rounded up.
            waitUntil([] { return false; }, 2ms);
        }
    }
    // Engines below count report a load error as they open; the others show a picture at once.
    void failingOpens(int count)
    {
        // The count is captured by value because the handler is called long after this method has
        // returned. With a count of 3, engines 0, 1 and 2 fail and engine 3 shows a picture.
        onEngine = [count](FakePlaybackEngine &e, int index) {
            if (index < count)
                e.reportErrorDuringNextOpen(QStringLiteral("Failed to open http://127.0.0.1:9/stream.ts"));
            else
                e.setVideoParams({1280, 720, std::nullopt});
        };
    }
    QStringList titles;
};

TEST_F(HeldIssueTest, AFailedSourceWithARetryOrAnotherSourceLeftShowsNoFailure)
{
    struct Case {
        const char *name;
        const char *type;
        const char *id;
        int failing;
        qint64 plays;
    };
    catalog->setChannels({channelVariant(1, "FR: TF1 HD"), channelVariant(2, "FR: TF1 FHD")});
    // One failure is mended by a retry of the same id. Three failures use up the open and both
    // reopens of channel 1, so the fourth engine plays channel 2.
    const std::vector<Case> cases{
        {"live, the retry plays", "live", "1", 1, 1},
        {"live, the next source plays", "live", "1", 3, 2},
        {"film, the retry plays", "movie", "31", 1, 31},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The engine count below must cover this row alone.
        engines.clear();
        titles.clear();
        failingOpens(c.failing);
        const bool live = c.type == QLatin1String("live");
        runTask(player().openStream(c.type, c.id, "TF1", live ? "ts" : "mp4", std::nullopt, 0, {.pinLiveSource = live}));
        run(20s);
        // Without this check the row could pass although nothing was tried after the failure.
        ASSERT_GT(int(engines.size()), c.failing) << "the player went on to another try";
        ASSERT_TRUE(state());
        EXPECT_EQ(state()->streamId, c.plays);
        // The recorded titles matter more than the card at the end, which says nothing about a
        // failure shown for a moment and then cleared.
        EXPECT_FALSE(titles.contains("playbackErrorTitle")) << titles.join(", ").toStdString();
        EXPECT_FALSE(monitor->shown());
        runTask(player().disposePlayer());
    }
}

TEST_F(HeldIssueTest, WhileTheRetriesRunTheSlowNoticeComesInTimeFromTheFirstSource)
{
    // the network is down: the live recovery waits, the card must not blame the stream
    network = StreamConnectivity::offline;
    failingOpens(1);
    runTask(player().openStream("live", "7", "News", "ts", std::nullopt, 0));
    // Eleven seconds stay below the live limit of twelve; the next 1.5 s reach 12.5 s. The failed
    // open itself must not show as an error meanwhile.
    run(11s);
    EXPECT_FALSE(monitor->shown()) << titles.join(", ").toStdString();
    run(1500ms);
    ASSERT_TRUE(monitor->shown());
    EXPECT_EQ(monitor->titleKey(), "playbackSlowTitle");
    runTask(player().disposePlayer());

    // every try of the first source fails, the second shows no picture yet: 12 s count from the
    // first source
    network = StreamConnectivity::online;
    catalog->setChannels({channelVariant(1, "FR: TF1 HD"), channelVariant(2, "FR: TF1 FHD")});
    engines.clear();
    titles.clear();
    // Engines 0 to 2 fail at about 0, 6 and 12 s. Engine 3 neither fails nor shows a picture, so
    // the new source stays in the opening state.
    onEngine = [](FakePlaybackEngine &e, int index) {
        if (index < 3)
            e.reportErrorDuringNextOpen(QStringLiteral("Failed to open http://127.0.0.1:9/stream.ts"));
    };
    runTask(player().openStream("live", "1", "TF1", "ts", std::nullopt, 0, {.pinLiveSource = true}));
    // At 14 s the second source is just two seconds old. Were the count restarted for it, the
    // notice would not be due before 24 s.
    run(14s);
    ASSERT_EQ(engines.size(), 4u) << "two reopens 6 s apart, then the next source at 12 s";
    ASSERT_TRUE(monitor->shown()) << "12 s after the first source, not after the one that opens now";
    EXPECT_EQ(monitor->titleKey(), "playbackSlowTitle");
    EXPECT_FALSE(titles.contains("playbackErrorTitle"));
    runTask(player().disposePlayer());
}

TEST_F(HeldIssueTest, TheFailureShowsOnceEverySourceAndRetryIsSpent)
{
    LanguageController::instance()->setMode(AppLanguageMode::english);
    // Far more failures than the player makes tries, so no engine in this test opens, the film's
    // included.
    failingOpens(100);
    runTask(player().openStream("live", "7", "News", "ts", std::nullopt, 0));
    // The second reopen is due at 12 s, so one try is still left at 11 s; the two seconds after
    // that spend it.
    run(11s);
    EXPECT_FALSE(titles.contains("playbackErrorTitle")) << "reopens are still due";
    run(2s);
    ASSERT_EQ(engines.size(), 3u) << "the open and two reopens";
    ASSERT_TRUE(monitor->shown());
    EXPECT_EQ(monitor->titleKey(), "playbackErrorTitle");
    EXPECT_EQ(monitor->bodyKey(), "playbackErrorCannotOpen");
    EXPECT_EQ(monitor->message().count(QStringLiteral("unavailable from the provider")), 1);
    runTask(player().disposePlayer());

    // a film that no retry opens is given up, and says so
    titles.clear();
    runTask(player().openStream("movie", "31", "Film", "mp4", std::nullopt, 0));
    // Long enough for the film's retries to run out; the player's own failure state and the card
    // must then agree.
    run(30s);
    EXPECT_TRUE(container->read(playerFailureProvider));
    ASSERT_TRUE(monitor->shown());
    EXPECT_EQ(monitor->titleKey(), "playbackErrorTitle");
}

// Nothing recovers a downloaded file: its error shows at once, about the file.
TEST_F(PlaybackIssueMonitorTest, ADownloadedFilesErrorShowsAtOnceAndBlamesTheFile)
{
    const QString root = QDir(dir.path()).filePath("downloads");
    QDir().mkpath(root);
    // The file has to lie in the download directory. The preference is written first and the
    // provider invalidated after it, so that the next read takes the new directory and not a
    // cached one.
    setOfflineDownloadDirectory(*storage, root);
    container->invalidate(offlineDownloadDirectoryProvider);
    QFile file(root + "/vod_7.mp4");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The file is empty and the fake engine supplies the error, so nothing here depends on real
    // media.
    onEngine = [](FakePlaybackEngine &e, int) { e.reportErrorDuringNextOpen(QStringLiteral("Invalid data found when processing input")); };
    ASSERT_TRUE(runTask(player().openLocalFile(file.fileName(), "mp4", std::nullopt, 0, std::nullopt, 7, "Film", "movie")));
    // The clock has not moved since the open: no retry is waited for.
    ASSERT_TRUE(monitor->shown());
    EXPECT_EQ(monitor->titleKey(), "playbackErrorTitle");
    EXPECT_EQ(monitor->bodyKey(), "offlinePlaybackFailed");
    EXPECT_FALSE(monitor->connectionHint());
    EXPECT_FALSE(monitor->slow());
}
