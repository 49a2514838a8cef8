/*
 * Checks the small functions that turn values into what a page displays: resume times, episode
 * markers, source titles, download percentages, the halftone colours and sprites, and the cutting
 * of long text. Most tests compare fixed inputs with exact results, chosen around the points where
 * the output changes form: a full hour, a missing number, a half that rounds up. The sprite test
 * renders real images and samples single pixels, with a tolerance where the picture fades.
 */
#include "shared/display_text.h"
#include "shared/halftone_dots.h"

#include <gtest/gtest.h>

TEST(DisplayText, ResumeClock)
{
    // Milliseconds are cut to whole seconds, so 999 gives 0:00. Hours appear only from one hour
    // on, and the minutes are padded only behind them: 3723 s is 1:02:03, 65 s is 1:05.
    const std::pair<qint64, const char *> cases[] = {
        {7'000, "0:07"}, {725'000, "12:05"}, {3'599'000, "59:59"}, {3'723'000, "1:02:03"},
        {36'000'000, "10:00:00"}, {65'000, "1:05"}, {3'725'000, "1:02:05"}, {999, "0:00"},
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(tavoro::formatResumeClock(ms), QString::fromUtf8(text)) << ms;
}

TEST(DisplayText, SeasonEpisodeMarker)
{
    EXPECT_EQ(tavoro::seasonEpisodeMarker(2, 5), QStringLiteral("S2 \u00B7 E5"));
    EXPECT_EQ(tavoro::seasonEpisodeMarker(2, std::nullopt), QStringLiteral("S2"));
    // Season 0 is treated like a missing season, so only the episode is shown.
    EXPECT_EQ(tavoro::seasonEpisodeMarker(0, 4), QStringLiteral("E4"));
    EXPECT_EQ(tavoro::seasonEpisodeMarker(std::nullopt, std::nullopt), QString());
}

TEST(DisplayText, SourceTitleAddsInformationOnlyWhenItSaysMore)
{
    struct Case {
        const char *display;
        const char *source;
        bool adds;
    };
    // Case, doubled spaces and spaces at the ends do not count as a difference, and a blank source
    // adds nothing. A year or a prefix does.
    const Case cases[] = {
        {"The Matrix", "the matrix", false},  {"The Matrix", "The  Matrix ", false}, {"The Matrix", "  ", false},
        {"The Matrix", "The Matrix (1999)", true}, {"The Matrix", "DE | The Matrix", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tavoro::detailSourceLabelAddsInfo(QString::fromUtf8(c.display), QString::fromUtf8(c.source)), c.adds)
            << c.source;
}

TEST(DisplayText, DownloadPercentAndResumeContent)
{
    EXPECT_FALSE(tavoro::downloadPercent(0).has_value());
    // Progress just above zero gives 0 rather than no value: 0.4 rounds down, while 45.6 rounds up
    // to 46 and anything past the end stops at 100.
    EXPECT_EQ(tavoro::downloadPercent(0.004), 0);
    EXPECT_EQ(tavoro::downloadPercent(0.456), 46);
    EXPECT_EQ(tavoro::downloadPercent(1.2), 100);
    // Blank text counts as no text, so the numbers decide: 0 of 100 is no content, 1 of 1 is. With
    // S1 the text is enough by itself.
    EXPECT_FALSE(tavoro::resumeSummaryHasContent(QStringLiteral("  "), 0, 100));
    EXPECT_TRUE(tavoro::resumeSummaryHasContent(QStringLiteral("S1"), 0, 0));
    EXPECT_TRUE(tavoro::resumeSummaryHasContent(QString(), 1, 1));
}

TEST(Halftone, ColoursAndSprites)
{
    // Opacity outside 0 to 1 is clamped; otherwise it would spill out of the alpha byte.
    EXPECT_EQ(tavoro::halftoneColor(0x123456, 1.2) >> 24, 255u);
    EXPECT_EQ(tavoro::halftoneColor(0x123456, -0.1) >> 24, 0u);
    EXPECT_EQ(tavoro::halftoneColor(0x123456, 0.5), 0x80123456u); // 127.5 goes up
    // Halfway from 0 to 255 is 127.5, which rounds up to 0x80 in each channel.
    EXPECT_EQ(tavoro::rgbTowardWhite(0x000000, 0.5), 0x808080u);
    EXPECT_EQ(tavoro::rgbTowardWhite(0x204060, 1), 0xFFFFFFu);

    const QImage dot = tavoro::renderHalftoneDotSprite();
    const QImage halo = tavoro::renderHalftoneHaloSprite();
    ASSERT_EQ(dot.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(dot.pixel(32, 32)), 255);
    // 20 of the 32 px radius is 0.625, still in the solid part. The corner, about 45 px from the
    // centre, lies outside the dot.
    EXPECT_EQ(qAlpha(dot.pixel(32 + 20, 32)), 255); // inside 0.72 of the radius
    EXPECT_EQ(qAlpha(dot.pixel(0, 0)), 0);
    EXPECT_NEAR(qAlpha(halo.pixel(32 + 10, 32)), 0x66, 24); // about 0.3 of the radius
    // Four floats per dot, each time the whole 64 by 64 sprite.
    EXPECT_EQ(tavoro::halftoneSpriteRects(2), (std::vector<float>{0, 0, 64, 64, 0, 0, 64, 64}));
}

// A cut at the limit keeps an emoji whole: its two halves stay together or go together.
TEST(DisplayText, CutNeverSplitsASurrogatePair)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xAC"); // two UTF-16 units
    struct Case {
        QString text;
        int limit;
        int cut;
    };
    // In the first case the emoji takes units 499 and 500, so a cut at 500 would separate its
    // halves and moves back to 499. One letter fewer and the emoji ends exactly at 500, so it
    // stays. A lone emoji with limit 1 leaves nothing, and a zero or negative limit gives 0.
    const Case cases[] = {
        {QString(499, QLatin1Char('a')) + emoji, 500, 499},
        {QString(498, QLatin1Char('a')) + emoji + QStringLiteral("b"), 500, 500},
        {QString(1999, QLatin1Char('n')) + emoji + emoji, 2000, 1999},
        {QString(600, QLatin1Char('x')), 500, 500},
        {QStringLiteral("short"), 500, 5},
        {emoji, 1, 0},
        {QStringLiteral("abc"), 0, 0},
        {QStringLiteral("abc"), -3, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tavoro::textCutPosition(c.text, c.limit), c.cut) << c.text.size() << " at " << c.limit;
        const QString cut = tavoro::textCutTo(c.text, c.limit);
        // A high surrogate at the end would be half a pair. The empty check comes first because
        // back() needs at least one character.
        EXPECT_FALSE(!cut.isEmpty() && cut.back().isHighSurrogate()) << c.limit;
    }
}
