#include "features/ai_search/ai_halo_geometry.h"
#include "features/ai_search/ai_search_motion.h"

#include <QLineF>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tavoro {
namespace {

TEST(AiHaloColor, CyclesOncePerUnitAndBlendsNeighbouringStops)
{
    for (double x : {0.0, 1.0, -3.0, 7.0})
        EXPECT_EQ(aiHaloColorAt(x), 0xFFFFB27Au) << x;
    // halfway between periwinkle 0x8E94FF and sky blue 0x72C6FF (u = 3.5)
    EXPECT_EQ(aiHaloColorAt(0.5), 0xFF80ADFFu);
    EXPECT_EQ(aiHaloHueTable()[128], 0x80ADFFu);
    EXPECT_EQ(aiHaloHueTable().size(), 256u);
}

TEST(AiHaloContour, WalksTheInsetRoundedRectangleClockwiseFromTheTopMiddle)
{
    const QRectF square(0, 0, 100, 100);
    struct Case {
        double r0, d, x;
        QPointF expected;
    };
    const Case cases[] = {
        {0, 0, 0, {50, 0}},        // the top edge's middle
        {0, 0, 0.125, {100, 0}},   // a sharp corner is the corner itself
        {0, 0, 0.25, {100, 50}},   // the right edge's middle
        {0, 0, 0.5, {50, 100}},    // the bottom edge's middle
        {0, 0, 0.75, {0, 50}},     // the left edge's middle
        {0, 10, 0.5, {50, 90}},    // inset by d
        {0, 10, -0.5, {50, 90}},   // one turn per unit
        {20, 0, 0.25, {100, 50}},  // rounded: the edges' middles stay
        {0, 400, 0.5, {50, 51}},   // an inset past half the side is limited to leave 1 px
    };
    for (const Case &c : cases) {
        const QPointF p = haloContourPoint(square, c.r0, c.d, c.x);
        EXPECT_NEAR(p.x(), c.expected.x(), 1e-9) << c.r0 << " " << c.d << " " << c.x;
        EXPECT_NEAR(p.y(), c.expected.y(), 1e-9) << c.r0 << " " << c.d << " " << c.x;
    }
    // on a rounded corner the point keeps its distance from the arc's centre
    const QPointF arc = haloContourPoint(square, 20, 0, 0.125);
    EXPECT_NEAR(std::hypot(arc.x() - 80, arc.y() - 20), 20, 1e-9);
    // nested contours round more: r0 + 0.9 d
    EXPECT_DOUBLE_EQ(aiCornerRadiusAt(QRectF(0, 0, 200, 200), 16, 10), 25);
    EXPECT_DOUBLE_EQ(aiCornerRadiusAt(QRectF(0, 0, 20, 200), 16, 10), 10);
}

TEST(AiHaloBand, WidthPitchAndRowsFollowTheShorterSide)
{
    struct Case {
        QSizeF size;
        double width, pitch;
    };
    for (const Case &c : {Case{{1600, 1000}, 190, 7.5}, Case{{300, 500}, 80, 4.5}, Case{{1280, 500}, 120, 7.0}}) {
        EXPECT_DOUBLE_EQ(aiHaloBandWidth(c.size), c.width);
        EXPECT_DOUBLE_EQ(aiHaloDotPitch(c.size), c.pitch);
    }
    // shorter side 1,000: rows start half a pitch in and go down to 1.2 × 190 = 228 px
    const auto rows = aiHaloDotRows(QRectF(0, 0, 1000, 1000), 16);
    ASSERT_FALSE(rows.empty());
    EXPECT_DOUBLE_EQ(rows.front().depth, 0.55 * 7.5);
    EXPECT_LT(rows.back().depth, 228);
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GT(rows[i].depth, rows[i - 1].depth);
        EXPECT_LT(rows[i].count, rows[i - 1].count) << "deeper rows are shorter and sparser";
    }
}

TEST(AiHaloBand, AVeryLargeWindowDropsTheInnermostRowsNeverTheOuterOnes)
{
    const auto small = aiHaloDotRows(QRectF(0, 0, 1000, 1000), 16);
    const auto large = aiHaloDotRows(QRectF(0, 0, 3840, 2160), 16);
    int total = 0;
    for (const AiHaloDotRow &row : large)
        total += row.count;
    EXPECT_LE(total, kAiHaloMaxDots);
    EXPECT_GT(total, kAiHaloMaxDots - large.back().count * 2);
    EXPECT_LT(large.back().depth, 1.2 * 190 - 0.87 * 7.5) << "the deepest rows are left out";
    EXPECT_DOUBLE_EQ(large.front().depth, small.front().depth);
}

