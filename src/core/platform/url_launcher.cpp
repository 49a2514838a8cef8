/*
 * Hands a URL to the desktop: launchUrlRobust trims and checks the text, tries the system opener
 * and, when that declines or throws, runs the fallback program. Both ways lie behind
 * isLaunchableUrl, which lets file URLs through only for folders registered beforehand. The folder
 * list and the backend are process-wide state that the setters replace.
 */
#include "url_launcher.h"

#include "framework/caught.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <qcoro/qcoroprocess.h>

namespace tavoro {

namespace {

QStringList &launchableFolders()
{
    static QStringList folders;
    return folders;
}

UrlLauncherBackend &launcherBackend()
{
    static UrlLauncherBackend backend = defaultUrlLauncherBackend();
    return backend;
}

// Gives -1 when the program is not found, does not start within 5 seconds, does not end within 15
// more or crashes. The parameters are taken by value because the coroutine needs them after the
// caller's expression has ended.
QCoro::Task<int> launcherRunProcess(QString program, QStringList arguments)
{
    // a program that is not there would only be noticed when the wait for its start runs out
    if (!QFileInfo(program).isAbsolute() && QStandardPaths::findExecutable(program).isEmpty())
        co_return -1;
    QProcess process;
    process.start(program, arguments);
    auto wrapped = qCoro(process);
    const bool started = co_await wrapped.waitForStarted(5000);
    if (!started)
        co_return -1;
    const bool finished = co_await wrapped.waitForFinished(15000);
    // A program still running at this point counts as failed, and the QProcess destructor kills it
    // on return.
    if (!finished || process.exitStatus() != QProcess::NormalExit)
        co_return -1;
    co_return process.exitCode();
}

bool launcherInsideFolder(const QString &path, const QString &folder)
{
    // Canonical paths have links and ".." resolved, so a link inside the folder that leads out of
    // it does not match. They are empty for paths that do not exist, which are refused.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalPath.isEmpty())
        return false;
    // The added slash keeps a sibling out: with the folder /data/app, /data/app2/x does not match
    // but /data/app/x does.
    return canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

} // namespace

UrlLauncherBackend defaultUrlLauncherBackend()
{
    UrlLauncherBackend backend;
    backend.systemOpener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    backend.runCommand = &launcherRunProcess;
    return backend;
}

void setUrlLauncherBackend(UrlLauncherBackend backend)
{
    launcherBackend() = std::move(backend);
}

// Replaces the whole list, so folders added earlier with addLaunchableFolder are lost unless they
// are passed again.
void setLaunchableFolders(QStringList folders)
{
    launchableFolders() = std::move(folders);
}

void addLaunchableFolder(const QString &folder)
{
    if (!folder.isEmpty() && !launchableFolders().contains(folder))
        launchableFolders().append(folder);
}

bool isLaunchableUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString text = url.toString(QUrl::FullyEncoded);
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    // With a host, toLocalFile would give a network path such as //server/share, so only file URLs
    // without one are considered.
    if (scheme == QLatin1String("file") && url.host().isEmpty()) {
        const QString path = url.toLocalFile();
        for (const QString &folder : launchableFolders())
            if (launcherInsideFolder(path, folder))
                return true;
    }
    return false;
}

QCoro::Task<bool> launchUrlRobust(QString url)
{
    const QString text = url.trimmed();
    // Checked on the raw text, because isLaunchableUrl sees only the encoded form of the parsed
    // URL. Trimming came first, so a trailing newline does not refuse the link.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            co_return false;
    const QUrl parsed(text, QUrl::TolerantMode);
    if (!isLaunchableUrl(parsed))
        co_return false;
    // A copy, so replacing the backend during the wait below does not destroy the function whose
    // coroutine is still running.
    UrlLauncherBackend backend = launcherBackend();
    try {
        if (backend.systemOpener && backend.systemOpener(parsed))
            co_return true;
    } catch (...) {
        fw::logCaught("tavoro.platform", "opening a link with the system opener");
    }
    try {
        if (!backend.runCommand)
            co_return false;
        // "--" ends the options: the URL is never read as one.
        QStringList arguments{QStringLiteral("--"), parsed.toString(QUrl::FullyEncoded)};
        // Built before awaiting: g++ 12 may destroy temporaries of a co_await operand twice.
        QCoro::Task<int> run = backend.runCommand(backend.fallbackProgram, arguments);
        const int code = co_await std::move(run);
        co_return code == 0;
    } catch (...) {
        co_return false;
    }
}

} // namespace tavoro
