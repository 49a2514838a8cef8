// Media made by FFmpeg at test time, FFmpeg/ffprobe runs and a strict HLS playlist check.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavoro::relay::testing {

struct ToolRun {
    int exitCode{-1};
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QString &program, const QStringList &args, int timeoutMs = 120000);

// A test source made once per run and kept for the whole test program: seconds of 320x240
// video at 25 fps with a key frame every second, and audio ("aac", "ac3" or "" for none).
// videoCodec "h264" or "hevc"; container "mpegts" or "matroska".
QString madeMedia(const QString &videoCodec, const QString &audioCodec, const QString &container, int seconds = 20);

// Video packet checksums of the first video stream, copied without decoding.
QStringList videoFrameHashes(const QString &input, const QStringList &inputOptions = {});
// The same for the first audio stream.
QStringList audioFrameHashes(const QString &input, const QStringList &inputOptions = {});

// Problems a strict HLS reader would refuse the playlist for; empty when it is sound.
QStringList strictHlsProblems(const QString &playlist);

} // namespace tavoro::relay::testing
