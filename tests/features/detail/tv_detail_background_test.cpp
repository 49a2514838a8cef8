// The detail page's colour, from the cells it reads: black with the ambient background off;
// else the backdrop tint picture's colour, while that is unknown the artwork's dominant colour,
// made into the page's near-black scaffold colour; nothing known gives 0xFF0D0D0D.
#include "core/colors/ambient_color_derivations.h"
#include "core/colors/app_shell_ambient.h"
#include "core/prefs/appearance_preferences.h"
#include "features/detail/tv_detail_background.h"
#include "test_support.h"

#include "framework/cancel_token.h"
#include "framework/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

// Replaces the real setting with one that starts switched on and that a test can flip. set() goes
// through setState(), so cells that depend on the switch are told of the change.
class BackgroundAmbientSwitch : public AmbientBackgroundHoverNotifier {
public:
    bool build() override { return true; }
    void set(bool on) { setState(on); }
};

// The ways a picture can answer: without a colour, with one, not yet, or with an error.
enum class BackgroundSource { none, colour, loading, failing };

// A picture still loading answers when loadingEnds is cancelled (with a failure), at the end of
// the test while its cells exist, so its build does not stay parked.
QCoro::Task<std::optional<QColor>> backgroundAnswer(BackgroundSource source, QColor colour,
                                                   fw::CancelToken loadingEnds = {})
{
    switch (source) {
    case BackgroundSource::none:
        co_return std::nullopt;
    case BackgroundSource::colour:
        co_return colour;
    case BackgroundSource::loading:
        // An hour is far beyond the two seconds a test waits, so for the whole test this source
        // counts as unanswered.
        co_await fw::Clock::instance().delay(1h, loadingEnds);
        co_return std::nullopt;
    case BackgroundSource::failing:
        // Thrown inside a coroutine, the error is kept in the task and surfaces where the task is
        // awaited, not where it is created.
        throw std::runtime_error("undecodable picture");
    }
    co_return std::nullopt;
}

// Red leads in one colour and blue in the other, to tell from the resulting page colour which
// source was used.
const QColor tintColour(200, 40, 40);
const QColor artworkColour(40, 80, 200);
const QString tintUrl = QStringLiteral("https://img.example/backdrop.jpg");
const QString artworkUrl = QStringLiteral("https://img.example/poster.jpg");

// One row of the table: what both sources answer and which colour the page must be derived from.
struct BackgroundCase {
    const char *name;
    QString tint;
    BackgroundSource tintAnswer;
    BackgroundSource artworkAnswer;
    // Holds the source colour, not the final page colour; the test body derives that from it.
    std::optional<QColor> expectedSource; // none: the near-black base
};

class TvDetailBackgroundTest : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(TvDetailBackgroundTest, PageColourComesFromTheFirstKnownSource)
{
    const BackgroundCase &c = GetParam();
    // One token serves both overrides and EndLoading below, so a single cancel ends whichever
    // source is still loading.
    const fw::CancelToken loadingEnds;
    fw::ProviderContainer cells({
        ambientBackgroundHoverEnabledProvider.overrideWithNotifier(std::make_shared<BackgroundAmbientSwitch>()),
        tvDetailBackdropColorProvider.overrideWith([source = c.tintAnswer, loadingEnds](fw::Ref &, const QString &) {
            return backgroundAnswer(source, tintColour, loadingEnds);
        }),
        tvDetailAmbientColorProvider.overrideWith([source = c.artworkAnswer, loadingEnds](fw::Ref &, const QString &) {
            return backgroundAnswer(source, artworkColour, loadingEnds);
        }),
    });
    // Declared after cells and therefore destroyed before it: the cancel wakes a parked answer
    // while the container still exists. It also runs when the test leaves early.
    struct EndLoading {
        fw::CancelToken token;
        ~EndLoading() { token.cancel(); }
    } endLoading{loadingEnds};
    // The artwork's address comes first and the tint's second; both are strings, so swapping them
    // would still compile.
    const TvDetailColorSources sources{artworkUrl, c.tint};
    // A default QColor is invalid and equals no valid colour, so the wait cannot succeed before
    // the listener has delivered something. It is declared before the subscription, which is thus
    // gone before the variable it writes to.
    QColor seen;
    fw::Subscription watch = cells.listen(tvDetailPageColorProvider(sources), [&](const QColor &v) { seen = v; }, true);
    // The expectation uses the production derivation, so these cases check which source is chosen
    // and not the arithmetic of the colour.
    const QColor expected = ambient::ambientModalScaffoldColor(c.expectedSource);
    // Only the colour finally reached counts; other colours may pass by while the sources answer
    // one after the other.
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return seen == expected; }, 2s))
        << c.name << ": " << seen.name(QColor::HexArgb).toStdString() << " instead of "
        << expected.name(QColor::HexArgb).toStdString();
}

