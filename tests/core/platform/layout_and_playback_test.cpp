/*
 * Checks the layout, quality-rank and retry functions against fixed numbers, and reads the device
 * capabilities and the held-connection flag through a provider container. Two things here outlast
 * a single call: the probe's static run count and the HTTP status readers that the retry policy
 * consults. The retry test therefore adds its reader last, after the checks that have to hold
 * without it. Errors are passed as exception pointers, so the policy has to find out for itself
 * what was thrown.
 */
#include "core/platform/app_layout.h"
#include "core/platform/playback_capability.h"
#include "core/platform/provider_retry_policy.h"
#include "framework/http_error.h"
#include "test_support.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;

TEST(AppLayout, CatalogPaddingPerLayout)
{
    // The second argument comes back unchanged as the desktop's top padding, while the TV layout
    // turns the same 10 into 22.
    EXPECT_EQ(catalogOuterPaddingFor(AppLayout::desktop, 10), QMarginsF(28, 10, 28, 28));
    EXPECT_EQ(catalogOuterPaddingFor(AppLayout::tv, 10), QMarginsF(92, 22, 76, 76));
    EXPECT_EQ(appLayoutText(AppLayout::tv), QStringLiteral("AppLayout.tv"));
    EXPECT_EQ(sessionPlatformTag(), QStringLiteral("macos"));
}

TEST(AppLayout, GridColumnsAndTvScale)
{
    EXPECT_EQ(mobileCatalogGridColumns(300), 3);
    EXPECT_EQ(mobileCatalogGridColumns(660), 5);
    EXPECT_EQ(mobileCatalogGridColumns(2000), 7);
    // 2.0009 / 2.0 is 1.00045, yet exactly 1.0 is expected: a ratio this close to one is snapped,
    // so rounding noise in the screen density does not scale the layout.
    EXPECT_EQ(tvLayoutScale(2.0009, 2.0), 1.0);
    EXPECT_DOUBLE_EQ(tvLayoutScale(3.0, 2.0), 1.5);
    // A missing first value and a zero divisor both fall back to 1.0, so neither an empty optional
    // nor a division by zero reaches the layout.
    EXPECT_EQ(tvLayoutScale(std::nullopt, 2.0), 1.0);
    EXPECT_EQ(tvLayoutScale(2.0, 0.0), 1.0);
    // The position is divided by the scale, 300 / 1.5 = 200 and 150 / 1.5 = 100, while the size
    // stays 40x20.
    EXPECT_EQ(tvLogicalRect(1.5, QRectF(300, 150, 40, 20)), QRectF(200, 100, 40, 20));
    EXPECT_EQ(mobileBottomNavReservedHeight({0, 20}, QSizeF(400, 800)), 104);
    EXPECT_EQ(mobileBottomNavBottomOffset({0, 4}, QSizeF(800, 600)), 10);
}

TEST(PlaybackCapability, QualityRanks)
{
    struct Case { qint64 w, h; std::optional<int> rank; };
    // The last entry is 1920x1080 turned on its side and keeps rank 300, so orientation does not
    // matter. A zero width gives no rank at all, which is different from the lowest rank.
    const std::vector<Case> cases{{1920, 1080, 300}, {1280, 720, 200}, {3840, 2160, 400}, {7680, 4320, 500},
                                  {720, 576, 100}, {0, 1080, std::nullopt}, {1080, 1920, 300}};
    for (const Case &c : cases)
        EXPECT_EQ(playbackQualityRank(c.w, c.h), c.rank) << c.w << "x" << c.h;
    // A map may carry a fractional width and still gets its rank, but a missing height or a plain
    // text such as 1920x1080 gives none.
    EXPECT_EQ(playbackQualityRankOf(QVariantMap{{"width", 1920.7}, {"height", 1080}}), 300);
    EXPECT_FALSE(playbackQualityRankOf(QVariantMap{{"width", 1920}}));
    EXPECT_FALSE(playbackQualityRankOf(QVariant(QStringLiteral("1920x1080"))));
}

