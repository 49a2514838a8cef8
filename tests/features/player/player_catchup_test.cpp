// Catch-up through the fake panel's timeshift path: the request on the programme timeline,
// seeks inside the stream and across requests, format fallback and the next programme.
#include "core/api/xtream_providers.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "fake_xtream_panel.h"
#include "fake_playback_engine.h"
#include "features/player/player_catalog.h"
#include "features/player/player_cells.h"
#include "features/player/player_notifier.h"
#include "features/player/stream_connectivity.h"
#include "test_support.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::fakes::FakeXtreamPanel;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// Runs the player on a fake clock with fake engines, so no media is decoded. What the player asked
// for is read back from the engines' call logs, while the guide of past programmes comes from the
// fake panel. A test sets failOpens and the channels before it opens anything.
class PlayerCatchupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Now is 18:00 UTC, so programmes from 14:00 to 15:10 on that day are over. The panel
        // takes its time from this clock, so it has to be set first for the two to agree.
        clock->setNow(QDateTime(QDate(2026, 3, 10), QTime(18, 0), Qt::UTC));
        panel.setTimezone(QString()); // the panel's clock is UTC
        panel.setServerTime(clock->now());
        container = std::make_unique<fw::ProviderContainer>(std::initializer_list<fw::Override>{
            localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>()),
            playerCatalogProvider.overrideWithValue(std::static_pointer_cast<PlayerCatalog>(catalog)),
            streamConnectivityCheckProvider.overrideWithValue(
                [](QString) -> QCoro::Task<StreamConnectivity> { co_return StreamConnectivity::online; }),
            playbackEngineFactoryProvider.overrideWithValue([this](AudioPreset, SubtitleSize, const PlaybackEngineOptions &) {
                // The raw pointer is noted before ownership passes to the player. The QPointer
                // turns null once the engine is destroyed.
                auto e = std::make_unique<FakePlaybackEngine>();
                engines.emplace_back(e.get());
                // The first engine made takes the whole count and the exchange sets it back to
                // zero, so later engines get no failures. With a count of 2, both failures fall on
                // the same engine.
                if (failOpens > 0)
                    e->failNextOpens("refused", std::exchange(failOpens, 0));
                return std::unique_ptr<PlaybackEngine>(std::move(e));
            }),
        });
        container->read(credentialProvider.notifier())
            .set(Credential::fromXtreamInput(panel.baseUrl(), panel.username(), panel.password()));
    }
    // The player is disposed while the container still exists, since player() reads it from there.
    // The panel stops last, after everything that could still send it a request.
    void TearDown() override
    {
        runTask(player().disposePlayer());
        container.reset();
        panel.stop();
    }
    PlayerNotifier &player() { return container->read(playerProvider.notifier()); }
    const std::optional<PlayerState> &state() { return container->read(playerProvider); }
    FakePlaybackEngine *engine() { return qobject_cast<FakePlaybackEngine *>(player().engine()); }
    QStringList opens() const
    {
        QStringList out;
        for (const auto &e : engines)
            if (e)
                for (const QString &c : e->calls().filter("open "))
                    out << c.section(' ', 1, 1).section('/', 3);
        return out;
    }
    QDateTime at(int h, int m) const { return QDateTime(QDate(2026, 3, 10), QTime(h, m), Qt::UTC); }

    // Members are destroyed in reverse order, so the clock declared first outlives the panel, the
    // container and the catalog.
    fw::ScopedFakeClock clock;
    FakeXtreamPanel panel;
    std::unique_ptr<fw::ProviderContainer> container;
    std::vector<QPointer<FakePlaybackEngine>> engines;
    std::shared_ptr<FixedPlayerCatalog> catalog{std::make_shared<FixedPlayerCatalog>()};
    int failOpens{0};
};

} // namespace

TEST_F(PlayerCatchupTest, OpensTheProgrammeThroughTheTimeshiftPath)
{
    runTask(player().openCatchup(std::nullopt, 0, at(14, 0), at(15, 0), 11, "News · Channel"));
    ASSERT_TRUE(state());
    EXPECT_EQ(state()->type, "catchup");
    // The request begins at 13:59, one minute before the programme. One minute ahead, 60 of
    // programme and 5 after it make 66, so the timeline ends at 15:05.
    EXPECT_EQ(state()->timelineDuration, PlaybackDuration(66min));
    const QString path = opens().value(0);
    EXPECT_TRUE(path.startsWith(QStringLiteral("timeshift/%1/%2/").arg(panel.username(), panel.password()))) << path.toStdString();
    EXPECT_TRUE(path.contains("/2026-03-10:13-59/11.ts")) << path.toStdString();
}

TEST_F(PlayerCatchupTest, SeeksInsideTheStreamOrOpenANewRequest)
{
    runTask(player().openCatchup(std::nullopt, 0, at(14, 0), at(15, 0), 11, "News · Channel"));
    // The target of 90 s lies between the position and the end of the buffer, so no new request is
    // needed.
    engine()->setPosition(60s);
    engine()->setBufferedPosition(120s);
    player().seekTo(90s);
    EXPECT_TRUE(engine()->calls().contains("seek 90000ms")) << "within buffered data the engine seeks";
    EXPECT_EQ(opens().size(), 1);
    engine()->setPosition(90s);

    player().seekTo(40min);
    ASSERT_TRUE(waitUntil([&] { return opens().size() == 2; }, 2s));
    // Offsets count from 13:59, the start of the timeline, so 40 minutes lead to 14:39.
    EXPECT_TRUE(opens().last().contains("/2026-03-10:14-39/11.ts")) << opens().last().toStdString();
    EXPECT_EQ(state()->timelineOffset, PlaybackDuration(40min));

    // Three hours lie past the 66 minute timeline. The programme ends at minute 61, and 4 min 30 s
    // more gives 65:30. Requests start on whole minutes, so the offset becomes 65.
    player().seekTo(3h);
    ASSERT_TRUE(waitUntil([&] { return opens().size() == 3; }, 2s));
    EXPECT_EQ(state()->timelineOffset, PlaybackDuration(65min)) << "cut to the programme end plus 4 min 30 s, in the request of that minute";
}

