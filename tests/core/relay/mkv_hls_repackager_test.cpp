/*
 * Checks a repackager that serves Matroska files as HLS: where it cuts, which codecs it accepts,
 * and whether its playlists, init segment and media segments carry the same frames as the source.
 * FFmpeg encodes the media, the presentation is written to a temporary folder under local names,
 * and FFmpeg and ffprobe read it back. Tests that use a repackager call ensureProbe first, because
 * the later calls depend on its answer. A wrapping source counts opens and can fail one of them,
 * which makes retry, caching and sharing between threads visible.
 */
#include "core/relay/mkv_hls_repackager.h"

#include "core/relay/relay_source.h"
#include "relay_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

#include "case_names.h"

#include <gtest/gtest.h>

using namespace tavoro::relay;
using namespace tavoro::relay::testing;

namespace {

constexpr std::int64_t kSec = 1000000000;

// ASSERT_TRUE returns from this helper only, so the caller carries on after a failed open, with
// the failure recorded against its test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives the codec names in stream order on one line: ffprobe prints one per line, and simplified()
// turns "h264\naac\n" into "h264 aac". A failed run gives text starting with "error: ", which
// matches no expected list and shows the reason in the test output.
QString probeStreams(const QString &path)
{
    const ToolRun run = runTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name", "-of", "default=nw=1:nk=1", path});
    return run.exitCode == 0 ? QString::fromLatin1(run.out).simplified() : QStringLiteral("error: ") + QString::fromLatin1(run.err);
}

// Writes the presentation into a folder with local names and gives the media playlist's path.
QString writePresentation(CastRelayMkvHls &hls, const QTemporaryDir &out)
{
    // Call this only after ensureProbe has answered supported: the playlist, init segment and
    // segments are dereferenced directly. The base "." makes the URIs relative, ready to be
    // swapped for file names.
    QString media = *hls.mediaPlaylist(QStringLiteral("."));
    media.replace(QStringLiteral("./mkv-init.mp4"), QStringLiteral("init.mp4"));
    writeBytes(out.filePath("init.mp4"), *hls.initSegment());
    for (int i = 0; i < hls.plan().size(); ++i) {
        // The line feed is part of the pattern so that index 1 cannot match the start of index 10.
        media.replace(QStringLiteral("./mkv-seg.m4s?i=%1\n").arg(i), QStringLiteral("seg%1.m4s\n").arg(i));
        writeBytes(out.filePath(QStringLiteral("seg%1.m4s").arg(i)), *hls.segment(i));
    }
    writeBytes(out.filePath("media.m3u8"), media.toUtf8());
    return out.filePath("media.m3u8");
}

// Fails the first ranged open, as a provider answering 416 would.
class FailOnceSource : public RelaySource {
public:
    explicit FailOnceSource(RelaySource &inner) : m_inner(inner) {}
    UpstreamResponse open(const std::optional<QByteArray> &range, const std::optional<QUrl> &url) override
    {
        // The flag is cleared before the call, so only one open fails. The failure comes from the
        // inner source itself, asked for a range far past the end. This path returns before the
        // counter, so opens holds only the requests passed on with their own range.
        if (m_failNext) {
            m_failNext = false;
            UpstreamResponse r = m_inner.open(QByteArray("bytes=999999999999-"), url);
            return r;
        }
        ++opens;
        return m_inner.open(range, url);
    }
    // Reads made through here do not change opens, so the counts in the tests are about open
    // alone.
    std::optional<QByteArray> readRange(std::int64_t s, std::int64_t n) override { return m_inner.readRange(s, n); }
    std::optional<std::int64_t> totalBytes() override { return m_inner.totalBytes(); }
    void failNextOpen() { m_failNext = true; }
    // Atomic because the concurrency test requests segments from several threads.
    std::atomic<int> opens{0};

private:
    // Held by reference, so the inner source must outlive this one.
    RelaySource &m_inner;
    bool m_failNext{false};
};

} // namespace

TEST(MkvHlsPlan, SegmentsStartAtCuesAtLeastSixSecondsApart)
{
    const auto cuesAt = [](std::initializer_list<int> seconds) {
        QList<MkvCuePoint> cues;
        for (int s : seconds)
            cues.append({s * kSec, 1000 + s});
        return cues;
    };
    const auto starts = [](const QList<MkvPlannedSegment> &plan) {
        QList<std::int64_t> out;
        for (const auto &p : plan)
            out.append(p.startNs / kSec);
        return out;
    };
    // 6 is the first cue at least six seconds after 0, and 12 the first after 6. The cue at 14 is
    // only two seconds further, so the last segment runs from 12 to 16.
    EXPECT_EQ(starts(planMkvSegments(cuesAt({0, 2, 4, 6, 8, 10, 12, 14}), 16 * kSec)), (QList<std::int64_t>{0, 6, 12}));
    // 5 is too close to 0, so the cut waits for 7. The distance is then counted from 7, and 13
    // qualifies at exactly six seconds.
    EXPECT_EQ(starts(planMkvSegments(cuesAt({0, 5, 7, 13}), 20 * kSec)), (QList<std::int64_t>{0, 7, 13}));
    // A cue at the very end, 12 of 12 seconds, starts no segment, as nothing would be left to fill
    // it.
    EXPECT_EQ(starts(planMkvSegments(cuesAt({0, 6, 12}), 12 * kSec)), (QList<std::int64_t>{0, 6}));
}