TEST(PlaybackCapability, ProbeRunsOnceAndGivesTheEmptyRecord)
{
    const auto a = tavoro::testing::runTask(DevicePlaybackProbe::probe());
    const auto b = tavoro::testing::runTask(DevicePlaybackProbe::probe());
    EXPECT_EQ(a, b);
    // Two probes were awaited above, yet the count is 1: the second call is answered from the
    // first one's result.
    EXPECT_EQ(DevicePlaybackProbe::runs(), 1);
    EXPECT_EQ(*a, DevicePlaybackCaps{});
    fw::ProviderContainer c;
    EXPECT_EQ(c.read(devicePlaybackCapsProvider), DevicePlaybackCaps{});
}

TEST(PlaybackPresence, SameValueNotifiesNobody)
{
    fw::ProviderContainer c;
    int calls = 0;
    auto sub = c.listen(playbackHoldsConnectionProvider, [&](bool) { ++calls; });
    auto &presence = c.read(playbackHoldsConnectionProvider.notifier());
    // The flag starts as false, so this call changes nothing. Of the four calls, the second (to
    // true) and the fourth (back to false) are real changes, hence two notifications.
    presence.set(false);
    presence.set(true);
    presence.set(true);
    presence.set(false);
    EXPECT_EQ(calls, 2);
}

namespace {

// Without a status this builds a connection error that has no response; with one it builds a
// bad-response error carrying that code. The policy thus meets both shapes of HTTP failure.
std::exception_ptr retryHttpError(std::optional<int> status)
{
    const fw::HttpRequest request = fw::HttpRequest::get(QUrl(QStringLiteral("http://127.0.0.1/x")));
    if (!status)
        return std::make_exception_ptr(fw::HttpError(fw::HttpFailureKind::connectionError, request));
    fw::HttpResponse response;
    response.statusCode = *status;
    return std::make_exception_ptr(fw::HttpError(fw::HttpFailureKind::badResponse, request, response));
}

// Carries a status but is not an HttpError, so the policy can learn the code only through a
// registered reader. As a runtime_error it would otherwise be retried like any other.
struct BackendLikeError : std::runtime_error {
    BackendLikeError(int s) : std::runtime_error("backend"), status(s) {}
    int status;
};

} // namespace

TEST(ProviderRetry, ClientErrorsStopOthersBackOffTwice)
{
    EXPECT_FALSE(appProviderRetry(0, retryHttpError(404)));
    // 408 and 429 are in the 4xx range but are retried like a 500 or a lost connection. The delay
    // doubles from 200 ms to 400 ms, and attempt 2 gets none, which ends the retries.
    for (std::optional<int> status : {std::optional<int>(408), std::optional<int>(429), std::optional<int>(500), std::optional<int>()}) {
        const auto error = retryHttpError(status);
        EXPECT_EQ(appProviderRetry(0, error), 200ms);
        EXPECT_EQ(appProviderRetry(1, error), 400ms);
        EXPECT_FALSE(appProviderRetry(2, error));
    }
    // out_of_range is a logic_error, which points to a bug that a second try would repeat; the
    // runtime_error below may pass and gets its 200 ms.
    EXPECT_FALSE(appProviderRetry(0, std::make_exception_ptr(std::out_of_range("bug"))));
    EXPECT_FALSE(appProviderRetry(0, std::make_exception_ptr(DependencyCellFailed())));
    EXPECT_EQ(appProviderRetry(0, std::make_exception_ptr(std::runtime_error("io"))), 200ms);

    // The reader returns nothing for other exception types, leaving them to the rest of the
    // policy. With it, the 404 below stops at once, although the same type without a readable
    // status would count as a plain runtime_error.
    addHttpStatusReader([](const std::exception_ptr &e) -> std::optional<int> {
        try {
            std::rethrow_exception(e);
        } catch (const BackendLikeError &b) {
            return b.status;
        } catch (...) {
            return std::nullopt;
        }
    });
    EXPECT_FALSE(appProviderRetry(0, std::make_exception_ptr(BackendLikeError(404))));
    EXPECT_EQ(appProviderRetry(0, std::make_exception_ptr(BackendLikeError(503))), 200ms);
}
