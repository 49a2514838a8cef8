/*
 * Runs the audio transcoder from outside: small shell scripts play the part of FFmpeg where timing
 * or failure matters, and the installed FFmpeg is used where its real output counts. A streaming
 * test fills the options, calls start(), fetches the playlist and segments over HTTP, then calls
 * stop() and checks that the folder is gone. Log lines are gathered in a locked sink, and some
 * tests search them for the user name and password parts of the source URL. Sources that are
 * opened sit on the loopback address, so no outside network is needed.
 */
#include "core/relay/audio_transcode.h"

#include "fake_server.h"
#include "relay_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

#include <thread>

using namespace tavoro::relay;
using namespace tavoro::relay::testing;
using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeRequest;
using tavoro::fakes::FakeServer;

namespace {

// Makes a runnable shell script in the given folder and returns its path, which is valid only
// while that QTemporaryDir lives. The file is closed before it is used because the body must be
// flushed, and Linux refuses to execute a file that is still open for writing.
QString writeScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Collects log lines under a mutex, so the callback may be called from a thread other than the
// test's. The callback holds a plain pointer to the sink, so the sink must outlive the stream;
// tests declare it before the stream, and locals are destroyed in reverse order.
struct LogSink {
    std::mutex mutex;
    QStringList lines;
    std::function<void(const QString &)> callback()
    {
        return [this](const QString &line) {
            std::lock_guard lock(mutex);
            lines << line;
        };
    }
    QString joined()
    {
        std::lock_guard lock(mutex);
        return lines.join(QLatin1Char('\n'));
    }
};

// The 20 second read timeout is well above the 1.5 second segment wait used below, so a request
// that the server holds back for a late segment does not fail on the client's side first.
httplib::Client clientFor(const QString &url)
{
    const QUrl u(url);
    httplib::Client c(u.host().toStdString(), u.port());
    c.set_read_timeout(20, 0);
    return c;
}

} // namespace

TEST(AudioTranscode, CommandLine)
{
    const QUrl source("http://p.example/movie/u/p/1.mkv");
    const QStringList all{"-readrate", "-readrate_initial_burst", "-readrate_catchup"};
    const QStringList args = castTranscodeArguments(source, std::chrono::milliseconds(0), "/tmp/f", all);
    EXPECT_FALSE(args.contains("-ss"));
    EXPECT_EQ(args.mid(0, 3), (QStringList{"-hide_banner", "-loglevel", "warning"}));
    // Six entries are three flags with their values, so this checks each value and that nothing
    // stands between the pairs.
    EXPECT_EQ(args.mid(args.indexOf("-readrate"), 6), (QStringList{"-readrate", "1", "-readrate_initial_burst", "30", "-readrate_catchup", "2"}));
    const qsizetype input = args.indexOf("-i");
    EXPECT_EQ(args.value(input + 1), source.toString());
    EXPECT_EQ(args.value(args.indexOf("-protocol_whitelist") + 1), QStringLiteral("http,https,tcp,tls,crypto"));
    // FFmpeg applies an option to the next file named after it, so the whitelist only governs the
    // source when it stands before -i.
    EXPECT_LT(args.indexOf("-protocol_whitelist"), input);
    EXPECT_EQ(args.last(), QStringLiteral("/tmp/f/index.m3u8"));
    EXPECT_EQ(args.value(args.size() - 2), QStringLiteral("/tmp/f/segment_%05d.ts"));

    // 90500 milliseconds must come out as seconds with three decimals, 90.500. The zero offset
    // above leaves -ss out altogether.
    const QStringList seeking = castTranscodeArguments(source, std::chrono::milliseconds(90500), "/tmp/f", {"-readrate"});
    EXPECT_EQ(seeking.value(seeking.indexOf("-ss") + 1), QStringLiteral("90.500"));
    // Placed before -i, -ss seeks in the input; after it, FFmpeg would decode and throw away
    // everything up to that point.
    EXPECT_LT(seeking.indexOf("-ss"), seeking.indexOf("-i"));
    // what this FFmpeg lacks is left out rather than making it exit at once
    EXPECT_FALSE(seeking.contains("-readrate_initial_burst"));
    EXPECT_FALSE(seeking.contains("-readrate_catchup"));
    EXPECT_TRUE(seeking.contains("-readrate"));
}

