/*
 * Downloads the release archive into a private work folder, checks its SHA-256 and gzip header,
 * unpacks it beside the installed application and swaps the two folders by renaming. install()
 * expects the path that download() returned, inside a work folder that lasts until the next
 * download or until the new version has started. When a rename or the launch fails after the swap
 * has begun, install() tries to put the old folder back. The steps that touch the running process
 * go through functions in the options, which can be replaced.
 */
#include "linux_update_installer.h"

#include "core/backend/tavoro_backend_client.h"
#include "framework/http_network_client.h"
#include "framework/scrubber.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTemporaryDir>

#include <qcoro/qcoroprocess.h>

#include <cstdio>
#include <unistd.h>

namespace tavoro {

namespace {
const QString kArchiveName = QStringLiteral("TavoroTV-linux.tar.gz");

bool isAppFolder(const QString &folder)
{
    // QDir treats an empty path as the current folder, so without the isEmpty test the working
    // folder could pass as the application.
    const QDir dir(folder);
    return !folder.isEmpty() && QFileInfo(dir.filePath(QString::fromLatin1(LinuxUpdateInstaller::kMarkerFile))).isFile()
        && QFileInfo(dir.filePath(QString::fromLatin1(LinuxUpdateInstaller::kExecutable))).isFile();
}

// mkdtemp: a new folder only this user can enter, whose name nobody could have prepared.
QString makePrivateFolder(const QString &templatePath)
{
    QTemporaryDir dir(templatePath);
    if (!dir.isValid())
        return {};
    // QTemporaryDir would delete the folder at the end of this function. From here on the caller
    // owns it and has to remove it.
    dir.setAutoRemove(false);
    return dir.path();
}

bool renameFolder(const QString &from, const QString &to)
{
    // The system call replaces an empty target folder, which the swap in install() relies on. It
    // fails between two file systems.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The unpacked application: the staging folder itself or its only subfolder.
QString unpackedAppRoot(const QString &staging)
{
    if (isAppFolder(staging))
        return staging;
    // Hidden and system entries count too, so a stray file beside the application folder makes the
    // archive unacceptable. A symbolic link is refused because it could lead out of the staging
    // folder.
    const QFileInfoList entries = QDir(staging).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink() && isAppFolder(entries.first().filePath()))
        return entries.first().filePath();
    return {};
}

bool looksLikeGzip(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A file with fewer than two bytes gives a shorter array and so compares unequal.
    const QByteArray head = f.read(2);
    return head == QByteArray("\x1f\x8b", 2);
}
} // namespace

bool updateUrlAllowed(const QUrl &url, bool allowLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http") || !allowLoopbackHttp)
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QString sha256OfFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    // The digits are lower case and download() compares them exactly, so the release record has to
    // use lower case as well. An unreadable file gives an empty text.
    return QString::fromLatin1(hash.result().toHex());
}

LinuxUpdateInstaller::LinuxUpdateInstaller(Options options) : m_options(std::move(options))
{
    // Only missing functions get a default, so a test can pass its own. The release function gets
    // none here and must be supplied by the caller.
    if (!m_options.launch)
        m_options.launch = [](const QString &exe) { return QProcess::startDetached(exe, {}, QFileInfo(exe).absolutePath()); };
    if (!m_options.quit)
        m_options.quit = [] { QCoreApplication::exit(0); };
    if (!m_options.rename)
        m_options.rename = &renameFolder;
    if (m_options.tempRoot.isEmpty())
        m_options.tempRoot = QDir::tempPath();
}

LinuxUpdateInstaller::~LinuxUpdateInstaller() = default;

std::shared_ptr<LinuxUpdateInstaller> LinuxUpdateInstaller::forRunningApp(std::shared_ptr<TavoroBackendClient> client,
                                                                         const QString &backendBaseUrl)
{
    Options options;
    options.release = [client]() -> QCoro::Task<AppRelease> { co_return co_await client->fetchAppRelease(); };
    options.allowLoopbackHttp = updateUrlAllowed(QUrl(backendBaseUrl), true) && QUrl(backendBaseUrl).scheme() == QLatin1String("http");
    return std::make_shared<LinuxUpdateInstaller>(std::move(options));
}

QString LinuxUpdateInstaller::runningAppFolder()
{
    // Symbolic links are resolved first, so a start through a link still finds the real folder. An
    // executable in /opt/app/bin gives /opt/app, provided the marker file is there.
    const QFileInfo exe(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    const QDir bin = exe.dir();
    if (bin.dirName() != QLatin1String("bin"))
        return {};
    const QString folder = QFileInfo(bin.absolutePath()).dir().absolutePath();
    return isAppFolder(folder) ? folder : QString();
}

QString LinuxUpdateInstaller::resolvedAppFolder() const
{
    // A configured folder takes precedence over the detected one, but has to pass the same test.
    const QString folder = m_options.appFolder.isEmpty() ? runningAppFolder() : QDir(m_options.appFolder).absolutePath();
    return isAppFolder(folder) ? folder : QString();
}

void LinuxUpdateInstaller::dropWorkFolder()
{
    // The test matters: an empty path would make QDir stand for the current folder and delete its
    // contents.
    if (!m_workFolder.isEmpty())
        QDir(m_workFolder).removeRecursively();
    m_workFolder.clear();
}

QCoro::Task<QString> LinuxUpdateInstaller::download(QString version, fw::CancelToken cancel, Progress progress)
{
    Q_UNUSED(version)
    const AppRelease release = co_await m_options.release();
    if (!release.linuxDownload)
        throw DesktopUpdateException(updatefailure::noDownload);
    const QUrl url(release.linuxDownload->url);
    if (!updateUrlAllowed(url, m_options.allowLoopbackHttp))
        throw DesktopUpdateException(updatefailure::notHttps);

    // Removes what an earlier download left, so one installer holds at most one work folder.
    dropWorkFolder();
    m_workFolder = makePrivateFolder(QDir(m_options.tempRoot).filePath(QStringLiteral("tavoro-update-%1-XXXXXX").arg(::getuid())));
    if (m_workFolder.isEmpty())
        throw DesktopUpdateException(updatefailure::tempFolderFailed);
    const QString path = QDir(m_workFolder).filePath(kArchiveName);

    fw::HttpNetworkClient http;
    fw::HttpRequest request = fw::HttpRequest::get(url).downloadTo(path).withCancel(cancel);
    request.maxBodyBytes = kMaxArchiveBytes;
    request.receiveTimeout = std::chrono::seconds(60);
    request.onReceiveProgress = [progress](qint64 received, qint64 total) {
        if (progress)
            progress(received, total);
    };
    std::exception_ptr failure;
    try {
        co_await http.send(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A partly written archive goes away with its folder before the error travels on to the
        // caller.
        dropWorkFolder();
        std::rethrow_exception(failure);
    }
    // The hash is taken from the finished file on disk, and a mismatch deletes it, so no path to
    // it is ever returned.
    if (sha256OfFile(path) != release.linuxDownload->sha256) {
        qWarning().noquote() << "[UPDATE] refused: the archive's SHA-256 differs from the release record";
        dropWorkFolder();
        throw DesktopUpdateException(updatefailure::checksumMismatch);
    }
    if (!looksLikeGzip(path)) {
        dropWorkFolder();
        throw DesktopUpdateException(updatefailure::notArchive);
    }
    co_return path;
}

QCoro::Task<> LinuxUpdateInstaller::install(QString archivePath)
{
    const QString appFolder = resolvedAppFolder();
    if (appFolder.isEmpty())
        throw DesktopUpdateException(updatefailure::appFolderNotFound);
    const QFileInfo app(appFolder);
    const QString parent = app.dir().absolutePath();
    const QString name = app.fileName();

    // Staging lies in the application's parent folder, not in the temporary one, so that the later
    // rename stays within one file system. Its name fits the pattern that removeReplacedAppFolders
    // looks for.
    const QString staging = makePrivateFolder(QDir(parent).filePath(QStringLiteral(".%1.update-XXXXXX").arg(name)));
    if (staging.isEmpty())
        throw DesktopUpdateException(updatefailure::tempFolderFailed);
    // Cleans up and returns the exception instead of throwing it, so each call site keeps a
    // visible throw.
    auto fail = [&](const QString &code) {
        QDir(staging).removeRecursively();
        return DesktopUpdateException(code);
    };

    QProcess tar;
    // no shell; GNU tar refuses members with ".." and absolute names by default
    tar.start(QStringLiteral("tar"), {QStringLiteral("-xzf"), archivePath, QStringLiteral("-C"), staging,
                                      QStringLiteral("--no-same-owner"), QStringLiteral("--delay-directory-restore")});
    auto process = qCoro(tar);
    const bool finished = co_await process.waitForFinished(std::chrono::minutes(5));
    // A timeout, a crash of tar and a non-zero exit code all count as a failed unpacking.
    if (!finished || tar.exitStatus() != QProcess::NormalExit || tar.exitCode() != 0) {
        qWarning().noquote() << "[UPDATE] unpacking failed:" << fw::scrubSensitiveText(QString::fromLocal8Bit(tar.readAllStandardError()).left(400));
        throw fail(updatefailure::unpackFailed);
    }
    const QString unpacked = unpackedAppRoot(staging);
    if (unpacked.isEmpty())
        throw fail(updatefailure::archiveMissingApp);
    // When the archive has no top folder, the staging folder itself becomes the application. It
    // was made for this user alone, so it takes over the installed folder's permissions; otherwise
    // other users could no longer enter it.
    QFile::setPermissions(unpacked, QFile(appFolder).permissions());

    // rename(2) replaces an empty folder atomically, so the old copy lands on a name made by mkdtemp
    const QString replaced = makePrivateFolder(QDir(parent).filePath(QStringLiteral("%1.old-XXXXXX").arg(name)));
    if (replaced.isEmpty())
        throw fail(updatefailure::tempFolderFailed);
    // Until this rename succeeds the installed application is untouched, so a failure only has to
    // remove the two new folders.
    if (!m_options.rename(appFolder, replaced)) {
        QDir(replaced).removeRecursively();
        throw fail(updatefailure::swapFailed);
    }
    // Between the two renames nothing exists at the application's path. If the second one fails,
    // the old folder is moved back before the staging folder is deleted.
    if (!m_options.rename(unpacked, appFolder)) {
        if (!m_options.rename(replaced, appFolder))
            qWarning().noquote() << "[UPDATE] could not put the old folder back; it is kept as" << replaced;
        throw fail(updatefailure::swapFailed);
    }
    // Removes the wrapper left when the application was a subfolder. If staging itself was
    // renamed, nothing is left under this name.
    QDir(staging).removeRecursively();

    const QString exe = QDir(appFolder).filePath(QString::fromLatin1(kExecutable));
    if (!m_options.launch(exe)) {
        // the new copy does not start: the old one comes back
        const QString failed = makePrivateFolder(QDir(parent).filePath(QStringLiteral(".%1.update-XXXXXX").arg(name)));
        // The order of the chain counts: the new copy has to leave the path before the old one can
        // return, and it is deleted only once the old one is back.
        if (!failed.isEmpty() && m_options.rename(appFolder, failed) && m_options.rename(replaced, appFolder))
            QDir(failed).removeRecursively();
        throw DesktopUpdateException(updatefailure::restartFailed);
    }
    // The archive is kept until the launch has succeeded, so a failure before this point leaves it
    // in the work folder.
    dropWorkFolder();
    qInfo().noquote() << "[UPDATE] new version started; quitting";
    // The replaced folder stays on disk, since this process was started from it;
    // removeReplacedAppFolders finds it later by its name.
    m_options.quit();
}

void LinuxUpdateInstaller::removeReplacedAppFolders(const QString &appFolder)
{
    if (appFolder.isEmpty())
        return;
    const QFileInfo app(appFolder);
    const QDir parent = app.dir();
    // For a folder named "app" this finds "app.old-*" and ".app.update-*", the names install()
    // creates, so both places have to change together. QDir::Hidden is needed for the names with a
    // leading dot. A staging folder in use matches as well, so this must not run during an
    // install.
    const QStringList leftovers = parent.entryList({app.fileName() + QStringLiteral(".old-*"), QStringLiteral(".") + app.fileName() + QStringLiteral(".update-*")},
                                                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : leftovers)
        QDir(parent.filePath(name)).removeRecursively();
}

} // namespace tavoro
