/*
 * Tests when ShellAmbientColorLayer reports a colour and when it starts a download. A fake clock
 * steps through the deferral, a counting image source shows whether a fetch took place, and the
 * layer's callback collects each reported colour in shown. The last test looks at the gradient
 * function alone, without the fixture.
 */
#include "color_test_images.h"
#include "core/colors/color_extractor.h"
#include "core/colors/palette_color.h"
#include "core/colors/shell_ambient_color_layer.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::colortest;
using namespace std::chrono_literals;
using tavoro::testing::waitUntil;

namespace {

class CountingImageSource final : public PaletteImageSource {
public:
    explicit CountingImageSource(QByteArray png) : m_png(std::move(png)) {}
    // Answers without waiting and ignores the token, so any delay a test sees comes from the layer
    // or the extractor.
    QCoro::Task<QByteArray> imageBytes(QString url, fw::CancelToken) override
    {
        calls.append(url);
        QByteArray copy = m_png;
        co_return copy;
    }
    QStringList calls;

private:
    QByteArray m_png;
};

class ShellAmbientColorLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ColorExtractor::resetForTests();
        ColorExtractor::setImageSource(source);
    }
    void TearDown() override
    {
        ColorExtractor::resetForTests();
        ColorExtractor::setImageSource(nullptr);
    }
    // Members are built in this order and destroyed in reverse, so the clock exists before the
    // layer and outlives it. The same holds for shown, which the layer's callback writes to.
    fw::ScopedFakeClock clock;
    std::shared_ptr<CountingImageSource> source = std::make_shared<CountingImageSource>(pngBytes(patchPoster(kOrange, 0.4)));
    std::vector<std::optional<QColor>> shown;
    ShellAmbientColorLayer layer{[this](const std::optional<QColor> &c) { shown.push_back(c); }};
};

} // namespace

TEST_F(ShellAmbientColorLayerTest, UncachedPosterLoadsAfterTheDeferral)
{
    layer.update(posterAmbientSource(QStringLiteral("http://img/p.png")), false, false);
    EXPECT_TRUE(shown.empty());
    // One millisecond short of the deferral nothing may have been fetched; 159 + 1 = 160 ms starts
    // the load.
    clock->advance(159ms);
    EXPECT_TRUE(source->calls.isEmpty());
    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
    ASSERT_TRUE(shown.back());
    EXPECT_NEAR(hslOf(*shown.back()).h, hslOf(kOrange).h, 2.0);

    // Cached now: another layer shows it in the same step.
    std::optional<QColor> other;
    ShellAmbientColorLayer second([&](const std::optional<QColor> &c) { other = c; });
    second.update(posterAmbientSource(QStringLiteral("http://img/p.png")), false, false);
    // There is no wait after update, so the callback must have run inside that call.
    EXPECT_EQ(other, shown.back());
}

TEST_F(ShellAmbientColorLayerTest, ChannelWithNameOnlyGetsTheNameColourAtOnce)
{
    layer.update(liveLogoAmbientSource(std::nullopt, QStringLiteral("BBC One")), false, false);
    // The clock has not moved: a colour made from the name needs no deferral.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], ColorExtractor::liveLogoFallbackColor(QStringLiteral("BBC One")));
    layer.update(std::nullopt, false, false);
    // Taking the source away is reported as an empty colour, not by silence.
    EXPECT_FALSE(shown.back());
}

TEST_F(ShellAmbientColorLayerTest, SourceChangedBeforeTheDeferralLoadsNothing)
{
    layer.update(posterAmbientSource(QStringLiteral("http://img/a.png")), false, false);
    clock->advance(100ms);
    layer.update(liveLogoAmbientSource(std::nullopt, QStringLiteral("Sky")), false, false);
    // By now 300 ms have passed since the poster was set, well beyond its 160 ms, so a timer left
    // running would have fetched it.
    clock->advance(200ms);
    EXPECT_TRUE(source->calls.isEmpty());
    // The single entry is the colour for the name; the abandoned poster reported nothing.
    EXPECT_EQ(shown.size(), 1u);
}

TEST(ShellAmbientGradient, WashOverBaseThenBase)
{
    // Without a colour there is no wash, so two stops are enough; a colour adds one at the front.
    // The second argument selects the light base instead of the dark one.
    const auto none = shellAmbientGradientFor(std::nullopt, false);
    ASSERT_EQ(none.stops.size(), 2u);
    EXPECT_EQ(none.stops[0].second.rgba(), shellambient::kDarkBase);
    const auto coloured = shellAmbientGradientFor(QColor(255, 140, 0), true);
    ASSERT_EQ(coloured.stops.size(), 3u);
    EXPECT_DOUBLE_EQ(coloured.stops[1].first, 0.48);
    EXPECT_EQ(coloured.stops[2].second.rgba(), shellambient::kLightBase);
    EXPECT_NE(coloured.stops[0].second.rgba(), shellambient::kLightBase);
}