TEST(AudioTranscode, ProbesTheInstalledFfmpegForNewerFlags)
{
    // The result of findFfmpeg is dereferenced unchecked, so this test needs an FFmpeg that can be
    // found without any hints.
    const QStringList supported = ffmpegOptionalFlagsSupported(*findFfmpeg({}, {}));
    // FFmpeg 5.1 knows -readrate but neither of the later pacing options
    const ToolRun help = runTool("ffmpeg", {"-hide_banner", "-h", "long"});
    // The line break in front and the space behind pin the whole flag name. Without the space, a
    // search for -readrate would also match -readrate_catchup.
    EXPECT_EQ(supported.contains("-readrate_initial_burst"), help.out.contains("\n-readrate_initial_burst "));
    EXPECT_EQ(supported.contains("-readrate"), help.out.contains("\n-readrate "));
    QTemporaryDir dir;
    // A program that exits with 0 but prints no help supports none of the flags, which gives an
    // empty list and not an error.
    EXPECT_EQ(ffmpegOptionalFlagsSupported(writeScript(dir, "silent", "exit 0\n")), QStringList());
}

TEST(AudioTranscode, FindsFfmpeg)
{
    QTemporaryDir dir;
    const QString fake = writeScript(dir, "my ffmpeg", "exit 0\n");
    // Blanks and line breaks around a typed path are trimmed, while the space inside "my ffmpeg"
    // has to survive.
    EXPECT_EQ(findFfmpeg("  " + fake + " \n", {}), fake);
    // QFile creates no folders, so the path must exist before the script is written into it.
    QDir(dir.path()).mkpath("app/ffmpeg/bin");
    const QString beside = writeScript(dir, "app/ffmpeg/bin/ffmpeg", "exit 0\n");
    EXPECT_EQ(findFfmpeg(dir.filePath("missing"), dir.filePath("app")), beside);
    // nothing at the given path and nothing beside the application: the search path decides
    EXPECT_EQ(findFfmpeg(dir.filePath("missing"), dir.filePath("nowhere")), findFfmpeg({}, {}));
}

TEST(AudioTranscode, FfmpegEndingEarlyLeavesNothingBehind)
{
    QTemporaryDir dir;
    // a temporary folder of its own, so transcodes of other tests do not count
    QTemporaryDir temp;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix. The variable belongs to the whole
    // process, so it is put back once the folder has been checked.
    qputenv("TMPDIR", temp.path().toUtf8());
    LogSink log;
    CastAudioTranscodeOptions options;
    options.source = QUrl("http://127.0.0.1:1/movie/alice/s3cret/1.ts");
    options.bindAddress = QHostAddress(QHostAddress::LocalHost);
    // The script fails whatever its arguments are, and it prints the full source URL to stderr as
    // FFmpeg does, so the log has something to hide.
    options.ffmpegPath = writeScript(dir, "failing", "echo \"http://127.0.0.1:1/movie/alice/s3cret/1.ts: Connection refused\" >&2\nexit 1\n");
    options.log = log.callback();
    try {
        CastAudioTranscodeStream::start(options);
        FAIL();
    } catch (const CastAudioTranscodeException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("FFmpeg stopped before the Cast audio stream was ready (exit 1)."));
    }
    EXPECT_TRUE(QDir(temp.path()).entryList({"corvane_cast_hls_*"}, QDir::Dirs).isEmpty());
    qputenv("TMPDIR", previousTemp);
    const QString text = log.joined();
    // FFmpeg's own output has to reach the log; without this check the two searches for
    // credentials below would also pass on an empty log.
    EXPECT_TRUE(text.contains("ffmpeg: ")) << text.toStdString();
    EXPECT_FALSE(text.contains("s3cret")) << text.toStdString();
    EXPECT_FALSE(text.contains("alice")) << text.toStdString();

    // A path with nothing behind it makes start() throw before any process runs, with a message
    // other than the one for an early exit.
    options.ffmpegPath = dir.filePath("absent");
    try {
        CastAudioTranscodeStream::start(options);
        FAIL();
    } catch (const CastAudioTranscodeException &e) {
        EXPECT_TRUE(e.message().startsWith("FFmpeg was not found."));
    }
}

