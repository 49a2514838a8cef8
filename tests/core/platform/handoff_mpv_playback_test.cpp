// The hand-off playlist as another player reads it: mpv plays the http stream it names.
#include "core/platform/handoff_playlist_file.h"
#include "fake_server.h"
#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Renders two seconds of a generated 160x120 picture into the folder and returns the file's bytes.
// An ffmpeg run over 30 s, a non-zero exit code and an unreadable file all give an empty array, so
// the caller needs one check.
QByteArray mpvTestClip(const QString &ffmpeg, const QString &folder)
{
    const QString out = folder + QStringLiteral("/clip.ts");
    QProcess p;
    p.start(ffmpeg, {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                     "-t", "2", "-c:v", "mpeg2video", "-f", "mpegts", out});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(HandoffMpvPlayback, HttpStreamPlaylistPlaysInMpv)
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // Both programs come from the machine, so their absence skips the test and is not counted as a
    // failure.
    if (mpv.isEmpty() || ffmpeg.isEmpty())
        GTEST_SKIP() << "mpv or ffmpeg not installed";
    tavoro::testing::TempDir dir;
    const QByteArray clip = mpvTestClip(ffmpeg, dir.path());
    ASSERT_FALSE(clip.isEmpty());

    fakes::FakeServer server;
    // The handler keeps its own copy of the clip, so it does not depend on the local variable. It
    // answers through the ranged reply because a player may ask for parts of the stream.
    server.route("GET", QStringLiteral("/live/user/secret/42.ts"), [clip](const fakes::FakeRequest &request) {
        return fakes::FakeReply::ranged(request, clip, "video/mp2t");
    });
    const QString url = server.url(QStringLiteral("/live/user/secret/42.ts")).toString();
    const auto playlist = HandoffPlaylistFile(dir.file(QStringLiteral("handoff"))).write(url, 1);
    ASSERT_TRUE(playlist);

    QProcess player;
    // The null outputs need neither a display nor a sound device, and the user's mpv settings are
    // left out. Playback ends after the first of the clip's two seconds.
    player.start(mpv, {"--no-config", "--vo=null", "--ao=null", "--end=1", "--really-quiet", *playlist});
    // This blocks the test's thread without running its event loop, so the server has to be able
    // to answer without that loop.
    ASSERT_TRUE(player.waitForFinished(60000)) << "mpv did not finish";
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    // A zero exit code does not show where the picture came from; the request count does. It is a
    // lower bound because one playback may take several requests.
    EXPECT_GE(server.requestCount(), 1) << "mpv fetched the stream named in the playlist";
}
