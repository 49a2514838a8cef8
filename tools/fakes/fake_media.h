// Media files the fakes serve, made with ffmpeg once per folder.
#pragma once

#include <QString>
#include <QStringList>

namespace tavoro::fakes {

// Runs ffmpeg with inputAndCodecArgs and then the output format and a file beside out, and
// moves that file to out once ffmpeg has finished well: a run cut short leaves no half file under
// the finished name (which the next run would keep). ffmpeg ends with this process. Returns out,
// or empty when ffmpeg is missing or fails. On a busy machine it takes minutes.
QString fakeRunFfmpeg(const QStringList &inputAndCodecArgs, const QString &format, const QString &out);

} // namespace tavoro::fakes
