/*
 * Pins the filter text of five audio presets and the way numbers are written, comparing whole
 * strings so that a changed order, gain or separator fails.
 */
#include "features/player/engine/mpv_audio_filter.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(MpvAudioFilter, EveryPresetGivesItsExactFilterText)
{
    struct Case {
        AudioPreset preset;
        const char *text;
    };
    // The original preset gives an empty text. The others first convert to planar float and then
    // chain equalizer bands, where c=FC or c=LFE limits a band to the centre or the low-frequency
    // channel.
    const Case cases[] = {
        {AudioPreset::original, ""},
        {AudioPreset::moreBass, "format=format=floatp,lavfi=[equalizer=f=70:t=q:w=0.8:g=6]"},
        {AudioPreset::clearVoice,
         "format=format=floatp,lavfi=[equalizer=f=120:t=q:w=0.7:g=-6,equalizer=f=2500:t=q:w=1:g=4,"
         "equalizer=f=1500:t=q:w=0.5:g=4:c=FC,equalizer=f=60:t=q:w=0.7:g=-8:c=LFE]"},
        {AudioPreset::lessBass,
         "format=format=floatp,lavfi=[equalizer=f=60:t=q:w=0.7:g=-9,equalizer=f=180:t=q:w=0.9:g=-4,"
         "equalizer=f=60:t=q:w=0.7:g=-5:c=LFE]"},
        {AudioPreset::softTreble,
         "format=format=floatp,lavfi=[equalizer=f=3500:t=q:w=1:g=-3,equalizer=f=9000:t=q:w=0.7:g=-6]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mpvAudioFilter(c.preset), QString::fromLatin1(c.text)) << audioPresetName(c.preset).toStdString();
}

TEST(MpvAudioFilter, NumbersAreWholeOrShortestRoundTrip)
{
    EXPECT_EQ(mpvFilterNumber(1.0), QStringLiteral("1"));
    EXPECT_EQ(mpvFilterNumber(-6.0), QStringLiteral("-6"));
    EXPECT_EQ(mpvFilterNumber(9000), QStringLiteral("9000"));
    EXPECT_EQ(mpvFilterNumber(0.7), QStringLiteral("0.7"));
    EXPECT_EQ(mpvFilterNumber(0.55), QStringLiteral("0.55"));
    // The sum is not the same double as 0.3, so the shortest text that reads back unchanged needs
    // all 17 digits; rounding to fewer would give another number.
    EXPECT_EQ(mpvFilterNumber(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
}