TEST(AiHaloPresence, ArrivesFromTheBottomCentreAndLeavesTheSameWay)
{
    // early in the arrival the bottom centre (0.5) shows and the top centre (0) does not
    const AiHaloPresence arriving = AiHaloPresence::of(0.3, false, false);
    EXPECT_GT(arriving.at(0.5).opacity, 0);
    EXPECT_EQ(arriving.at(0).opacity, 0);
    // leaving: the top centre goes last
    const AiHaloPresence leaving = AiHaloPresence::of(0.4, true, false);
    EXPECT_GT(leaving.at(0).opacity, leaving.at(0.5).opacity);
    EXPECT_EQ(AiHaloPresence::of(0, true, false).at(0).opacity, 0);
    // the end of the arrival, before the controller completes, matches the full halo: no seam
    const AiHaloPresence end = AiHaloPresence::of(1, false, false);
    const AiHaloPresence full = AiHaloPresence::of(1, false, true);
    ASSERT_TRUE(full.full);
    for (double x : {0.0, 0.1, 0.25, 0.5, 0.9}) {
        EXPECT_NEAR(end.at(x).opacity, full.at(x).opacity, 1e-9) << x;
        EXPECT_NEAR(end.at(x).strength, full.at(x).strength, 1e-6) << x;
    }
}

TEST(AiHaloDots, AFullHaloAtFullHdDrawsAtMostNineThousandDotsAndNoneWhenGone)
{
    const QRectF bounds(0, 0, 1920, 1080);
    const auto rows = aiHaloDotRows(bounds, 16);
    std::vector<float> transforms;
    std::vector<quint32> colors;
    const AiHaloBand band = AiHaloBand::at(aiHaloBandWidth(bounds.size()), 0.3);
    const int shown = buildAiHaloDots(bounds, 16, rows, band, AiHaloPresence::of(1, false, true), transforms, colors);
    EXPECT_GT(shown, 1000);
    EXPECT_LE(shown, kAiHaloMaxDots);
    for (int i = 0; i < shown; ++i) {
        const float x = transforms[size_t(i) * 4 + 2], y = transforms[size_t(i) * 4 + 3];
        ASSERT_TRUE(x > -10 && x < 1930 && y > -10 && y < 1090) << "dot " << i << " at " << x << "," << y;
    }
    EXPECT_EQ(buildAiHaloDots(bounds, 16, rows, band, AiHaloPresence::of(0, true, false), transforms, colors), 0);

    std::vector<AiWashVertex> wash;
    buildAiHaloWash(bounds, 16, band, AiHaloPresence::of(1, false, true), wash);
    ASSERT_EQ(wash.size(), 800u);
    EXPECT_GT(wash[0].argb >> 24, 0u) << "the edge vertex is lit";
    EXPECT_EQ(wash[3].argb >> 24, 0u) << "the innermost vertex is transparent";
    EXPECT_EQ(aiHaloWashIndices().size(), 3600u);
    EXPECT_EQ(*std::max_element(aiHaloWashIndices().begin(), aiHaloWashIndices().end()), 799);
}

