/*
 * Checks when the app shell changes its ambient source as the user moves across posters. A fake
 * clock drives the delays, and a listener records each published value, so the tests compare whole
 * sequences and not just the final state. A base source is published at once, a poster's after a
 * short rest, and leaving a poster schedules a return to the base.
 */
#include "core/colors/app_shell_ambient.h"
#include "core/colors/color_extractor.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

// Member order matters: the fake clock is in place before the container can create timers, and
// seen exists before the listener that fills it. Destruction runs in reverse, so the subscription
// ends first.
class AppShellAmbientTest : public ::testing::Test {
protected:
    explicit AppShellAmbientTest(bool effects = true) : c({visualEffectsEnabledProvider.overrideWithValue(effects)}) {}
    fw::ScopedFakeClock clock;
    fw::ProviderContainer c;
    std::vector<std::optional<AppShellAmbientSource>> seen;
    fw::Subscription sub = c.listen(appShellAmbientPaletteUrlProvider,
                                    [this](const std::optional<AppShellAmbientSource> &s) { seen.push_back(s); });
    AppShellAmbientNotifier &n = c.read(appShellAmbientPaletteUrlProvider.notifier());
    static QString url(const char *name) { return QStringLiteral("https://img.example/") + QLatin1String(name); }
};

} // namespace

TEST_F(AppShellAmbientTest, QuickSweepShowsOnlyTheCardRestedOn)
{
    // Each move comes after 40 ms, before the rest time is over, and replaces the waiting poster.
    // Without that, "a" would be published before "c" is reached.
    n.activateFromPoster(url("a"));
    clock->advance(40ms);
    n.activateFromPoster(url("b"));
    clock->advance(40ms);
    n.activateFromPoster(url("c"));
    clock->advance(70ms);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]->imageUrl, url("c"));
}

TEST_F(AppShellAmbientTest, LeavingReturnsToTheBaseAndMovingOnSkipsIt)
{
    n.activateBaseFromPoster(url("hero"));
    n.activateFromPoster(url("b"));
    clock->advance(70ms);
    n.scheduleClear(170ms);
    clock->advance(100ms);
    // Moving on after 100 ms cancels the pending return. The clock then advances to 170 ms, when
    // that return would have been due, so a leftover timer would put "hero" between "b" and "c".
    n.activateFromPoster(url("c"));
    clock->advance(70ms);
    n.scheduleClear(170ms);
    clock->advance(170ms);
    std::vector<QString> urls;
    for (const auto &s : seen)
        urls.push_back(s ? s->imageUrl : QString());
    EXPECT_EQ(urls, (std::vector<QString>{url("hero"), url("b"), url("c"), url("hero")}));
}

class AppShellAmbientEffectsOffTest : public AppShellAmbientTest {
protected:
    // TEST_F needs a fixture with a default constructor, so the switch is passed on here.
    AppShellAmbientEffectsOffTest() : AppShellAmbientTest(false) {}
};

TEST_F(AppShellAmbientTest, ClearNowDropsAll)
{
    n.activateBaseFromPoster(url("hero"));
    n.activateFromPoster(url("x"));
    clock->advance(70ms);
    n.clearNow();
    EXPECT_FALSE(c.read(appShellAmbientPaletteUrlProvider));
    // A timer left running could publish a source again after the clear.
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

TEST_F(AppShellAmbientEffectsOffTest, ActivationsDoNothingAndBasePublishesNone)
{
    n.activateFromPoster(url("x"));
    // 200 ms is well past the 70 ms that publish a poster when effects are on.
    clock->advance(200ms);
    n.activateBaseFromPoster(url("hero"));
    EXPECT_FALSE(c.read(appShellAmbientPaletteUrlProvider));
}

TEST(AppShellAmbientSources, BuildersFollowUrlAndNameRules)
{
    EXPECT_FALSE(posterAmbientSource(QStringLiteral("ftp://x/a.png")));
    EXPECT_FALSE(liveLogoAmbientSource(std::nullopt, QStringLiteral("  ")));
    // A name alone is enough for a live channel: it is trimmed, and the image URL stays empty.
    const auto named = liveLogoAmbientSource(std::nullopt, QStringLiteral(" BBC One "));
    ASSERT_TRUE(named);
    EXPECT_TRUE(named->imageUrl.isEmpty());
    EXPECT_EQ(named->channelName, QStringLiteral("BBC One"));
    EXPECT_TRUE(named->hasUsableInput());
    // The URL is the same in both, so the kind of source takes part in the comparison.
    EXPECT_NE(*liveLogoAmbientSource(QStringLiteral("http://x/l.png"), QString()), *posterAmbientSource(QStringLiteral("http://x/l.png")));
}