struct MkvCase {
    const char *video;
    const char *audio;
    const char *codecs;
    const char *streams;
};

class MkvHlsMedia : public ::testing::TestWithParam<MkvCase> {};

TEST_P(MkvHlsMedia, RepackagedFramesEqualTheSource)
{
    const MkvCase c = GetParam();
    const QString source = madeMedia(c.video, c.audio, "matroska", 20);
    ASSERT_FALSE(source.isEmpty());
    RelayFileSource file(source);
    QStringList log;
    CastRelayMkvHls hls(file, [&](const QString &line) { log << line; });
    ASSERT_EQ(hls.ensureProbe(), MkvHlsSupport::supported) << log.join('\n').toStdString();
    // Key frames every second over 20 seconds allow starts at 0, 6, 12 and 18, the last segment
    // being two seconds long.
    EXPECT_EQ(hls.plan().size(), 4);

    const QString master = *hls.masterPlaylist(QStringLiteral("http://h/t"));
    EXPECT_EQ(strictHlsProblems(master), QStringList());
    EXPECT_TRUE(master.contains(QStringLiteral("CODECS=\"%1\",RESOLUTION=320x240").arg(c.codecs))) << master.toStdString();
    const QString media = *hls.mediaPlaylist(QStringLiteral("http://h/t"));
    EXPECT_EQ(strictHlsProblems(media), QStringList()) << media.toStdString();
    EXPECT_TRUE(media.contains(QStringLiteral("#EXTINF:6.000,\nhttp://h/t/mkv-seg.m4s?i=0\n")));
    EXPECT_TRUE(media.contains(QStringLiteral("#EXT-X-TARGETDURATION:6\n")));

    QTemporaryDir out;
    const QString playlist = writePresentation(hls, out);
    EXPECT_EQ(probeStreams(out.filePath("init.mp4")), QString::fromLatin1(c.streams));
    for (int i = 0; i < hls.plan().size(); ++i) {
        QFile seg(out.filePath(QStringLiteral("seg%1.m4s").arg(i)));
        ASSERT_TRUE(seg.open(QIODevice::ReadOnly));
        QFile init(out.filePath("init.mp4"));
        ASSERT_TRUE(init.open(QIODevice::ReadOnly));
        const QString whole = out.filePath(QStringLiteral("whole%1.mp4").arg(i));
        // A media segment does not describe its codecs, so each one is probed behind the init
        // segment, the two together forming one readable file.
        writeBytes(whole, init.readAll() + seg.readAll());
        EXPECT_EQ(probeStreams(whole), QString::fromLatin1(c.streams)) << i;
    }
    const QStringList expected = videoFrameHashes(source);
    // 20 seconds at 25 fps are 500 frames. Checking the size first keeps two failed FFmpeg runs,
    // which both give empty lists, from passing as equal.
    ASSERT_EQ(expected.size(), 500);
    EXPECT_EQ(videoFrameHashes(playlist), expected);
    // The silent case has "" here, whose first character is the terminating zero.
    if (*c.audio) {
        // audio that starts before the first video key frame is the film's too
        const QStringList sound = audioFrameHashes(source);
        ASSERT_FALSE(sound.isEmpty());
        const QStringList repackaged = audioFrameHashes(playlist);
        EXPECT_TRUE(repackaged == sound) << repackaged.size() << " frames for " << sound.size()
                                         << ", the first repackaged one is source frame " << sound.indexOf(repackaged.value(0));
    }
    // The indexes just outside the plan on either side give an empty optional, not an exception.
    EXPECT_FALSE(hls.segment(-1));
    EXPECT_FALSE(hls.segment(hls.plan().size()));
}

// The codec strings end in the level of the small test video: 0D is 13, meaning H.264 level 1.3,
// and L60 is HEVC level 2, written as thirty times the level.
INSTANTIATE_TEST_SUITE_P(Codecs, MkvHlsMedia,
                         ::testing::Values(MkvCase{"h264", "aac", "avc1.42C00D,mp4a.40.2", "h264 aac"},
                                           MkvCase{"hevc", "ac3", "hvc1.1.6.L60.90,ac-3", "hevc ac3"},
                                           MkvCase{"h264", "eac3", "avc1.42C00D,ec-3", "h264 eac3"},
                                           MkvCase{"h264", "", "avc1.42C00D", "h264"}),
                         tavoro::testing::namedBy([](const MkvCase &c) { return std::string(c.video) + "_" + c.audio; }));

