/*
 * Checks the black bar measurement on frames painted in memory and on frames rendered by ffmpeg,
 * then drives the probe that schedules such measurements. Bars come back as fractions of the
 * frame's width and height, so frames of different sizes can be compared, and a frame that gives
 * no usable answer yields an empty optional. The probe test plays the video source itself: it
 * records the token of a request and hands a frame back with that token, while a fake clock
 * decides when time passes.
 */
#include "features/player/engine/black_bar_probe.h"
#include "features/player/engine/video_black_bars.h"
#include "test_media.h"
#include "test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tavoro;
using tavoro::testing::TestMedia;

namespace {

// A frame of the given size, black outside the content rectangle and bright inside it.
VideoFrameSample frame(int w, int h, int top, int bottom, int left, int right, int stride = 0)
{
    VideoFrameSample s{QByteArray(), w, h, stride ? stride : w * 4};
    // Zero bytes make the bars and any padding after the pixels black. The cast comes before the
    // multiplication so the byte count is worked out in qsizetype, not int.
    s.bytes = QByteArray(qsizetype(s.stride) * h, '\0');
    for (int y = top; y < h - bottom; ++y)
        for (int x = left; x < w - right; ++x) {
            // Rows are stepped by stride, not by w * 4. In the padded case a row takes 320 * 4 +
            // 64 = 1344 bytes, and the last 64 stay zero.
            char *p = s.bytes.data() + qsizetype(y) * s.stride + qsizetype(x) * 4;
            p[0] = char(200), p[1] = char(120), p[2] = char(60), p[3] = char(255);
        }
    return s;
}

// One frame of a 2.39:1 picture letterboxed in 1920x1080 (pad 138 rows at the top), made by
// ffmpeg and read back as RGBA at the given size.
std::optional<VideoFrameSample> letterboxedFrame(const QString &folder, int width, int height)
{
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        return std::nullopt;
    // The width is part of the name, so the full and the reduced frame can share one folder
    // without overwriting each other.
    const QString out = folder + QStringLiteral("/frame_%1.rgba").arg(width);
    QProcess p;
    // 804 picture rows placed 138 rows down in 1080 leave 1080 - 138 - 804 = 138 rows below, so
    // both bars are equally high before scaling.
    p.start(ffmpeg, {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x804:rate=1",
                     "-vf", QStringLiteral("pad=1920:1080:0:138:black,scale=%1:%2").arg(width).arg(height), "-frames:v", "1",
                     "-f", "rawvideo", "-pix_fmt", "rgba", out});
    // A process that never started also makes waitForFinished return false, so that case ends here
    // too.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return std::nullopt;
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Raw video has no header and no row padding, so the stride is exactly four bytes per pixel.
    return VideoFrameSample{f.readAll(), width, height, width * 4};
}

} // namespace

TEST(VideoBlackBars, MeasuresBarsOfSyntheticFrames)
{
    struct Case {
        const char *name;
        VideoFrameSample sample;
        std::optional<VideoBlackBars> want;
    };
    // The expected values show the rules. 10 of 1920 columns is about 0.5 %, so it counts as no
    // bar. 60 dark rows at the top with none at the bottom give 0. A picture 120 rows high in 360
    // is too little to measure, and so is a frame with no bright pixel or one of 15 x 15.
    const std::vector<Case> cases{
        {"letterbox 132 rows", frame(1920, 1080, 132, 132, 0, 0), VideoBlackBars{0, 132.0 / 1080}},
        {"pillarbox", frame(1920, 1080, 0, 0, 240, 240), VideoBlackBars{240.0 / 1920, 0}},
        {"side bars under 1 %", frame(1920, 1080, 132, 132, 10, 10), VideoBlackBars{0, 132.0 / 1080}},
        {"a bar only at the top", frame(640, 360, 60, 0, 0, 0), VideoBlackBars{0, 0}},
        {"completely dark", frame(640, 360, 180, 180, 0, 0), std::nullopt},
        {"a thin strip", frame(640, 360, 120, 120, 0, 0), std::nullopt},
        {"too small", frame(15, 15, 0, 0, 0, 0), std::nullopt},
        {"padded rows", frame(320, 180, 20, 20, 0, 0, 320 * 4 + 64), VideoBlackBars{0, 20.0 / 180}},
    };
    for (const auto &c : cases) {
        const auto got = measureVideoBlackBars(c.sample);
        // Must be an ASSERT: the loop body below dereferences both optionals once they are known
        // to agree.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(got->horizontal, c.want->horizontal, 1e-9) << c.name;
            EXPECT_NEAR(got->vertical, c.want->vertical, 1e-9) << c.name;
        }
    }
    // 64 * 64 * 4 = 16384 bytes are needed and 16383 are given. The measurement has to refuse the
    // sample instead of reading past the buffer.
    VideoFrameSample shortBuffer = frame(64, 64, 8, 8, 0, 0);
    shortBuffer.bytes.chop(1);
    EXPECT_FALSE(measureVideoBlackBars(shortBuffer));
}

