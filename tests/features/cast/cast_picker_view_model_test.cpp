#include "features/cast/cast_picker_view_model.h"

#include "core/cast/cast_notifier.h"
#include "core/cast/airplay_handoff.h"
#include "core/prefs/playback_preferences.h"
#include "core/relay/cast_relay.h"
#include "shared/toast_service.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::cast;

namespace {

struct ListedDiscovery : CastDiscoveryPort {
    QList<CastDevice> devices;
    bool fail{false};
    QCoro::Task<QList<CastDevice>> discover() override
    {
        if (fail)
            throw std::runtime_error("Network discovery failed. Check your firewall and network connection.");
        co_return devices;
    }
};

struct RecordingSession : CastSessionPort {
    std::shared_ptr<QStringList> calls;
    explicit RecordingSession(std::shared_ptr<QStringList> c) : calls(std::move(c)) {}
    QCoro::Task<> connect(CastDevice d) override
    {
        calls->append(QStringLiteral("%1:%2").arg(d.host).arg(d.port));
        co_return;
    }
    QCoro::Task<> loadMedia(CastMediaRequest r) override
    {
        calls->append(r.streamUrl);
        co_return;
    }
    QCoro::Task<> play() override { co_return; }
    QCoro::Task<> pause() override { co_return; }
    QCoro::Task<> seek(Millis) override { co_return; }
    QCoro::Task<> stop() override { co_return; }
    QCoro::Task<> disconnect() override { co_return; }
    QCoro::Task<> requestStatus() override { co_return; }
    std::optional<CastPlaybackStatus> playbackStatus() const override { return std::nullopt; }
    bool hasLoadedMedia() const override { return false; }
    bool holdsDevice() const override { return false; }
    QStringList log() const override { return {}; }
};

struct CastPickerTest : ::testing::Test {
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    QList<CastDevice> devices{{.name = QStringLiteral("Bedroom"), .host = QStringLiteral("192.168.1.21"), .port = 8009},
                              {.name = QStringLiteral("Living Room"), .host = QStringLiteral("192.168.1.20"), .port = 8009}};
    bool failDiscovery{false};
    fw::ProviderContainer cells{
        castDiscoveryFactoryProvider.overrideWithValue(CastDiscoveryFactory([this] {
            auto d = std::make_unique<ListedDiscovery>();
            d->devices = devices;
            d->fail = failDiscovery;
            return d;
        })),
        castSessionFactoryProvider.overrideWithValue(
            CastSessionFactory([c = calls] { return std::make_unique<RecordingSession>(c); })),
        skipDurationProvider.overrideWithValue(std::chrono::seconds(10)),
    };
    CastPickerViewModel vm{cells};
};

}  // namespace

TEST(CastPicker, ManualAddressesAreCheckedBeforeConnecting)
{
    struct Case {
        const char *address;
        const char *port;
        QString error;
        quint16 expectedPort;
    } cases[] = {
        {"192.168.1.20", "", {}, 8009},
        {" 10.0.0.5 ", "8010", {}, 8010},
        {"192.168.1.20", "0", QStringLiteral("castManualInvalidPort"), 0},
        {"192.168.1.20", "70000", QStringLiteral("castManualInvalidPort"), 0},
        {"192.168.01.20", "8009", QStringLiteral("castManualInvalidIp"), 0},
        {"192.168.1", "8009", QStringLiteral("castManualInvalidIp"), 0},
        {"tv.local", "8009", QStringLiteral("castManualInvalidIp"), 0},
        {"   ", "8009", QStringLiteral("castManualIpRequired"), 0},
    };
    for (const Case &c : cases) {
        const auto r = validateManualCastTarget(QString::fromLatin1(c.address), QString::fromLatin1(c.port));
        if (c.error.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<ManualCastTarget>(r)) << c.address << " " << c.port;
            EXPECT_EQ(std::get<ManualCastTarget>(r).port, c.expectedPort);
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.address << " " << c.port;
            EXPECT_EQ(std::get<QString>(r), c.error) << c.address << " " << c.port;
        }
    }
}

TEST_F(CastPickerTest, ShowsTheSearchThenTheDevicesWithTheConnectedOneInFocus)
{
    vm.search();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return vm.content() == QLatin1String("devices"); }));
    ASSERT_EQ(vm.devices().size(), 2);
    EXPECT_EQ(vm.devices()[0].toMap().value(QStringLiteral("address")), QStringLiteral("192.168.1.21:8009"));
    EXPECT_EQ(vm.focusRow(), 0);

    vm.connectDevice(1);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return cells.read(castProvider).casting; }));
    vm.search();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return vm.content() == QLatin1String("devices"); }));
    EXPECT_TRUE(vm.devices()[1].toMap().value(QStringLiteral("connected")).toBool());
    EXPECT_EQ(vm.focusRow(), 1);
}

