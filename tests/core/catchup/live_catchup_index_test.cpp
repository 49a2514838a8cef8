/*
 * Checks how recorded channels are found for a channel that may have no recording of its own, and
 * which one is then picked for playback. An index is built once from the channel list and queried
 * per channel; the picker combines it with the list, the user's preferences and the device's
 * abilities.
 */
#include "core/catchup/live_catchup_index.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// A null guide or category leaves the field unset, while an empty string sets it to empty text.
// Channel 5 below relies on that difference.
StreamItem recordable(qint64 id, const QString &name, int archive, const QString &guide = {}, const QString &category = {})
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    s.tvArchive = archive;
    s.tvArchiveDuration = archive ? 7 : 0;
    if (!guide.isNull())
        s.epgChannelId = guide;
    if (!category.isNull())
        s.categoryId = category;
    return s;
}

QList<qint64> sourceIds(const QList<StreamItem> &channels)
{
    QList<qint64> out;
    for (const auto &c : channels)
        out << c.streamId;
    return out;
}

TEST(LiveCatchupIndex, FindsSourcesByGuideIdAndBrand)
{
    const QList<StreamItem> channels{
        recordable(1, "FR: France 2 HD", 0, "france2.fr", "1"),
        recordable(2, "FR: France 2", 1, "France2.fr", "9"),   // same guide id, compatible title
        recordable(3, "FR: France 3", 1, "france2.fr", "9"),   // same guide id, another number
        recordable(4, "Canal+ Sport", 1, "NULL", "5"),
        recordable(5, "Canal+ Sport FHD", 1, "", "5"),         // same brand and category
        recordable(6, "Arte", 0, "null", "5"),
        recordable(7, "FR: France 2 FHD", 1, "france2.fr", "1"),
    };
    const LiveCatchupIndex index = LiveCatchupIndex::buildNow(channels);
    struct Case {
        const char *name;
        StreamItem channel;
        QList<qint64> sources;
    };
    // Channel 1 gets 2 and 7: guide ids match without regard to case, but channel 3 is left out
    // because its title carries another number. Channel 7 is recorded itself, so it comes before
    // 2. The texts "NULL" and "null" count as no guide id, so 4 finds 5 through brand and
    // category, and 6 finds nothing.
    const std::vector<Case> cases{
        {"unrecorded copy gets its recorded guide siblings", channels[0], {2, 7}},
        {"recorded channel comes first, once", channels[6], {7, 2}},
        {"brand bucket ignores titles and guide ids", channels[3], {4, 5}},
        {"a null guide id is none", channels[5], {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sourceIds(index.sourcesFor(c.channel)), c.sources);
        EXPECT_EQ(index.hasReplay(c.channel), !c.sources.isEmpty());
    }
    // Neither channel is recorded, so the index has nothing to offer.
    EXPECT_TRUE(LiveCatchupIndex::buildNow({channels[0], channels[5]}).isEmpty());
}

TEST(PickLiveCatchupSource, PrefersTheChannelItselfElseTheFirstVariant)
{
    const QList<StreamItem> channels{recordable(1, "UK: BBC One HD", 0, "bbc1.uk", "2"), recordable(2, "UK: BBC One", 1, "bbc1.uk", "2"),
                                     recordable(3, "UK: BBC One FHD", 1, "bbc1.uk", "2")};
    const LiveCatchupIndex index = LiveCatchupIndex::buildNow(channels);
    const CatalogProfilePreferences prefs;
    const DevicePlaybackCaps caps;
    EXPECT_EQ(pickLiveCatchupSource(channels, 3, prefs, caps, index)->streamId, 3);
    // Channels 2 and 3 are both recorded variants; the test asks for a recorded one without fixing
    // which.
    const auto forUnrecorded = pickLiveCatchupSource(channels, 1, prefs, caps, index);
    ASSERT_TRUE(forUnrecorded);
    EXPECT_TRUE(forUnrecorded->hasCatchup());
    EXPECT_FALSE(pickLiveCatchupSource(channels, 99, prefs, caps, index));

    // With raw sources shown and an empty index there are no variants to fall back on: channel 1
    // gives nothing, and channel 2 stands for itself.
    CatalogProfilePreferences raw;
    raw.showRawIptvSources = true;
    EXPECT_FALSE(pickLiveCatchupSource(channels, 1, raw, caps, LiveCatchupIndex()));
    EXPECT_EQ(pickLiveCatchupSource(channels, 2, raw, caps, LiveCatchupIndex())->streamId, 2);
}

} // namespace
} // namespace tavoro