TEST(VideoBlackBars, DownscaledFrameMeasuresWithinTwoPixelsOfTheFullFrame)
{
    if (!TestMedia::ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const auto full = letterboxedFrame(dir.path(), 1920, 1080);
    const QSize small = BlackBarProbe::sampleSizeFor(16.0 / 9.0);
    const auto reduced = letterboxedFrame(dir.path(), small.width(), small.height());
    ASSERT_TRUE(full && reduced);
    EXPECT_LT(reduced->bytes.size() * 3, full->bytes.size()) << "the probe reads far less than a full frame";
    const auto a = measureVideoBlackBars(*full);
    const auto b = measureVideoBlackBars(*reduced);
    ASSERT_TRUE(a && b);
    // Multiplying the fraction by 1080 turns it back into rows of the full frame, so both
    // measurements are compared in the same unit whatever the size of the reduced frame.
    EXPECT_NEAR(a->vertical * 1080, 138, 2);
    EXPECT_NEAR(b->vertical * 1080, a->vertical * 1080, 2);
    EXPECT_NEAR(b->horizontal * 1920, a->horizontal * 1920, 2);
}

TEST(BlackBarProbe, SamplesOnlyMovingPicturesAndDropsFramesAfterAReset)
{
    // Stands before the probe, so the fake clock is in place when the probe is built and is
    // destroyed after it.
    fw::ScopedFakeClock clock;
    BlackBarProbe probe;
    // Captured by reference below: assigning to it is how the test makes the picture move.
    std::chrono::microseconds position{0};
    int requests = 0;
    int lastToken = 0;
    // The request callback only counts and keeps the token. No frame arrives by itself, so the
    // test chooses when to deliver it and with which token.
    probe.setSource({[&] { return position; }, [] { return std::optional<double>(16.0 / 9.0); }, [&](QSize, int token) {
                         ++requests;
                         lastToken = token;
                     }});
    QImage letterboxed(64, 36, QImage::Format_RGBA8888);
    letterboxed.fill(Qt::black);
    // Rows 6 to 29 are bright, which leaves 6 black rows at either end of 36 and a vertical bar of
    // 6 / 36.
    for (int y = 6; y < 30; ++y)
        for (int x = 0; x < 64; ++x)
            letterboxed.setPixelColor(x, y, QColor(200, 150, 90));

    probe.setActive(true);
    EXPECT_EQ(requests, 1);
    probe.deliverFrame(letterboxed, lastToken);
    ASSERT_TRUE(probe.bars());
    EXPECT_NEAR(probe.bars()->vertical, 6.0 / 36, 1e-9);
    // The position is still zero here, so a second passing asks for nothing. Once the position has
    // moved to 2 s, the next second brings a request.
    clock->advance(std::chrono::seconds(1));
    EXPECT_EQ(requests, 1) << "a paused picture is not sampled again";
    position = std::chrono::seconds(2);
    clock->advance(std::chrono::seconds(1));
    EXPECT_EQ(requests, 2);
    // Saved before the reset, because the reset asks for a new frame at once and that overwrites
    // lastToken.
    const int before = lastToken;
    probe.reset();
    EXPECT_EQ(requests, 3) << "an active probe starts over at once";
    probe.deliverFrame(letterboxed, before);
    EXPECT_FALSE(probe.bars()) << "a frame asked for before the reset is dropped";
    EXPECT_EQ(probe.samplesTaken(), 0);
    probe.deliverFrame(letterboxed, lastToken);
    EXPECT_TRUE(probe.bars());
}