TEST(MkvHls, UnsupportedSources)
{
    QTemporaryDir dir;
    const QString vp9 = dir.filePath("vp9.mkv");
    ASSERT_EQ(runTool("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=64x48:duration=2", "-c:v", "libvpx-vp9", "-f", "matroska", vp9}).exitCode, 0);
    RelayFileSource vp9File(vp9);
    QStringList log;
    CastRelayMkvHls vp9Hls(vp9File, [&](const QString &line) { log << line; });
    EXPECT_EQ(vp9Hls.ensureProbe(), MkvHlsSupport::unsupportedVideo);
    // The whole log is compared, so the refusal must be logged once and with nothing beside it.
    EXPECT_EQ(log, QStringList{"MKV relay: video V_VP9 not playable over AirPlay"});
    EXPECT_FALSE(vp9Hls.masterPlaylist("http://h"));

    const QString dts = dir.filePath("dts.mkv");
    // FFmpeg's DTS encoder is experimental and runs only with -strict -2. The H.264 video is
    // playable, so the refusal below comes from the audio alone.
    ASSERT_EQ(runTool("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=64x48:duration=2", "-f", "lavfi", "-i", "sine=duration=2:sample_rate=48000",
                                 "-c:v", "libx264", "-c:a", "dca", "-strict", "-2", "-ac", "2", "-f", "matroska", dts}).exitCode, 0);
    RelayFileSource dtsFile(dts);
    EXPECT_EQ(CastRelayMkvHls(dtsFile).ensureProbe(), MkvHlsSupport::unsupportedAudio);

    const QString ts = madeMedia("h264", "aac", "mpegts", 20);
    RelayFileSource tsFile(ts);
    EXPECT_EQ(CastRelayMkvHls(tsFile).ensureProbe(), MkvHlsSupport::notMatroska);
}

TEST(MkvHls, LateAudioStillDescribedInTheInitSegment)
{
    QTemporaryDir dir;
    const QString late = dir.filePath("late.mkv");
    // -itsoffset delays the sound by 8 seconds, so the first six-second segment holds no audio. An
    // AC-3 sample entry is built from an audio frame, so the init segment depends on one found
    // further into the file.
    ASSERT_EQ(runTool("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=20", "-itsoffset", "8", "-f", "lavfi", "-i",
                                 "sine=duration=12:sample_rate=48000", "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-c:a", "ac3", "-ac", "2",
                                 "-f", "matroska", late}).exitCode, 0);
    RelayFileSource file(late);
    CastRelayMkvHls hls(file);
    ASSERT_EQ(hls.ensureProbe(), MkvHlsSupport::supported);
    const QByteArray init = *hls.initSegment();
    EXPECT_TRUE(init.contains("ac-3"));
    EXPECT_TRUE(init.contains("dac3"));
    QTemporaryDir out;
    const QString playlist = writePresentation(hls, out);
    EXPECT_TRUE(probeStreams(playlist).contains(QStringLiteral("ac3")));
}

TEST(MkvHls, FailedSegmentReadIsForgottenAndReadAgain)
{
    RelayFileSource file(madeMedia("h264", "aac", "matroska", 20));
    FailOnceSource source(file);
    CastRelayMkvHls hls(source);
    ASSERT_EQ(hls.ensureProbe(), MkvHlsSupport::supported);
    // Building the init segment first gets its reads out of the way, so the failure armed next
    // falls on the open for segment 2.
    ASSERT_TRUE(hls.initSegment());
    source.failNextOpen();
    try {
        hls.segment(2);
        FAIL() << "a 416 must fail the segment";
    } catch (const RelayUpstreamError &e) {
        EXPECT_STREQ(e.what(), "Upstream answered 416");
    }
    // Taken after the failed call, so the difference counts the new attempt only.
    const int before = source.opens;
    EXPECT_TRUE(hls.segment(2));
    EXPECT_EQ(source.opens, before + 1);
    // served from the cache: no further read
    EXPECT_TRUE(hls.segment(2));
    EXPECT_EQ(source.opens, before + 1);
}

TEST(MkvHls, ConcurrentRequestsForOneSegmentReadItOnce)
{
    RelayFileSource file(madeMedia("h264", "aac", "matroska", 20));
    FailOnceSource source(file);
    CastRelayMkvHls hls(source);
    ASSERT_EQ(hls.ensureProbe(), MkvHlsSupport::supported);
    const int before = source.opens;
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own element and the vector never
    // reallocates under them.
    std::vector<QByteArray> results(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { results[t] = hls.segment(1).value_or(QByteArray()); });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(source.opens, before + 1);
    // A request without a result is stored as an empty array, and four empty arrays would be equal
    // too, hence the check for content at the end.
    for (const QByteArray &r : results)
        EXPECT_EQ(r, results[0]);
    EXPECT_FALSE(results[0].isEmpty());
}
