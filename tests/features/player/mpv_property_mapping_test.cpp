#include "features/player/engine/mpv_property_mapping.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

QVariant mpvJson(const char *json)
{
    return QJsonDocument::fromJson(json).toVariant();
}

} // namespace

TEST(MpvTrackMapping, PseudoTracksFirstThenBackendOrderWithForcedFlags)
{
    const QVariant list = mpvJson(R"([
        {"id": 1, "type": "video"},
        {"id": 1, "type": "audio", "title": "Commentary", "lang": "eng"},
        {"id": 2, "type": "audio", "title": "Main", "lang": "eng"},
        {"id": 1, "type": "sub", "lang": "eng", "forced": true},
        {"id": 2, "type": "sub", "title": "Forced", "lang": "fre", "forced": false}
    ])");
    const PlaybackTracks tracks = mapMpvTracks(mpvTrackListsFrom(list), mpvForcedFlagsFrom(list));
    ASSERT_EQ(tracks.audio.size(), 4u);
    EXPECT_TRUE(tracks.audio[0].isAuto());
    EXPECT_TRUE(tracks.audio[1].isNone());
    EXPECT_EQ(tracks.audio[2].label, QStringLiteral("Commentary"));
    EXPECT_EQ(tracks.audio[3].id, QStringLiteral("2"));
    ASSERT_EQ(tracks.subtitles.size(), 4u);
    EXPECT_TRUE(tracks.subtitles[2].forced);
    EXPECT_EQ(tracks.subtitles[2].language, QStringLiteral("eng"));
    // the backend's "forced": false beats a title that says forced
    EXPECT_FALSE(tracks.subtitles[3].forced);
}

TEST(MpvTrackMapping, SubtitleMissingFromFlagsFallsBackToTitle)
{
    const QVariant list = mpvJson(R"([{"id": 4, "type": "sub", "title": "English Forced"},
                                     {"id": 5, "type": "sub", "title": "Enforced rules"}])");
    const auto lists = mpvTrackListsFrom(list);
    // flags of an unreadable list are empty, so every subtitle goes by its title
    const PlaybackTracks tracks = mapMpvTracks(lists, mpvForcedFlagsFrom(QVariant(QStringLiteral("garbage"))));
    EXPECT_TRUE(tracks.subtitles[2].forced);
    EXPECT_FALSE(tracks.subtitles[3].forced);
}

TEST(MpvVideoParams, DisplayedSizeRotatesAndAspectFallsBackToDisplaySize)
{
    auto params = mpvVideoParamsFrom(mpvJson(R"({"w": 1920, "h": 1080, "dw": 1920, "dh": 1080, "rotate": 90})").toMap());
    EXPECT_EQ(params.width, 1080);
    EXPECT_EQ(params.height, 1920);
    params = mpvVideoParamsFrom(mpvJson(R"({"w": 720, "h": 576, "dw": 1024, "dh": 576})").toMap());
    EXPECT_EQ(params.width, 1024);
    ASSERT_TRUE(params.aspect);
    EXPECT_DOUBLE_EQ(*params.aspect, 1024.0 / 576.0);
    params = mpvVideoParamsFrom(mpvJson(R"({"w": 640, "h": 480, "aspect": 1.5})").toMap());
    EXPECT_EQ(params.width, 640);
    EXPECT_DOUBLE_EQ(*params.aspect, 1.5);
    EXPECT_EQ(mpvVideoParamsFrom({}), PlaybackVideoParams{});
}

TEST(MpvHdrInfo, DetectsPqHlgPeakLightAndWideGamutDeepColour)
{
    struct Case {
        const char *json;
        bool hdr;
    };
    const Case cases[] = {
        {R"({"gamma": "pq"})", true},
        {R"({"gamma": "hlg"})", true},
        {R"({"gamma": "ARIB STD-B67"})", true},
        {R"({"primaries": "bt.2020", "pixelformat": "yuv420p10"})", true},
        {R"({"primaries": "bt.2020", "hw-pixelformat": "p010"})", true},
        {R"({"primaries": "bt.2020", "pixelformat": "yuv420p"})", false},
        {R"({"gamma": "bt.1886", "sig-peak": 1.0})", false},
        {R"({"gamma": "bt.1886", "sig-peak": 1.01})", true},
        {R"({"light": "scene-referred HDR"})", true},
        {R"({"gamma": "bt.1886", "primaries": "bt.709", "pixelformat": "yuv420p10"})", false},
    };
    for (const auto &c : cases) {
        const PlaybackHdrInfo info = mpvHdrInfoFrom(mpvJson(c.json).toMap());
        EXPECT_EQ(info.sourceHdr, c.hdr) << c.json;
        EXPECT_FALSE(info.displayHdr) << c.json;
    }
}
