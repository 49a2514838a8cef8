/*
 * Runs FFmpeg and ffprobe for the relay tests, builds sample media, lists packet checksums and
 * checks playlists line by line. Media and checksums both go through runTool, and a failed run
 * comes back as an empty path or list. Sample files are shared by the whole test program through
 * static state behind a mutex. The playlist check uses no tool and gathers its findings as text,
 * so that a test can print them all.
 */
#include "relay_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <mutex>

namespace tavoro::relay::testing {

ToolRun runTool(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    ToolRun run;
    // The run still has exit code -1 here, so a tool that is not installed looks like a failed
    // one.
    if (!p.waitForStarted(10000))
        return run;
    // Closes the tool's standard input, so that a tool reading from it sees the end and does not
    // wait until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waits for the killed process to be gone before p is destroyed. Output read so far is
        // dropped and the exit code stays -1.
        p.waitForFinished();
        return run;
    }
    // After a crash exitCode() means nothing, so -1 stands in for it.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

QString madeMedia(const QString &videoCodec, const QString &audioCodec, const QString &container, int seconds)
{
    // The folder is static so that the paths handed out stay valid until the program ends, when it
    // is removed with its files.
    static QTemporaryDir dir;
    static std::mutex mutex;
    static std::map<QString, QString> made;
    const QString key = videoCodec + QLatin1Char('_') + audioCodec + QLatin1Char('_') + container + QLatin1Char('_') + QString::number(seconds);
    // Held during the encoding too, so a second caller asking for the same file waits for it and
    // does not write to the same path.
    std::lock_guard lock(mutex);
    if (const auto it = made.find(key); it != made.end())
        return it->second;
    const QString path = dir.filePath(key + (container == QLatin1String("mpegts") ? QStringLiteral(".ts") : QStringLiteral(".mkv")));
    QStringList args{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("testsrc2=size=320x240:rate=25:duration=%1").arg(seconds)};
    if (!audioCodec.isEmpty())
        args << "-f" << "lavfi" << "-i" << QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds);
    // x265 takes its key frame interval through its own parameters. At 25 fps, 25 frames give one
    // key frame a second in both branches, which the segment counts in the tests rely on. Any name
    // but "hevc" gets H.264.
    if (videoCodec == QLatin1String("hevc"))
        args << "-c:v" << "libx265" << "-preset" << "ultrafast" << "-x265-params" << "keyint=25:min-keyint=25:open-gop=0:log-level=error";
    else
        args << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-g" << "25" << "-keyint_min" << "25";
    args << "-pix_fmt" << "yuv420p";
    if (!audioCodec.isEmpty())
        args << "-c:a" << audioCodec << "-ac" << "2";
    args << "-f" << container << path;
    const ToolRun run = runTool(QStringLiteral("ffmpeg"), args);
    // A failure is not remembered, so the next call with the same key tries again. Callers should
    // test for an empty path.
    if (run.exitCode != 0)
        return {};
    made[key] = path;
    return path;
}

// Compares streams by content alone: -c copy passes packets through undecoded and only the hash
// column is kept, so shifted timestamps make no difference. The options go before -i because
// FFmpeg applies them to the input that follows. A failed run gives an empty list, so check for
// that before comparing two lists.
static QStringList frameHashes(const QString &input, const QStringList &inputOptions, const char *stream)
{
    QStringList args{"-hide_banner", "-loglevel", "error"};
    args << inputOptions << "-i" << input << "-map" << QLatin1String(stream) << "-c" << "copy" << "-f" << "framemd5" << "-";
    const ToolRun run = runTool(QStringLiteral("ffmpeg"), args);
    QStringList hashes;
    if (run.exitCode != 0)
        return hashes;
    for (const QByteArray &line : run.out.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // stream, dts, pts, duration, size, hash, then any side data with hashes of its own
        hashes << QString::fromLatin1(line.split(',').value(5).trimmed());
    }
    return hashes;
}

QStringList videoFrameHashes(const QString &input, const QStringList &inputOptions)
{
    return frameHashes(input, inputOptions, "0:v:0");
}

