#include "features/cast/send_to_tv_flight.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(SendToTvFlightPath, TheRestCentreKeepsTheCapsuleInTheWindow)
{
    struct Case {
        const char *name;
        QSizeF window;
        std::optional<QRectF> origin;
        QMarginsF safe;
        QPointF origin0;
        QPointF rest;
        double capsuleWidth;
    } cases[] = {
        {"no origin: born at the middle, 55 % down", {1280, 720}, std::nullopt, {}, {640, 396}, {640, 324}, 340},
        {"origin near the left edge of a wide window", {1600, 900}, QRectF(0, 400, 40, 40), {}, {20, 420}, {186, 348}, 340},
        {"narrow window: W - 32 wide, centred", {300, 600}, QRectF(250, 300, 40, 40), {}, {270, 320}, {150, 248}, 268},
        {"origin near the top stays 72 below the inset", {1280, 720}, QRectF(1200, 10, 40, 40), {0, 30, 0, 0}, {1220, 30}, {1094, 102}, 340},
    };
    for (const Case &c : cases) {
        const SendToTvFlightPath path(c.window, c.origin, c.safe);
        EXPECT_EQ(path.origin(), c.origin0) << c.name;
        EXPECT_EQ(path.restCenter(), c.rest) << c.name;
        EXPECT_DOUBLE_EQ(path.capsule().width(), c.capsuleWidth) << c.name;
        EXPECT_DOUBLE_EQ(path.capsule().height(), 72) << c.name;
    }
}

TEST(SendToTvFlightPath, ItGrowsOutOfTheButtonAndLeavesThroughTheTop)
{
    const SendToTvFlightPath path({1280, 720}, QRectF(600, 600, 40, 40));
    EXPECT_EQ(path.centerAt(0), path.origin());
    EXPECT_DOUBLE_EQ(path.sizeAt(0).width(), 44);
    EXPECT_DOUBLE_EQ(path.sizeAt(0).height(), 44);
    EXPECT_NEAR(path.centerAt(0.44).y(), path.restCenter().y(), 2) << "settled above the button before the launch";
    EXPECT_LT(path.sizeAt(0.44).height(), 72) << "crouching";
    EXPECT_GT(path.sizeAt(0.7).height(), 72) << "stretched while it accelerates";
    EXPECT_NEAR(path.centerAt(path.flareT()).y(), 0, 0.5) << "the flare is where the centre crosses the top edge";
    EXPECT_DOUBLE_EQ(path.flareCenter().y(), 0);
    EXPECT_LT(path.centerAt(1).y(), -2 * 72 + 1) << "two capsule heights above the window at the end";
    EXPECT_EQ(path.tailAt(0.3), 0);
    EXPECT_GT(path.tailAt(0.7), 0);
    EXPECT_EQ(path.tailAt(0.93), 0);
    EXPECT_EQ(SendToTvFlightPath::contentOpacity(0.05), 0);
    EXPECT_EQ(SendToTvFlightPath::contentOpacity(0.2), 1);
}

TEST(SendToTvFlightSparks, EveryFlightShowsTheSamePattern)
{
    const auto sparks = generateFlightSparks({340, 72});
    ASSERT_EQ(sparks.size(), 132);
    EXPECT_EQ(sparks[0].kind, FlightSpark::Kind::gather);
    EXPECT_EQ(sparks[22].kind, FlightSpark::Kind::burst);
    EXPECT_EQ(sparks[52].kind, FlightSpark::Kind::trail);
    const auto again = generateFlightSparks({340, 72});
    for (int i = 0; i < sparks.size(); ++i) {
        EXPECT_EQ(sparks[i].offset, again[i].offset) << i;
        EXPECT_EQ(sparks[i].start, again[i].start) << i;
    }
    for (const FlightSpark &s : sparks) {
        if (s.kind == FlightSpark::Kind::gather) {
            // it ends on the ellipse inscribed in the full-size capsule
            const QPointF end = s.offset + s.velocity;
            EXPECT_NEAR(std::pow(end.x() / 170, 2) + std::pow(end.y() / 36, 2), 1, 1e-9);
            EXPECT_GE(s.start, 0.12);
            EXPECT_LE(s.start, 0.34);
        }
    }
    const SendToTvFlightPath path({1280, 720}, std::nullopt);
    EXPECT_FALSE(placeFlightSpark(sparks[0], path, sparks[0].start)) << "not alive at its start";
    const auto placed = placeFlightSpark(sparks[0], path, sparks[0].start + sparks[0].life / 2);
    ASSERT_TRUE(placed);
    EXPECT_GE(placed->opacity, 0);
    EXPECT_LE(placed->opacity, 1);
}
