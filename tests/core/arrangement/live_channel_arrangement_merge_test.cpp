// Two devices' pinned and hidden live channels merged by their own change times: a pin in one
// category and a hide in another made on different devices both survive, a channel shown again
// stays shown, and both devices end with the same record whichever merges first. Records from
// an older version keep their text.
#include "core/arrangement/live_channel_arrangement.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

struct ArrangementSide {
    QList<std::tuple<QString, QList<qint64>, qint64>> pins; // category, list (empty: cleared), time
    QList<std::tuple<QString, qint64, qint64>> hides;        // category, stream, time
    QList<std::tuple<QString, qint64, qint64>> shown;        // category, stream, time shown again

    LiveChannelArrangement record() const
    {
        LiveChannelArrangement r;
        r.timed = true;
        for (const auto &[category, ids, at] : pins) {
            if (!ids.isEmpty())
                r.pinned.append({category, ids});
            r.pinnedAt.insert(category, at);
        }
        for (const auto &[category, id, at] : hides)
            r.hidden.append({category, category + QStringLiteral(" name"), id, QStringLiteral("Channel %1").arg(id), at});
        for (const auto &[category, id, at] : shown)
            r.unhiddenAt.insert({category, id}, at);
        return r;
    }
};

struct ArrangementMergeCase {
    const char *name;
    ArrangementSide local;
    ArrangementSide remote;
    QList<std::pair<QString, QList<qint64>>> pinned; // category → merged list
    QList<qint64> hiddenInNews;                      // hidden streams of category "news", newest first
};

class ArrangementMerge : public ::testing::TestWithParam<ArrangementMergeCase> {};

TEST_P(ArrangementMerge, EachEntryComesFromTheSideThatChangedItLast)
{
    const ArrangementMergeCase &c = GetParam();
    const LiveChannelArrangement local = c.local.record();
    const LiveChannelArrangement remote = c.remote.record();
    const LiveChannelArrangement merged = local.mergedWith(remote);
    for (const auto &[category, ids] : c.pinned)
        EXPECT_EQ(merged.pinnedIn(category), ids) << category.toStdString();
    QList<qint64> hidden;
    for (const auto &h : merged.hidden)
        if (h.category == QStringLiteral("news"))
            hidden.append(h.id);
    EXPECT_EQ(hidden, c.hiddenInNews);

    // the other device merging the same records ends alike; merging again changes nothing
    EXPECT_EQ(remote.mergedWith(local), merged);
    EXPECT_EQ(merged.mergedWith(remote), merged);
    EXPECT_EQ(merged.mergedWith(local), merged);
    EXPECT_EQ(LiveChannelArrangement::decode(merged.encode()), merged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArrangementMerge,
    ::testing::Values(
        ArrangementMergeCase{"a pin here and a hide there, in other categories: both kept",
                             {{{"sport", {5, 6}, 300}}, {}, {}},
                             {{}, {{"news", 7, 310}}, {}},
                             {{"sport", {5, 6}}},
                             {7}},
        ArrangementMergeCase{"the same category pinned on both sides: the later list",
                             {{{"sport", {5}, 300}}, {}, {}},
                             {{{"sport", {6, 5}, 400}}, {}, {}},
                             {{"sport", {6, 5}}},
                             {}},
        ArrangementMergeCase{"a list cleared there after it was pinned here: it stays cleared",
                             {{{"sport", {5}, 300}}, {}, {}},
                             {{{"sport", {}, 500}}, {}, {}},
                             {{"sport", {}}},
                             {}},
        ArrangementMergeCase{"shown again there after it was hidden here: shown",
                             {{}, {{"news", 7, 300}, {"news", 8, 200}}, {}},
                             {{}, {{"news", 8, 200}}, {{"news", 7, 350}}},
                             {},
                             {8}},
        ArrangementMergeCase{"hidden again here after it was shown there: hidden, newest first",
                             {{}, {{"news", 7, 400}}, {}},
                             {{}, {{"news", 9, 380}}, {{"news", 7, 350}}},
                             {},
                             {7, 9}},
        ArrangementMergeCase{"hidden and shown at the same time: shown",
                             {{}, {{"news", 7, 300}}, {}},
                             {{}, {}, {{"news", 7, 300}}},
                             {},
                             {}}),
    [](const auto &info) {
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(LiveChannelArrangement, ChangesAreStampedAndTimesTravelInTheStoredText)
{
    const QString old = QStringLiteral(
        R"({"v":1,"pinned":{"sport":[5]},"hidden":[{"category":"news","categoryName":"News","id":7,"name":"Seven"}]})");
    const LiveChannelArrangement before = LiveChannelArrangement::decode(old);
    EXPECT_FALSE(before.timed);
    EXPECT_EQ(before.encode(), old) << "a record without times keeps its text";

    // pin in another category and show the hidden channel again: only what changed is stamped
    const LiveChannelArrangement next = before.pin("kids", 9).unhide("news", 7).stampedAgainst(before, 1000);
    EXPECT_TRUE(next.timed);
    EXPECT_EQ(next.pinnedAt, (QMap<QString, qint64>{{"kids", 1000}}));
    EXPECT_EQ(next.unhiddenAt.value({"news", 7}), 1000);
    const LiveChannelArrangement rehidden = next.hide({"news", "News", 7, "Seven"}, {7}).stampedAgainst(next, 2000);
    EXPECT_EQ(rehidden.hidden.first().hiddenAt, 2000);
    EXPECT_TRUE(rehidden.unhiddenAt.isEmpty()) << "hiding again drops the shown-again mark";

    const LiveChannelArrangement back = LiveChannelArrangement::decode(next.encode());
    EXPECT_EQ(back, next);
    EXPECT_EQ(LiveChannelArrangement::decode(rehidden.encode()), rehidden);
    // an older version reading the timed text still finds every pin and hidden channel
    EXPECT_EQ(back.pinnedIn("kids"), QList<qint64>{9});
    EXPECT_EQ(LiveChannelArrangement::decode(rehidden.encode()).hiddenIn("news"), QSet<qint64>{7});

    // bad times are dropped; a shown-again mark of a channel that is hidden is dropped
    const auto odd = LiveChannelArrangement::decode(
        R"({"pinned":{},"hidden":[{"category":"n","id":3,"t":-1}],"times":{"pinned":{"a":"x","b":12},"unhidden":[{"category":"n","id":3,"t":5},{"category":"n","id":4,"t":1.5},{"category":"m","id":4,"t":9}]}})");
    EXPECT_TRUE(odd.timed);
    EXPECT_EQ(odd.hidden.first().hiddenAt, 0);
    EXPECT_EQ(odd.pinnedAt.keys(), QStringList{"b"});
    EXPECT_EQ(odd.unhiddenAt.keys(), (QList<LiveChannelArrangement::Slot>{{"m", 4}}));

    // old marks are forgotten; the time of a pinned list is kept
    const auto trimmed = next.withoutMarksBefore(5000);
    EXPECT_EQ(trimmed.pinnedAt.keys(), QStringList{"kids"});
    EXPECT_TRUE(trimmed.unhiddenAt.isEmpty());
}

} // namespace
} // namespace tavoro