TEST(AudioTranscode, ServesTheFolderUnderItsToken)
{
    // a stand-in FFmpeg that writes a playlist, a segment later, and waits to be ended
    QTemporaryDir dir;
    LogSink log;
    CastAudioTranscodeOptions options;
    options.source = QUrl("http://127.0.0.1:1/x.ts");
    options.bindAddress = QHostAddress(QHostAddress::LocalHost);
    // Longer than the one second the script sleeps before its second segment, so a request for
    // that segment can be held until it appears. The shorter wait for other files keeps the
    // missing.m3u8 case quick.
    options.segmentWait = std::chrono::milliseconds(1500);
    options.otherFileWait = std::chrono::milliseconds(300);
    // A call with -h as second argument is the question about supported flags and ends at once.
    // Otherwise the last argument is the playlist path, whose folder receives the files. The final
    // exec replaces the shell, so ending the started process ends the sleep too and leaves no
    // child behind.
    options.ffmpegPath = writeScript(dir, "writer", R"([ "$2" = "-h" ] && exit 0
for last; do :; done
folder=$(dirname "$last")
printf '#EXTM3U\n#EXTINF:2.0,\nsegment_00000.ts\n' > "$folder/index.m3u8"
printf 'first' > "$folder/segment_00000.ts"
sleep 1; printf 'second' > "$folder/segment_00001.ts"
exec sleep 30
)");
    options.log = log.callback();
    auto stream = CastAudioTranscodeStream::start(options);
    const QString folder = stream->directory();
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("corvane_cast_hls_"));
    const QUrl url(stream->url());
    // The path starts with a slash, so field 0 is empty and field 1 is the token.
    const QString token = url.path().section('/', 1, 1);
    EXPECT_EQ(token.size(), 22);
    auto client = clientFor(stream->url());
    const auto playlist = client.Get(url.path().toStdString());
    ASSERT_TRUE(playlist);
    EXPECT_EQ(playlist->status, 200);
    EXPECT_EQ(playlist->get_header_value("Content-Type"), "application/x-mpegURL; charset=utf-8");
    EXPECT_EQ(playlist->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(playlist->get_header_value("Cache-Control"), "no-store");
    // a segment that shows up during the wait is served
    const auto late = client.Get(("/" + token + "/segment_00001.ts").toStdString());
    ASSERT_TRUE(late);
    EXPECT_EQ(late->status, 200);
    EXPECT_EQ(late->body, "second");
    EXPECT_EQ(late->get_header_value("Content-Type"), "video/mp2t");
    // In order: a wrong token of the right length, a path below a file, an encoded slash that
    // tries to climb out of the folder, a file that never appears, and a segment that outlasts its
    // wait. Only the climbing path is a bad request; the others are simply not found.
    struct Case {
        std::string path;
        int status;
    } cases[] = {
        {"/AAAAAAAAAAAAAAAAAAAAAA/index.m3u8", 404},
        {"/" + token.toStdString() + "/index.m3u8/x", 404},
        {"/" + token.toStdString() + "/..%2Findex.m3u8", 400},
        {"/" + token.toStdString() + "/missing.m3u8", 404},
        {"/" + token.toStdString() + "/segment_00009.ts", 404},
    };
    for (const Case &c : cases) {
        const auto res = client.Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
    }
    stream->stop();
    EXPECT_FALSE(QFileInfo::exists(folder));
    // A new client has to open its own connection, so an empty result here shows that the port no
    // longer accepts any.
    httplib::Client after(url.host().toStdString(), url.port());
    after.set_connection_timeout(1, 0);
    EXPECT_FALSE(after.Get(url.path().toStdString()));
    stream->stop(); // a second stop is harmless
}