TEST(AiMotes, TheFieldIsTheSameOnEveryRunAndScalesWithTheArea)
{
    EXPECT_EQ(aiMoteCount(QSizeF(1280, 800)), 394);
    EXPECT_EQ(aiMoteCount(QSizeF(1920, 1080)), 640);
    EXPECT_EQ(aiMoteCount(QSizeF(0, 800)), 0);
    const auto &motes = aiMotes();
    ASSERT_EQ(motes.size(), 640u);
    int large = 0;
    std::set<int> twinkles, sways, rises;
    for (const AiMote &m : motes) {
        large += m.size >= 4.5;
        EXPECT_TRUE((m.size >= 1.8 && m.size <= 3.4) || (m.size >= 4.5 && m.size <= 7.0)) << m.size;
        EXPECT_GE(m.gatherDelay, 0);
        EXPECT_LE(m.gatherDelay, 0.06);
        EXPECT_GE(m.swayAmplitude, 10);
        EXPECT_LE(m.swayAmplitude, 32);
        twinkles.insert(m.twinkleFrequency);
        sways.insert(m.swayFrequency);
        rises.insert(m.riseSpeed);
    }
    EXPECT_NEAR(large / 640.0, 0.12, 0.04);
    EXPECT_EQ(twinkles, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(sways, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(rises, (std::set<int>{1, 2}));
}

TEST(AiMotes, MotesBelowTheCentreFlyFirstAndThoseAboveLast)
{
    EXPECT_EQ(aiMoteFlightProgress(0.5, 0, 0), 0);
    EXPECT_GT(aiMoteFlightProgress(0.5, 0, 0.01), 0) << "straight below, no delay: at once";
    EXPECT_EQ(aiMoteFlightProgress(0.0, 0.03, 0.449), 0) << "straight above: not before 0.42 + its delay";
    EXPECT_GT(aiMoteFlightProgress(0.0, 0.03, 0.46), 0);
    EXPECT_EQ(aiMoteFlightProgress(0.5, 0, 0.48), 1) << "a flight takes 0.48 of the gather time";
}

TEST(AiMotes, GatheredOrAbsentFieldsDrawNothing)
{
    AiMoteBuffers buffers;
    buildAiMoteDots(QSizeF(1920, 1080), 16, 0.2, 0, 1, buffers);
    EXPECT_GT(buffers.count, 300);
    EXPECT_LE(buffers.count, 640);
    buildAiMoteDots(QSizeF(1920, 1080), 16, 0.2, 1, 1, buffers);
    EXPECT_EQ(buffers.count, 0);
    buildAiMoteDots(QSizeF(1920, 1080), 16, 0.2, 0, 0, buffers);
    EXPECT_EQ(buffers.count, 0);
    // in flight a mote draws a trail of up to four dots, all within the buffers
    buildAiMoteDots(QSizeF(1920, 1080), 16, 0.2, 0.5, 1, buffers);
    EXPECT_LE(buffers.count, 640 * 4);
}

TEST(AiReveal, TheDiscGrowsFromTheButtonToTheFarthestCorner)
{
    const AiRevealDisc plain = aiRevealDisc(QSizeF(1000, 500), std::nullopt);
    EXPECT_EQ(plain.centre, QPointF(500, 100));
    EXPECT_EQ(plain.startRadius, 20);
    EXPECT_DOUBLE_EQ(plain.endRadius, std::hypot(500.0, 400.0));
    // the button at the top right: the disc ends at the bottom-left corner
    const AiRevealDisc fromButton = aiRevealDisc(QSizeF(1920, 1080), QRectF(1840, 20, 36, 36));
    EXPECT_EQ(fromButton.centre, QPointF(1858, 38));
    EXPECT_EQ(fromButton.startRadius, 18);
    EXPECT_DOUBLE_EQ(fromButton.endRadius, std::hypot(1858.0, 1042.0));
    EXPECT_EQ(aiRevealEase(0), 0);
    EXPECT_EQ(aiRevealEase(1), 1);
    EXPECT_LT(aiRevealEase(0.3), 0.3) << "it starts slowly";
    EXPECT_GT(aiRevealEase(0.7), 0.7) << "and lands softly";
}

TEST(AiReveal, APageBuiltAnewUnderItsKeyDoesNotOpenAgain)
{
    AiSearchMotion motion;
    EXPECT_TRUE(motion.firstOpening(QStringLiteral("routerPage-41")));
    EXPECT_FALSE(motion.firstOpening(QStringLiteral("routerPage-41"))) << "the same page rebuilt";
    EXPECT_TRUE(motion.firstOpening(QStringLiteral("routerPage-42"))) << "the page opened again";
    EXPECT_TRUE(motion.firstOpening(QString()));
    EXPECT_TRUE(motion.firstOpening(QString()));
}

// From the top bar's button (top right) to the header's orb (centre, lower): the box leaves the
// button, bends along an arc, grows and lands exactly; a level flight goes straight.
TEST(AiOrbFlight, ArcsFromTheButtonToTheHeaderGrowingAsItGoes)
{
    const QRectF button(1840, 20, 36, 36), orb(912, 260, 96, 96);
    EXPECT_EQ(aiOrbFlightRect(button, orb, 0), button);
    EXPECT_EQ(aiOrbFlightRect(button, orb, 1), orb);
    const QPointF a = button.center(), b = orb.center();
    double lastDistance = QLineF(a, b).length();
    for (double t : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE(t);
        const QRectF box = aiOrbFlightRect(button, orb, t);
        EXPECT_NEAR(box.width(), 36 + 60 * t, 1e-9);
        EXPECT_EQ(box.width(), box.height());
        const double distance = QLineF(box.center(), b).length();
        EXPECT_LT(distance, lastDistance) << "always nearer the header";
        lastDistance = distance;
        // the arc bows off the straight line (mostly sideways travel: it keeps the button's height longer)
        const QPointF straight = a + (b - a) * t;
        EXPECT_LT(box.center().y(), straight.y() - 5);
    }
    const QRectF level = aiOrbFlightRect(QRectF(0, 100, 10, 10), QRectF(200, 101, 10, 10), 0.5);
    EXPECT_NEAR(level.center().x(), 105, 1e-9);

    EXPECT_EQ(aiOrbFlightEase(0, false), 0);
    EXPECT_EQ(aiOrbFlightEase(1, false), 1);
    EXPECT_GT(aiOrbFlightEase(0.3, false), 0.3) << "it leaves the button quickly";
    EXPECT_EQ(aiOrbFlightEase(1, true), 1);
    EXPECT_EQ(aiOrbFlightEase(0, true), 0);
    EXPECT_NEAR(aiOrbFlightEase(0.7, true), 1 - aiOrbFlightEase(0.3, false), 1e-9) << "closing mirrors the curve";
}

} // namespace
} // namespace tavoro
