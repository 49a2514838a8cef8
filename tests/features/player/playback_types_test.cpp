/*
 * Checks the small value types and helpers that describe what an engine plays, without an engine
 * or a player. Track resolution combines the list of tracks, the requested track and the id the
 * engine reports, and that id comes from the raw text that another helper cleans up. The remaining
 * tests cover recognising forced subtitles by title, the display aspect with its fallbacks, and
 * equality of the HDR information.
 */
#include "features/player/engine/playback_types.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Without a label the track's label keeps its default, which differs from setting an empty one.
PlaybackTrack track(const char *id, const char *label = nullptr)
{
    PlaybackTrack t;
    t.id = QString::fromLatin1(id);
    if (label)
        t.label = QString::fromUtf8(label);
    return t;
}

// Holds the two special entries, automatic and none, ahead of the real tracks, so resolving has to
// cope with them in the list.
std::vector<PlaybackTrack> audioList()
{
    return {PlaybackTrack::autoTrack(), PlaybackTrack::noneTrack(), track("2", "Main"), track("3", "Commentary")};
}

} // namespace

TEST(ResolvePlayingTrack, AutoFollowsTheReportedIdOnly)
{
    // Automatic without a report stays unresolved; the first real track is not assumed.
    EXPECT_FALSE(resolvePlayingTrack(audioList(), PlaybackTrack::autoTrack(), std::nullopt));
    auto playing = resolvePlayingTrack(audioList(), PlaybackTrack::autoTrack(), QStringLiteral("3"));
    ASSERT_TRUE(playing);
    EXPECT_EQ(playing->label, QStringLiteral("Commentary"));
    // a reported id the list does not know resolves to nothing
    EXPECT_FALSE(resolvePlayingTrack(audioList(), PlaybackTrack::autoTrack(), QStringLiteral("9")));
}

TEST(ResolvePlayingTrack, ExplicitRequestWinsOverReport)
{
    // The request names track 2 and the report track 3: the label must come from the list entry of
    // the request, which itself has no label.
    auto playing = resolvePlayingTrack(audioList(), track("2"), QStringLiteral("3"));
    ASSERT_TRUE(playing);
    EXPECT_EQ(playing->label, QStringLiteral("Main"));
    // unknown id: the request itself
    auto unknown = resolvePlayingTrack(audioList(), track("7", "Mine"), std::nullopt);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->id, QStringLiteral("7"));
    EXPECT_EQ(unknown->label, QStringLiteral("Mine"));
}

TEST(ResolvePlayingTrack, OffIsNothingEvenWhenSomethingIsReported)
{
    EXPECT_FALSE(resolvePlayingTrack(audioList(), PlaybackTrack::noneTrack(), QStringLiteral("2")));
}

TEST(MpvReportedTrackId, BlankAutoAndNoMeanNothing)
{
    // Surrounding blanks are trimmed from a real id too.
    EXPECT_EQ(mpvReportedTrackId(QStringLiteral("  2 ")), QStringLiteral("2"));
    for (const char *raw : {"", "   ", "no", "auto"})
        EXPECT_FALSE(mpvReportedTrackId(QString::fromLatin1(raw))) << raw;
}

TEST(PlaybackTrack, TitleLooksForcedOnlyForTheStandaloneWord)
{
    struct Case {
        const char *title;
        bool forced;
    };
    const Case cases[] = {
        {"FORCED", true},
        {"English (Forced)", true},
        {"Français forcée", true},
        {"sous-titres forcés", true},
        {"Forcées", true},
        {"enforced", false},
        {"forcedly", false},
        {"Reinforcés", false},
        {"Full", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaybackTrack::titleLooksForced(QString::fromUtf8(c.title)), c.forced) << c.title;
    EXPECT_FALSE(PlaybackTrack::titleLooksForced(std::nullopt));
}

TEST(PlaybackVideoParams, DisplayAspectPrefersAspectThenSizeThenSixteenNinths)
{
    // Dimensions decide when no aspect is given, and a given 2.35 overrides them. A width of 0
    // cannot give a ratio and falls back to 16:9, while an aspect of 0.0 counts as absent, so 640
    // by 480 gives 4:3.
    EXPECT_DOUBLE_EQ((PlaybackVideoParams{1920, 1080, std::nullopt}.displayAspect()), 1920.0 / 1080.0);
    EXPECT_DOUBLE_EQ((PlaybackVideoParams{1920, 1080, 2.35}.displayAspect()), 2.35);
    EXPECT_DOUBLE_EQ((PlaybackVideoParams{0, 1080, std::nullopt}.displayAspect()), 16.0 / 9.0);
    EXPECT_DOUBLE_EQ((PlaybackVideoParams{640, 480, 0.0}.displayAspect()), 640.0 / 480.0);
    EXPECT_DOUBLE_EQ(PlaybackVideoParams{}.displayAspect(), 1.7777777777777777);
}

TEST(PlaybackHdrInfo, EqualFieldsAreEqual)
{
    EXPECT_EQ((PlaybackHdrInfo{true, std::nullopt}), (PlaybackHdrInfo{true, std::nullopt}));
    // An unset optional is not the same as false.
    EXPECT_NE((PlaybackHdrInfo{true, std::nullopt}), (PlaybackHdrInfo{true, false}));
    EXPECT_EQ(PlaybackHdrInfo{}, (PlaybackHdrInfo{false, std::nullopt}));
}
