/*
 * Makes the clips the player tests need by running ffmpeg once per file name and remembering the
 * outcome until the process ends. The clip methods only spell out ffmpeg arguments and pass them
 * to make(), which returns the path, or nullopt when ffmpeg failed. The folder and the table of
 * results are function statics shared by the whole process. Tests must go through instance(),
 * which fills in the folder path that make() builds on. The two free functions at the end set
 * libmpv options for the engines instead.
 */
#include "test_media.h"

#include "features/player/engine/mpv_playback_engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>

namespace tavoro::testing {

namespace {

// Created on first use and deleted with its contents at process exit, so a returned path stays
// good for the whole run.
QTemporaryDir &testMediaFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// An entry holding nullopt means the clip was tried and failed, which is different from having no
// entry.
std::map<QString, std::optional<QString>> &testMediaMade()
{
    static std::map<QString, std::optional<QString>> made;
    return made;
}

} // namespace

TestMedia &TestMedia::instance()
{
    static TestMedia media;
    media.m_dir = testMediaFolder().path();
    return media;
}

bool TestMedia::ffmpegAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

// Blocks the caller until ffmpeg ends. The name is the only key: a second call with the same name
// and other arguments gets the first file back, so whatever varies must be part of the name.
std::optional<QString> TestMedia::make(const QString &name, const QStringList &args)
{
    auto &made = testMediaMade();
    if (auto it = made.find(name); it != made.end())
        return it->second;
    const QString path = QDir(m_dir).filePath(name);
    QProcess ffmpeg;
    QStringList all{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                    QStringLiteral("-y")};
    all << args << path;
    ffmpeg.setWorkingDirectory(m_dir);
    ffmpeg.start(QStringLiteral("ffmpeg"), all);
    // waitForFinished is also false when ffmpeg could not start or took over 60 s. The size check
    // catches a run that reports success but leaves no data.
    const bool ok = ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit
        && ffmpeg.exitCode() == 0 && QFileInfo(path).size() > 0;
    if (!ok)
        qWarning("ffmpeg failed for %s: %s", qPrintable(name), ffmpeg.readAllStandardError().constData());
    // Failures are stored too, so a missing encoder costs one attempt, not one per test.
    made[name] = ok ? std::optional<QString>(path) : std::nullopt;
    return made[name];
}

std::optional<QString> TestMedia::tracksMkv(int seconds)
{
    const QString length = QString::number(seconds);
    // The cue ends with the clip: 5 gives 00:00:05,000 and 30 gives 00:00:30,000. Only the seconds
    // field is filled in, so the length must stay below 60.
    const QByteArray until = QStringLiteral("00:00:%1,000").arg(seconds, 2, 10, QLatin1Char('0')).toLatin1();
    const auto writeSubtitle = [&](const QString &name, const QByteArray &line) {
        const QString path = QDir(m_dir).filePath(name + QLatin1Char('-') + length + QStringLiteral(".srt"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("1\n00:00:00,000 --> " + until + "\n" + line + "\n\n");
        return path;
    };
    const QString srt = writeSubtitle(QStringLiteral("forced"), "Sign: Exit");
    const QString srt2 = writeSubtitle(QStringLiteral("full"), "Bonjour");
    // Inputs are numbered in the order given: 0 the picture, 1 and 2 the tones, 3 and 4 the
    // subtitles. The second subtitle is titled "Forced" while its forced flag is cleared, so code
    // that goes by the title instead of the flag picks the wrong one.
    return make(QStringLiteral("tracks-%1.mkv").arg(length),
                {"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=160x120:rate=10:duration=") + length,
                 "-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=") + length,
                 "-f", "lavfi", "-i", QStringLiteral("sine=frequency=660:duration=") + length,
                 "-i", srt, "-i", srt2,
                 "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3:s", "-map", "4:s",
                 "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-c:s", "srt",
                 "-metadata:s:a:0", "language=eng", "-metadata:s:a:0", "title=Commentary",
                 "-metadata:s:a:1", "language=eng", "-metadata:s:a:1", "title=Main",
                 "-metadata:s:s:0", "language=eng", "-disposition:s:0", "forced",
                 "-metadata:s:s:1", "language=fre", "-metadata:s:s:1", "title=Forced",
                 "-disposition:s:1", "0"});
}

std::optional<QString> TestMedia::hdrClip()
{
    return make(QStringLiteral("hdr10.mkv"),
                {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=1", "-pix_fmt", "yuv420p10le",
                 "-c:v", "libx265", "-preset", "ultrafast",
                 "-x265-params", "log-level=error:colorprim=bt2020:transfer=smpte2084:colormatrix=bt2020nc",
                 "-color_primaries", "bt2020", "-color_trc", "smpte2084", "-colorspace", "bt2020nc"});
}

std::optional<QString> TestMedia::sdrClip()
{
    // There is no audio input, so with video off a player finds nothing to play here.
    return make(QStringLiteral("sdr8.mkv"),
                {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=1", "-pix_fmt", "yuv420p",
                 "-c:v", "libx264", "-preset", "ultrafast", "-color_primaries", "bt709", "-color_trc", "bt709",
                 "-colorspace", "bt709"});
}

std::optional<QString> TestMedia::playClip()
{
    return make(QStringLiteral("play.mkv"),
                {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=3", "-f", "lavfi", "-i",
                 "sine=frequency=440:duration=3", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                 "-c:a", "aac"});
}

std::optional<QString> TestMedia::longPlayClip()
{
    return make(QStringLiteral("long-play.mkv"),
                {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=30", "-f", "lavfi", "-i",
                 "sine=frequency=440:duration=30", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                 "-c:a", "aac"});
}

std::optional<QString> TestMedia::radioClip()
{
    return make(QStringLiteral("radio.ts"), {"-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-c:a", "aac"});
}

std::optional<QString> TestMedia::subtitlesOnlyMkv()
{
    const QString srt = QDir(m_dir).filePath(QStringLiteral("alone.srt"));
    QFile file(srt);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("1\n00:00:00,000 --> 00:00:02,000\nNothing else\n\n");
        // Closed by hand because the file object is still alive while ffmpeg runs below, and
        // unflushed text would be missing from its input.
        file.close();
    }
    return make(QStringLiteral("subtitles-only.mkv"), {"-i", srt, "-c:s", "srt"});
}

void useSilentAudio()
{
    MpvPlaybackEngine::setOptionOverrides({{"ao", "null"}});
}

void useFailingAudioOutput()
{
    MpvPlaybackEngine::setOptionOverrides({{"ao", "alsa"}, {"audio-device", "alsa/tavoro-no-such-device"}});
}

} // namespace tavoro::testing
