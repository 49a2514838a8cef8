// The device picker in a real window: the devices found with the connected one marked, the
// manual form with a validation message, dark and light, English and Arabic, with screenshots.
#include "core/cast/cast_notifier.h"
#include "core/prefs/playback_preferences.h"

#include "app/app_entry.h"
#include "qml_harness.h"
#include "test_support.h"
#include "window_shots.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::cast;

namespace {

struct TwoTelevisions : CastDiscoveryPort {
    QCoro::Task<QList<CastDevice>> discover() override
    {
        co_return QList<CastDevice>{{.name = QStringLiteral("Bedroom"), .host = QStringLiteral("192.168.1.21"), .port = 8009},
                                    {.name = QStringLiteral("Living Room TV"), .host = QStringLiteral("192.168.1.20"), .port = 8009}};
    }
};

const QByteArray kPickerWindow = R"(
import QtQuick
import TavoroTV.Cast
import TavoroTV.Shared
Rectangle {
    width: 1100; height: 700
    color: Theme.background
    CastDevicePicker {
        id: picker
        streamUrl: "http://127.0.0.1/movie/u/p/1.mp4"
        mediaTitle: "Film"
    }
    function openPicker() { picker.open() }
}
)";

}  // namespace

TEST(CastPickerWindow, DevicesAndManualFormInBothAppearancesAndLanguages)
{
    fw::ProviderContainer cells{
        castDiscoveryFactoryProvider.overrideWithValue(CastDiscoveryFactory([] { return std::make_unique<TwoTelevisions>(); })),
        castSessionFactoryProvider.overrideWithValue(CastSessionFactory{}),
        skipDurationProvider.overrideWithValue(std::chrono::seconds(10)),
    };
    auto harness = tavoro::testing::openTestWindow(kPickerWindow, {}, &cells);
    ASSERT_TRUE(harness);
    QMetaObject::invokeMethod(harness->root(), "openPicker");
    auto shots = std::make_unique<tavoro::testing::WindowShots>(*harness, QStringLiteral("cast"));
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return harness->findVisible(QStringLiteral("castDevice_1")) != nullptr; }));

    for (const char *language : {"en", "ar"}) {
        shots->setLanguage(QString::fromLatin1(language));
        for (bool light : {false, true}) {
            shots->setLight(light);
            shots->shoot(QStringLiteral("cast-picker-devices"));
        }
    }
    shots->setLanguage(QStringLiteral("en"));
    shots->setLight(false);
    QQuickItem *manual = harness->findVisible(QStringLiteral("castEnterManually"));
    ASSERT_TRUE(manual);
    harness->click(manual);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return harness->findVisible(QStringLiteral("castManualForm")) != nullptr; }));
    harness->find(QStringLiteral("castManualAddress"))->setProperty("text", QStringLiteral("192.168.1"));
    harness->click(harness->findVisible(QStringLiteral("castManualConnect")));
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return harness->findVisible(QStringLiteral("castManualError")) != nullptr; }));
    for (const char *language : {"en", "ar"}) {
        shots->setLanguage(QString::fromLatin1(language));
        shots->shoot(QStringLiteral("cast-picker-manual"));
    }
    tavoro::testing::closeShotWindow(shots, harness);
}
