/*
 * Pins the order in which forms of a media URL are offered to a Chromecast, and the English
 * sentences made from its results. Order matters because a rejected attempt leads to the next one,
 * so the table compares whole lists, including their length.
 */
#include "core/cast/cast_load_attempts.h"

#include <gtest/gtest.h>

using namespace tavoro::cast;

TEST(CastLoadAttempts, LadderPerUrlShape)
{
    const QString hls = QStringLiteral("application/x-mpegURL");
    const QString live = QStringLiteral("LIVE");
    const QString buffered = QStringLiteral("BUFFERED");
    // An .mkv film tries .m3u8, then .mp4, then itself, while an .mp4 film starts with itself. The
    // upper-case .MKV row shows that the suffix is matched without regard to case and that the
    // query string survives the swap. A URL with no suffix is tried twice unchanged, first as live
    // MP4 and then as buffered HLS.
    struct Case {
        QString url;
        QList<CastLoadAttempt> attempts;
    } cases[] = {
        {QStringLiteral("http://p.example/live/u/p/7.ts"),
         {{QStringLiteral("http://p.example/live/u/p/7.m3u8"), hls, live},
          {QStringLiteral("http://p.example/live/u/p/7.ts"), QStringLiteral("video/mp2t"), live},
          {QStringLiteral("http://p.example/live/u/p/7.m3u8"), hls, buffered}}},
        {QStringLiteral("http://p.example/live/u/p/7.m3u8"), {{QStringLiteral("http://p.example/live/u/p/7.m3u8"), hls, live}}},
        {QStringLiteral("http://p.example/movie/u/p/9.mkv"),
         {{QStringLiteral("http://p.example/movie/u/p/9.m3u8"), hls, buffered},
          {QStringLiteral("http://p.example/movie/u/p/9.mp4"), QStringLiteral("video/mp4"), buffered},
          {QStringLiteral("http://p.example/movie/u/p/9.mkv"), QStringLiteral("video/x-matroska"), buffered}}},
        {QStringLiteral("http://p.example/movie/u/p/9.mp4"),
         {{QStringLiteral("http://p.example/movie/u/p/9.mp4"), QStringLiteral("video/mp4"), buffered},
          {QStringLiteral("http://p.example/movie/u/p/9.m3u8"), hls, buffered}}},
        {QStringLiteral("http://p.example/movie/9.MKV?token=1"),
         {{QStringLiteral("http://p.example/movie/9.m3u8?token=1"), hls, buffered},
          {QStringLiteral("http://p.example/movie/9.mp4?token=1"), QStringLiteral("video/mp4"), buffered},
          {QStringLiteral("http://p.example/movie/9.MKV?token=1"), QStringLiteral("video/x-matroska"), buffered}}},
        {QStringLiteral("http://p.example/live/u/p/7"),
         {{QStringLiteral("http://p.example/live/u/p/7"), QStringLiteral("video/mp4"), live},
          {QStringLiteral("http://p.example/live/u/p/7"), hls, buffered}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(castLoadAttempts(c.url), c.attempts) << c.url.toStdString();
}

TEST(CastLoadAttempts, ResultsReadAsUserMessages)
{
    EXPECT_EQ(castDescribeError(QStringLiteral("LOAD_FAILED")),
              QStringLiteral("Chromecast rejected the media: LOAD_FAILED. The format or URL may not be supported."));
    // Only the opening is compared, so the advice after it may change without breaking the test.
    EXPECT_TRUE(castDescribeError(QStringLiteral("timeout")).startsWith(QLatin1String("Chromecast did not respond.")));
    // An IDLE result reads as its reason: FINISHED has a sentence of its own, while the unknown
    // reason X below is quoted in brackets.
    EXPECT_EQ(castDescribeError(QStringLiteral("IDLE:FINISHED")), QStringLiteral("Cast playback finished."));
    EXPECT_EQ(castDescribeIdleReason(QStringLiteral("X")), QStringLiteral("Cast playback stopped (X)."));
}