TEST(AudioTranscode, RealFfmpegTranscodesTheAudioToAac)
{
    const QString source = madeMedia("h264", "ac3", "mpegts", 20);
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    FakeServer provider;
    provider.route("GET", "/live/bob/pw123/5.ts", [&](const FakeRequest &r) { return FakeReply::ranged(r, bytes, "video/mp2t"); });
    LogSink log;
    CastAudioTranscodeOptions options;
    options.source = provider.url("/live/bob/pw123/5.ts");
    options.bindAddress = QHostAddress(QHostAddress::LocalHost);
    options.log = log.callback();
    auto stream = CastAudioTranscodeStream::start(options);
    const QString folder = stream->directory();
    // start() returns only once the stream is ready, so at least one segment must already be on
    // disk without further waiting.
    QStringList segments = QDir(folder).entryList({"segment_*.ts"});
    ASSERT_FALSE(segments.isEmpty());
    const QUrl url(stream->url());
    auto client = clientFor(stream->url());
    // Fields 0 to 1 of "/token/index.m3u8" give "/token", to which the segment's name is added.
    const auto segment = client.Get(url.path().section('/', 0, 1).toStdString() + "/" + segments.first().toStdString());
    ASSERT_TRUE(segment);
    ASSERT_EQ(segment->status, 200);
    QTemporaryDir out;
    QFile saved(out.filePath("seg.ts"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write(QByteArray::fromStdString(segment->body));
    saved.close();
    // ffprobe prints bare values, one per line: the video codec, then the audio codec and its
    // channel count. simplified() joins them with single spaces, hence "h264 aac 2" for stereo AAC
    // beside untouched H.264 video.
    const ToolRun probe = runTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name,channels", "-of", "default=nw=1:nk=1", out.filePath("seg.ts")});
    const QString streams = QString::fromLatin1(probe.out).simplified();
    EXPECT_TRUE(streams.contains(QStringLiteral("h264 aac 2"))) << streams.toStdString();
    EXPECT_FALSE(streams.contains(QStringLiteral("ac3"))) << streams.toStdString();
    stream->stop();
    EXPECT_FALSE(QFileInfo::exists(folder));
    const QString text = log.joined();
    EXPECT_TRUE(text.contains("FFmpeg HLS playlist is ready.")) << text.toStdString();
    EXPECT_FALSE(text.contains("pw123")) << text.toStdString();
}

TEST(AudioTranscode, AFinishedTranscodeEndsItsPlaylistAndAMissingSegmentIsRefusedAtOnce)
{
    // a stand-in FFmpeg that writes two segments, then finishes when the test says so
    QTemporaryDir dir;
    LogSink log;
    CastAudioTranscodeOptions options;
    options.source = QUrl("http://127.0.0.1:1/film.mkv");
    options.bindAddress = QHostAddress(QHostAddress::LocalHost);
    // far beyond the client's patience: a refusal must not come from the end of the wait
    options.segmentWait = std::chrono::milliseconds(120000);
    // The playlist is written after both segments, so whoever sees it can rely on them. The script
    // then lives until a file named finish appears in its folder, which lets the test choose the
    // moment of the exit.
    options.ffmpegPath = writeScript(dir, "finisher", R"([ "$2" = "-h" ] && exit 0
for last; do :; done
folder=$(dirname "$last")
printf 'a' > "$folder/segment_00000.ts"
printf 'b' > "$folder/segment_00001.ts"
printf '#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nsegment_00000.ts\n#EXTINF:2.0,\nsegment_00001.ts\n' > "$folder/index.m3u8"
while [ ! -f "$folder/finish" ]; do sleep 0.1; done
exit 0
)");
    options.log = log.callback();
    auto stream = CastAudioTranscodeStream::start(options);
    const QUrl url(stream->url());
    const std::string token = url.path().section('/', 1, 1).toStdString();
    auto client = clientFor(stream->url());
    client.set_read_timeout(20, 0);

    const auto writing = client.Get(url.path().toStdString());
    ASSERT_TRUE(writing);
    EXPECT_FALSE(QByteArray::fromStdString(writing->body).contains("#EXT-X-ENDLIST")) << "a television starts while FFmpeg writes";
    for (const char *missing : {"/segment_00009.ts", "/segment_x.ts"}) {
        const auto refused = client.Get("/" + token + missing);
        ASSERT_TRUE(refused) << missing << ": the request waited for a segment that is not coming";
        EXPECT_EQ(refused->status, 404) << missing;
    }

    QFile finish(QDir(stream->directory()).filePath("finish"));
    ASSERT_TRUE(finish.open(QIODevice::WriteOnly));
    finish.close();
    QByteArray finished;
    // The server needs a moment to notice that the process has ended, so the playlist is polled up
    // to 100 times, 100 ms apart, which is about ten seconds.
    for (int i = 0; i < 100 && !finished.contains("ENDLIST"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto answer = client.Get(url.path().toStdString());
        ASSERT_TRUE(answer);
        finished = QByteArray::fromStdString(answer->body);
    }
    // The script never writes an end tag, so the server must have added it. Comparing the whole
    // text also shows that it was added once and that nothing else changed.
    EXPECT_EQ(finished,
              "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nsegment_00000.ts\n#EXTINF:2.0,\nsegment_00001.ts\n#EXT-X-ENDLIST\n");
    // The number right after the last segment is the one a player would ask for next. With the
    // transcode over it can no longer appear, so the long wait must not apply.
    const auto after = client.Get("/" + token + "/segment_00002.ts");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 404);
}
