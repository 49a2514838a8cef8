#include "core/sports/sports_interests.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

TEST(SportsInterests, UnreadableTextIsEmpty)
{
    for (const char *text : {"", "   ", "[]", "nope", "42"})
        EXPECT_TRUE(SportsInterests::decode(QString::fromUtf8(text)).isEmpty()) << text;
}

TEST(SportsInterests, TimesBeyondAnIntegerAreDropped)
{
    const auto interests = SportsInterests::decode(QStringLiteral(R"({"w":{"a":1e300,"b":5},"r":{"c":-1e19}})"));
    EXPECT_EQ(interests.watches(), (QList<std::pair<QString, qint64>>{{"b", 5}}));
    EXPECT_TRUE(interests.resets().isEmpty());
}

TEST(SportsInterests, MergeKeepsNewestWatchesWithinTheWindowAndTheCap)
{
    constexpr qint64 day = 24LL * 3600 * 1000;
    QString many = "{\"w\":{";
    for (int i = 0; i < 130; ++i)
        many += QStringLiteral("%1\"k%2\":%3").arg(i ? "," : "").arg(i).arg(200 * day + i);
    many += "}}";
    const auto local = SportsInterests::decode(many);
    const auto remote = SportsInterests::decode(QStringLiteral(R"({"w":{"old":%1,"k0":%2},"r":{"k1":5}})").arg(19 * day).arg(300 * day));
    const auto merged = local.mergedWith(remote);
    ASSERT_EQ(merged.watches().size(), SportsInterests::kMaxWatches);
    EXPECT_EQ(merged.watches().first(), (std::pair<QString, qint64>{"k0", 300 * day})) << "the newer watch wins";
    for (const auto &w : merged.watches())
        EXPECT_NE(w.first, "old") << "more than 180 days before the newest";
    EXPECT_EQ(merged.resets().value("k1"), 5);
    EXPECT_EQ(SportsInterests::decode(merged.encode()).watches(), merged.watches());
}

} // namespace