// In "no tint address" the tint source would answer with a colour if asked, so the expected
// artwork colour shows that an empty address rules it out. In "tint failed" the error must not
// spread to the page; the artwork takes over.
INSTANTIATE_TEST_SUITE_P(
    Sources, TvDetailBackgroundTest,
    ::testing::Values(BackgroundCase{"tint known", tintUrl, BackgroundSource::colour, BackgroundSource::colour, tintColour},
                      BackgroundCase{"tint still loading", tintUrl, BackgroundSource::loading, BackgroundSource::colour, artworkColour},
                      BackgroundCase{"tint failed", tintUrl, BackgroundSource::failing, BackgroundSource::colour, artworkColour},
                      BackgroundCase{"tint has no colour", tintUrl, BackgroundSource::none, BackgroundSource::colour, artworkColour},
                      BackgroundCase{"no tint address", QString(), BackgroundSource::colour, BackgroundSource::colour, artworkColour},
                      BackgroundCase{"nothing known", tintUrl, BackgroundSource::failing, BackgroundSource::failing, std::nullopt},
                      BackgroundCase{"artwork still loading", QString(), BackgroundSource::none, BackgroundSource::loading, std::nullopt}),
    [](const ::testing::TestParamInfo<BackgroundCase> &info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "tint known"
        // becomes "tint_known". The names must also stay distinct.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(TvDetailBackground, AmbientBackgroundOffMakesThePageBlackAndBackOnRestoresTheTint)
{
    // The test keeps its own pointer to the switch so that it can flip it after the container has
    // taken it over.
    auto ambient = std::make_shared<BackgroundAmbientSwitch>();
    fw::ProviderContainer cells({
        ambientBackgroundHoverEnabledProvider.overrideWithNotifier(ambient),
        tvDetailBackdropColorProvider.overrideWith([](fw::Ref &, const QString &) { return backgroundAnswer(BackgroundSource::colour, tintColour); }),
        tvDetailAmbientColorProvider.overrideWith([](fw::Ref &, const QString &) { return backgroundAnswer(BackgroundSource::colour, artworkColour); }),
    });
    QColor seen;
    fw::Subscription watch = cells.listen(tvDetailPageColorProvider(TvDetailColorSources{artworkUrl, tintUrl}),
                                          [&](const QColor &v) { seen = v; }, true);
    const QColor tinted = ambient::ambientModalScaffoldColor(tintColour);
    ASSERT_TRUE(tavoro::testing::waitUntil([&] { return seen == tinted; }, 2s));
    // If the tinted colour equalled the base used when nothing is known, seeing it would not prove
    // that the tint had been read.
    EXPECT_NE(tinted.rgba(), ambient::kDetailBase);
    // Both sources still know their colours at this point, so black can only come from the switch
    // overriding them.
    ambient->set(false);
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return seen == QColor(Qt::black); }, 2s));
    // The listener is the same one throughout, so the tint has to return without a new
    // subscription.
    ambient->set(true);
    EXPECT_TRUE(tavoro::testing::waitUntil([&] { return seen == tinted; }, 2s));
}

} // namespace