TEST_F(PlayerCatchupTest, FailingFormatFallsBackToTheNextOne)
{
    // Must be set before the open, because the engine factory reads it when it makes the engine.
    failOpens = 1;
    runTask(player().openCatchup(std::nullopt, 0, at(14, 0), at(15, 0), 11, "News · Channel"));
    ASSERT_TRUE(waitUntil([&] { return opens().size() == 2; }, 2s));
    EXPECT_TRUE(opens()[0].endsWith("11.ts"));
    EXPECT_TRUE(opens()[1].endsWith("11.m3u8"));
}

TEST_F(PlayerCatchupTest, EveryFormatFailsOnTheChannelThenAnAlternateChannelPlays)
{
    auto recorded = [](qint64 id, QString name) {
        StreamItem c;
        c.streamId = id;
        c.name = std::move(name);
        c.categoryId = QStringLiteral("1");
        c.epgChannelId = QStringLiteral("news.fr");
        c.tvArchive = 1;
        c.tvArchiveDuration = 7;
        return c;
    };
    // Both channels have the same guide id and an archive, so 12 can stand in for 11.
    catalog->setChannels({recorded(11, "FR: News"), recorded(12, "FR: News HD")});
    // One failure for each format of channel 11, ts and then m3u8. The third open is the first one
    // that can succeed.
    failOpens = 2;
    runTask(player().openCatchup(std::nullopt, 0, at(14, 0), at(15, 0), 11, "Headlines · FR: News"));
    ASSERT_TRUE(waitUntil([&] { return opens().size() == 3; }, 3s));
    EXPECT_TRUE(opens()[0].endsWith("/11.ts"));
    EXPECT_TRUE(opens()[1].endsWith("/11.m3u8"));
    EXPECT_TRUE(opens()[2].endsWith("/12.ts")) << opens()[2].toStdString();
    EXPECT_EQ(state()->streamId, 12);
    // The programme part of the title stays; the part after the separator becomes the name of the
    // channel now playing.
    EXPECT_EQ(state()->title, "Headlines · FR: News HD");
    EXPECT_FALSE(player().hasCatchupFallback() && opens().size() > 3);
}

TEST_F(PlayerCatchupTest, MovesToTheNextProgrammeAtTheEnd)
{
    // The second listing starts exactly where the first ends, which makes it the next programme.
    panel.setArchiveEpg(11, QJsonArray{FakeXtreamPanel::epgListing("News", at(14, 0), at(15, 0), true),
                                       FakeXtreamPanel::epgListing("Weather", at(15, 0), at(15, 10), true)});
    // Starting 58 minutes in leaves 8 of the 66 minute timeline, which is the duration given to
    // the engine below.
    runTask(player().openCatchup(std::nullopt, 58 * 60000, at(14, 0), at(15, 0), 11, "News · Channel"));
    engine()->setVideoParams({320, 180, std::nullopt});
    engine()->setDuration(8min);
    // 15 s before the end of the stream. Stopping this close to it counts as the end of the
    // programme, not as a pause.
    engine()->setPosition(7min + 45s);
    engine()->setPlaying(false); // the stream ends
    ASSERT_TRUE(waitUntil([&] { return state() && state()->title.startsWith("Weather"); }, 5s));
    EXPECT_EQ(state()->title, "Weather · Channel");
    // The first request began at 14:57, and 7:45 later is 15:04:45. The new request takes the
    // whole minute, 15:04, rather than the start of the programme at 15:00.
    EXPECT_TRUE(opens().last().contains("/2026-03-10:15-04/11.ts")) << "the new programme goes on where the old one stopped: "
                                                                     << opens().last().toStdString();
}

TEST_F(PlayerCatchupTest, HandoffLocationContinuesTheProgrammeFiveSecondsBack)
{
    // Nothing has been opened yet, so there is no programme to hand over.
    EXPECT_FALSE(player().catchupHandoffLocation(QStringLiteral("/live")));
    const struct {
        std::chrono::seconds position;
        const char *resume; // empty: no resume in the location
    } cases[] = {{65s, "resume=60000"}, {3s, ""}};
    // 65 s less 5 s gives resume=60000. For 3 s the result would fall below zero, so the location
    // carries no resume at all.
    for (const auto &c : cases) {
        runTask(player().openCatchup(std::nullopt, 0, at(14, 0), at(15, 0), 11, "News · Channel"));
        engine()->setPosition(c.position);
        const auto location = player().catchupHandoffLocation(QStringLiteral("/live"));
        ASSERT_TRUE(location);
        // The title is encoded for a query: blanks become plus signs and the middle dot becomes
        // its two UTF-8 bytes, %C2%B7.
        EXPECT_TRUE(location->startsWith(QStringLiteral("/player/catchup/11?title=News+%C2%B7+Channel&start=")))
            << location->toStdString();
        if (*c.resume)
            EXPECT_TRUE(location->contains(QLatin1String(c.resume))) << location->toStdString();
        else
            EXPECT_FALSE(location->contains(QLatin1String("resume="))) << location->toStdString();
        // The slash of the return path is encoded as %2F, and the parameter comes last whether or
        // not a resume is present.
        EXPECT_TRUE(location->endsWith(QLatin1String("&live=%2Flive"))) << location->toStdString();
    }
}
