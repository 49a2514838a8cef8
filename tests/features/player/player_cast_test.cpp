#include "core/cast/cast_notifier.h"
#include "core/cast/cast_session.h"
#include "fake_cast_receiver.h"
#include "features/player/player_cast_view_model.h"
#include "player_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// The player's cast side against the fake receiver over a real Cast session.
class PlayerCastTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        extraOverrides.push_back(cast::castSessionFactoryProvider.overrideWithValue(cast::CastSessionFactory([] {
            auto session = std::make_unique<cast::CastSession>(cast::CastSessionTimings{
                .statusBeforeLaunch = 300ms, .afterStoppingOldApp = 50ms, .launch = 1s, .mediaReady = 300ms, .loadResult = 1s});
            session->startTranscode = {}; // no FFmpeg: the plain attempts only
            return session;
        })));
        PlayerFixture::SetUp();
    }
    cast::CastNotifier &casts() { return container->read(cast::castProvider.notifier()); }
    cast::CastDevice tv() const { return {.name = QStringLiteral("Living room"), .host = QStringLiteral("127.0.0.1"), .port = receiver.port()}; }

    fakes::FakeCastReceiver receiver;
};

TEST_F(PlayerCastTest, ThePickerGetsTheStreamAndWhereTheFilmIsButALiveChannelStartsAtTheEdge)
{
    PlayerCastViewModel vm(*container);
    EXPECT_TRUE(vm.pickerArguments().isEmpty()) << "nothing plays: nothing to cast";

    runTask(player().openStream("movie", "42", "Heat", "mp4", QStringLiteral("http://img/h.jpg"), 0));
    current()->setPosition(std::chrono::seconds(95));
    QVariantMap args = vm.pickerArguments();
    EXPECT_EQ(args.value(QStringLiteral("streamUrl")), urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")));
    EXPECT_EQ(args.value(QStringLiteral("mediaTitle")), QStringLiteral("Heat"));
    EXPECT_EQ(args.value(QStringLiteral("posterUrl")), QStringLiteral("http://img/h.jpg"));
    EXPECT_EQ(args.value(QStringLiteral("startPositionMs")).toLongLong(), 95000);

    runTask(player().openStream("live", "7", "Arte", "ts", std::nullopt, 0));
    current()->setPosition(std::chrono::seconds(30));
    args = vm.pickerArguments();
    EXPECT_EQ(args.value(QStringLiteral("streamUrl")), urlOf(QStringLiteral("live"), 7, QStringLiteral("ts")));
    EXPECT_EQ(args.value(QStringLiteral("startPositionMs")).toLongLong(), 0);
}

TEST_F(PlayerCastTest, CastingHoldsTheLocalEngineAndStoppingHandsPlaybackBack)
{
    runTask(player().openStream("movie", "42", "Heat", "mp4", std::nullopt, 0));
    FakePlaybackEngine *engine = current();
    ASSERT_NE(engine, nullptr);
    engine->setPlaying(true);
    PlayerCastViewModel vm(*container);
    QSignalSpy changed(&vm, &PlayerCastViewModel::stateChanged);
    EXPECT_FALSE(vm.stopMode());

    runTask(casts().connectAndCast(tv(), {.streamUrl = urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")), .title = QStringLiteral("Heat")}));
    ASSERT_TRUE(vm.casting()) << container->read(cast::castProvider).error.value_or(QString()).toStdString();
    EXPECT_TRUE(vm.stopMode());
    EXPECT_EQ(vm.deviceName(), QStringLiteral("Living room"));
    EXPECT_GT(changed.count(), 0);
    EXPECT_FALSE(engine->playing()) << "the television plays; the window is held";

    // anything that restarts the local engine during the cast is paused again
    engine->setPlaying(true);
    EXPECT_FALSE(engine->playing());

    vm.togglePlayPause();
    ASSERT_TRUE(waitUntil([&] { return receiver.playerState() == QLatin1String("PAUSED"); }));
    vm.seekToMs(1800000);
    // seeks are gathered for a moment before one goes out
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(100ms);
        return receiver.currentTime() == 1800.0;
    }, 3s));

    vm.stopCasting();
    ASSERT_TRUE(waitUntil([&] { return !vm.casting(); }));
    EXPECT_FALSE(vm.stopMode());
    EXPECT_TRUE(waitUntil([&] { return receiver.requestTypes().contains(QStringLiteral("STOP")); }));
    if (container->read(cast::castProvider).resumeLocalPlayback)
        EXPECT_TRUE(waitUntil([&] { return engine->playing(); })) << "the window takes the stream back";
    engine->setPlaying(true);
    EXPECT_TRUE(engine->playing()) << "no hold once the cast is over";
}

} // namespace