TEST_F(CastPickerTest, AFailedOrEmptySearchShowsItsMessageUnlessDevicesAreKnown)
{
    devices.clear();
    vm.search();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return vm.content() == QLatin1String("empty"); }));
    failDiscovery = true;
    vm.search();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return vm.content() == QLatin1String("failed"); }));

    failDiscovery = false;
    devices = {{.name = QStringLiteral("Attic"), .host = QStringLiteral("192.168.1.40")}};
    vm.search();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return vm.content() == QLatin1String("devices"); }));
    failDiscovery = true;
    vm.search();
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return !cells.read(castProvider).discovering; }));
    EXPECT_EQ(vm.content(), QStringLiteral("devices"));
}

TEST_F(CastPickerTest, AnInvalidManualAddressKeepsThePickerOpenAndAValidOneClosesItFirst)
{
    int closes = 0;
    QObject::connect(&vm, &CastPickerViewModel::closeRequested, [&] { ++closes; });
    vm.setProperty("streamUrl", QStringLiteral("http://127.0.0.1/movie/u/p/1.mp4"));
    vm.connectManual(QStringLiteral("192.168.1"), QStringLiteral("8009"));
    EXPECT_EQ(vm.manualErrorKey(), QStringLiteral("castManualInvalidIp"));
    EXPECT_EQ(closes, 0);
    vm.connectManual(QStringLiteral("192.168.1.20"), QString());
    EXPECT_TRUE(vm.manualErrorKey().isEmpty());
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return calls->size() == 2; }));
    EXPECT_EQ(*calls, (QStringList{QStringLiteral("192.168.1.20:8009"), QStringLiteral("http://127.0.0.1/movie/u/p/1.mp4")}));
}

TEST(CastPickerContent, TheFirstCaseThatAppliesIsShown)
{
    const CastDevice tv{.name = QStringLiteral("TV"), .host = QStringLiteral("192.168.1.20"), .port = 8009};
    struct Case {
        const char *name;
        CastState state;
        const char *content;
    } cases[] = {
        {"searching wins", {.discovering = true, .localNetworkDenied = true}, "searching"},
        {"local network refused", {.devices = {tv}, .error = QStringLiteral("x"), .localNetworkDenied = true}, "denied"},
        {"failed with nothing listed", {.error = QStringLiteral("Network discovery failed.")}, "failed"},
        {"a failure with an earlier list shows the list", {.devices = {tv}, .error = QStringLiteral("x")}, "devices"},
        {"nothing found", {}, "empty"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(castPickerContent(c.state), QString::fromLatin1(c.content)) << c.name;
}

namespace {
// A receiver that cannot play what it is given.
struct RefusingAirPlay : AirPlayService {
    bool audio{true};
    bool isAvailable() const override { return true; }
    QCoro::Task<std::optional<QString>> castMedia(QString, Millis) override
    {
        throw AirPlayUnsupportedFormat(audio);
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QVariantMap>> progress() override { co_return std::nullopt; }
    QCoro::Task<> seekTo(Millis) override { co_return; }
    QCoro::Task<> seekBy(Millis) override { co_return; }
    QCoro::Task<std::optional<bool>> playPause() override { co_return std::nullopt; }
    QCoro::Task<> stop() override { co_return; }
};
} // namespace

TEST(CastPickerAirPlay, AnAirPlayRefusalIsToldOnTheDangerColourForEightSeconds)
{
    EXPECT_EQ(castFailureMessageKey(std::nullopt), QString());
    for (const bool audio : {true, false}) {
        auto airPlay = std::make_shared<RefusingAirPlay>();
        airPlay->audio = audio;
        fw::ProviderContainer cells{
            castDiscoveryFactoryProvider.overrideWithValue(CastDiscoveryFactory([] {
                auto d = std::make_unique<ListedDiscovery>();
                d->devices = {{.name = QStringLiteral("Apple TV"), .host = QString(), .port = 0, .isAirPlay = true}};
                return d;
            })),
            airPlayServiceProvider.overrideWithValue(std::shared_ptr<AirPlayService>(airPlay)),
            airPlayRelayStarterProvider.overrideWithValue(AirPlayRelayStarter([](const QUrl &) { return std::unique_ptr<relay::CastRelay>(); })),
        };
        CastPickerViewModel vm{cells};
        vm.setProperty("streamUrl", QStringLiteral("http://127.0.0.1:9/movie/u/p/1.mkv"));
        vm.search();
        ASSERT_TRUE(tavoro::testing::waitUntil([&] { return vm.content() == QLatin1String("devices"); }));
        ToastService::instance()->clear();
        int duration = 0;
        auto seen = QObject::connect(ToastService::instance(), &ToastService::requested,
                                     [&](const QString &, const QString &, const QString &, int ms) { duration = ms; });
        vm.connectDevice(0);
        ASSERT_TRUE(tavoro::testing::waitUntil([&] { return ToastService::instance()->showing(); }));
        QObject::disconnect(seen);
        EXPECT_EQ(ToastService::instance()->messageKey(),
                  audio ? QStringLiteral("castAirPlayAudioUnsupported") : QStringLiteral("castAirPlayFormatUnsupported"));
        EXPECT_TRUE(ToastService::instance()->danger());
        EXPECT_EQ(duration, 8000);
        ToastService::instance()->clear();
    }
}