QStringList audioFrameHashes(const QString &input, const QStringList &inputOptions)
{
    return frameHashes(input, inputOptions, "0:a:0");
}

QStringList strictHlsProblems(const QString &playlist)
{
    QStringList problems;
    const QStringList lines = playlist.split(QLatin1Char('\n'));
    if (lines.value(0) != QLatin1String("#EXTM3U"))
        problems << "first line is not #EXTM3U";
    if (!playlist.endsWith(QLatin1Char('\n')))
        problems << "last line has no line feed";
    std::optional<int> target;
    // sawInf means that a URI is due: EXTINF and EXT-X-STREAM-INF set it, and the next URI line
    // clears it.
    bool endList = false, sawInf = false, master = false, sawMap = false;
    int segments = 0;
    double longest = 0;
    static const QRegularExpression extinf(QStringLiteral("^#EXTINF:(\\d+(\\.\\d+)?),.*$"));
    // EXTINF is matched loosely here, as its number has a stricter pattern of its own above, so a
    // bad duration is reported once.
    static const QRegularExpression known(QStringLiteral(
        "^#(EXTM3U|EXT-X-VERSION:\\d+|EXT-X-TARGETDURATION:\\d+|EXT-X-MEDIA-SEQUENCE:\\d+|EXT-X-PLAYLIST-TYPE:(VOD|EVENT)|"
        "EXT-X-INDEPENDENT-SEGMENTS|EXT-X-ENDLIST|EXT-X-MAP:URI=\"[^\"]+\"|EXTINF:.*|EXT-X-STREAM-INF:.*)$"));
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        if (line.isEmpty()) {
            // Splitting a text that ends in a line feed leaves one empty item at the end, and that
            // is the only blank allowed.
            if (n != lines.size() - 1)
                problems << QStringLiteral("blank line %1").arg(n + 1);
            continue;
        }
        if (line != line.trimmed())
            problems << QStringLiteral("white space around line %1").arg(n + 1);
        if (line.startsWith(QLatin1Char('#'))) {
            if (!known.match(line).hasMatch())
                problems << QStringLiteral("unknown or malformed tag: %1").arg(line);
            // Checked before endList is set further down, so the end tag does not report itself,
            // though a second one would.
            if (endList)
                problems << "tag after #EXT-X-ENDLIST";
            // The tag with its colon is 22 characters long, so the number starts there.
            if (line.startsWith(QLatin1String("#EXT-X-TARGETDURATION:")))
                target = line.mid(22).toInt();
            if (line.startsWith(QLatin1String("#EXT-X-MAP:")))
                sawMap = true;
            if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF:"))) {
                master = true;
                if (!line.contains(QLatin1String("BANDWIDTH=")))
                    problems << "variant without BANDWIDTH";
                sawInf = true;
            }
            if (line.startsWith(QLatin1String("#EXTINF:"))) {
                const auto m = extinf.match(line);
                if (!m.hasMatch())
                    problems << QStringLiteral("malformed EXTINF: %1").arg(line);
                // A malformed duration has no capture and counts as 0, which leaves the longest
                // unchanged.
                longest = std::max(longest, m.captured(1).toDouble());
                if (sawInf)
                    problems << "EXTINF without its URI";
                sawInf = true;
            }
            if (line == QLatin1String("#EXT-X-ENDLIST"))
                endList = true;
            continue;
        }
        if (!sawInf)
            problems << QStringLiteral("URI without EXTINF: %1").arg(line);
        sawInf = false;
        ++segments;
    }
    if (sawInf)
        problems << "EXTINF at the end without its URI";
    // A master playlist lists variants, not timed segments, so the rules below do not apply to it.
    if (!master) {
        if (!target)
            problems << "no #EXT-X-TARGETDURATION";
        else if (std::lround(longest) > *target)
            problems << "a segment is longer than the target duration";
        if (!endList)
            problems << "VOD playlist without #EXT-X-ENDLIST";
        if (segments == 0)
            problems << "no segments";
        if (sawMap && !playlist.contains(QLatin1String("#EXT-X-VERSION:")))
            problems << "EXT-X-MAP without a version";
    }
    return problems;
}

} // namespace tavoro::relay::testing
