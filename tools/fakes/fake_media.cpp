#include "fake_media.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace tavoro::fakes {

QString fakeRunFfmpeg(const QStringList &inputAndCodecArgs, const QString &format, const QString &out)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QString part = out + QStringLiteral(".part");
    QProcess p;
    // a fake stopped while ffmpeg works takes ffmpeg with it
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p.start(ffmpeg, QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                QStringLiteral("-y")}
                        + inputAndCodecArgs + QStringList{QStringLiteral("-f"), format, part});
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFile::exists(part)) {
        QFile::remove(part);
        return {};
    }
    QFile::remove(out);
    if (!QFile::rename(part, out))
        return {};
    return out;
}

} // namespace tavoro::fakes
