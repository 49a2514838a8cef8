#include "shared/shell_ambient.h"

#include "core/catalog_store/catalog_cold_window.h"
#include "core/colors/color_extractor.h"
#include "core/colors/palette_image_source.h"
#include "core/prefs/appearance_preferences.h"
#include "core/profiles/active_profile.h"
#include "local_storage_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

// No image loads: the palettes fail at once, inside the test's clock (a request still on its way
// after the test would wake a timer of a clock that is gone).
class NoImages final : public PaletteImageSource {
public:
    QCoro::Task<QByteArray> imageBytes(QString, fw::CancelToken) override
    {
        throw std::runtime_error("no images in this test");
        co_return {};
    }
};

class ShellAmbientView : public tavoro::testing::LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        ColorExtractor::resetForTests();
        ColorExtractor::setImageSource(std::make_shared<NoImages>());
        cells.read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), storage);
        cells.read(performanceModeProvider.notifier()).setMode(PerformanceMode::off);
        ambient = std::make_unique<ShellAmbient>(cells);
    }
    void TearDown() override
    {
        // colour loads already asked for end (refused) before the storage they write to goes
        tavoro::testing::waitUntil([] { return false; }, std::chrono::milliseconds(300));
        ambient.reset();
        ColorExtractor::setImageSource(std::make_shared<NetworkPaletteImageSource>());
        ColorExtractor::resetForTests();
        LocalStorageFixture::TearDown();
    }
    static QString url(const char *name) { return QStringLiteral("http://127.0.0.1:9/") + QLatin1String(name); }

    fw::ScopedFakeClock clock;
    LocalStorage storage;
    fw::ProviderContainer cells{{localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))}};
    std::unique_ptr<ShellAmbient> ambient;
};

} // namespace

TEST_F(ShellAmbientView, FollowsThePointedCardAfterItsDelayAndGoesBackToTheHeroAfterTheClearDelay)
{
    ambient->activateBase(url("hero.jpg"));
    EXPECT_EQ(ambient->sourceUrl(), url("hero.jpg"));

    ambient->activateFromPoster(url("a.jpg"));
    clock->advance(69ms);
    EXPECT_EQ(ambient->sourceUrl(), url("hero.jpg"));
    clock->advance(1ms);
    EXPECT_EQ(ambient->sourceUrl(), url("a.jpg"));

    ambient->scheduleClear();
    clock->advance(169ms);
    EXPECT_EQ(ambient->sourceUrl(), url("a.jpg"));
    clock->advance(1ms);
    EXPECT_EQ(ambient->sourceUrl(), url("hero.jpg")) << "back to the hero, not to the plain page";

    // from one card to the next within the clear delay never passes through the hero's colour
    ambient->activateFromLiveLogo(url("logo.png"), QStringLiteral("TF1"));
    clock->advance(70ms);
    ambient->scheduleClear();
    clock->advance(100ms);
    ambient->activateFromPoster(url("b.jpg"));
    clock->advance(100ms);
    EXPECT_EQ(ambient->sourceUrl(), url("b.jpg"));

    ambient->clearBase();
    ambient->scheduleClear();
    clock->advance(170ms);
    EXPECT_EQ(ambient->sourceUrl(), QString());
}

TEST_F(ShellAmbientView, PaintsThePlainPageWithoutAColourInEachAppearance)
{
    cells.read(appAppearanceModeProvider.notifier()).setMode(AppAppearanceMode::dark);
    EXPECT_EQ(ambient->start(), QColor::fromRgba(shellambient::kDarkBase));
    EXPECT_EQ(ambient->end(), QColor::fromRgba(shellambient::kDarkBase));
    cells.read(appAppearanceModeProvider.notifier()).setMode(AppAppearanceMode::light);
    EXPECT_EQ(ambient->start(), QColor::fromRgba(shellambient::kLightBase));
    EXPECT_EQ(ambient->middle(), QColor::fromRgba(shellambient::kLightBase));
}
