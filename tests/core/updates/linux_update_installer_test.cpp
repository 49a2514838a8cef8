/*
 * Runs the Linux installer on real folders and real tar archives inside a temporary directory. The
 * fake backend announces the release, a second local server delivers the archive, and download
 * returns the path that install takes. Install swaps the application folder, launches the new copy
 * and then quits; launch, quit and, in one test, rename are hooks, so the tests can make a step
 * fail. Nearly every outcome is read from the disk: which copy is in place, what lies beside it
 * and what remains in the temporary root.
 */
#include "core/backend/tavoro_backend_client.h"
#include "core/updates/linux_update_installer.h"
#include "fake_server.h"
#include "updates_test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tavoro::testing {
namespace {
using fakes::FakeReply;

// ASSERT_TRUE needs a void function, and a failure leaves just this helper while the caller runs
// on.
void writeFile(const QString &path, const QByteArray &content)
{
    // QFile does not create missing parent folders when it opens a file for writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that is missing or cannot be opened gives empty bytes, so a comparison with "old" or
// "new" fails instead of crashing.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An installed application folder: marker, executable and one data file saying which copy it is.
void makeAppFolder(const QString &folder, const QByteArray &which)
{
    // The marker is an empty file; its presence is what counts, and install refuses a folder
    // without it.
    writeFile(QDir(folder).filePath(QStringLiteral(".tavoro-app")), {});
    writeFile(QDir(folder).filePath(QStringLiteral("bin/TavoroTV")), "#!/bin/sh\necho " + which + "\n");
    writeFile(QDir(folder).filePath(QStringLiteral("lib/which.txt")), which);
}

QByteArray tarGz(const QString &sourceParent, const QString &entry, const QString &out)
{
    QProcess tar;
    // The -C option makes the entry relative to its parent, so the archive has TavoroTV as its top
    // folder and no temporary path inside.
    tar.start(QStringLiteral("tar"), {QStringLiteral("-czf"), out, QStringLiteral("-C"), sourceParent, entry});
    EXPECT_TRUE(tar.waitForFinished(20000));
    EXPECT_EQ(tar.exitCode(), 0) << tar.readAllStandardError().toStdString();
    return readFile(out);
}

class LinuxUpdateInstallerTest : public UpdatesTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the storage that the backend client below
        // receives.
        UpdatesTest::SetUp();
        appFolder = QDir(work.path()).filePath(QStringLiteral("apps/TavoroTV"));
        makeAppFolder(appFolder, "old");
        makeAppFolder(QDir(work.path()).filePath(QStringLiteral("build/TavoroTV")), "new");
        archive = tarGz(QDir(work.path()).filePath(QStringLiteral("build")), QStringLiteral("TavoroTV"),
                        QDir(work.path()).filePath(QStringLiteral("release.tar.gz")));
        QDir().mkpath(tempRoot());
        releases.route("GET", QStringLiteral("/TavoroTV-2.0.0-linux.tar.gz"), FakeReply::bytes(archive, "application/gzip"));
        client = std::make_shared<TavoroBackendClient>(backend.baseUrl(), storage);
    }

    QString tempRoot() const { return QDir(work.path()).filePath(QStringLiteral("tmp")); }
    QString sha(const QByteArray &bytes) const { return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()); }

    LinuxUpdateInstaller::Options options()
    {
        LinuxUpdateInstaller::Options o;
        // The captured client lives in the lambda object and not in the coroutine frame, so this
        // function object has to outlive the task it returns.
        o.release = [c = client]() -> QCoro::Task<AppRelease> { co_return co_await c->fetchAppRelease(); };
        o.appFolder = appFolder;
        o.tempRoot = tempRoot();
        // The archive server speaks plain HTTP on the loopback address, which the installer
        // refuses without this option.
        o.allowLoopbackHttp = true;
        o.launch = [this](const QString &exe) {
            launched.append(exe);
            // Reading the data file at launch time shows which copy was in place at that moment,
            // so the test can prove that the swap came before the launch.
            launchedContent = readFile(QDir(appFolder).filePath(QStringLiteral("lib/which.txt")));
            return launchSucceeds;
        };
        o.quit = [this] { ++quits; };
        return o;
    }

    // The checksum is taken from the argument and not from the archive being served, so passing
    // other bytes publishes a release whose download cannot match.
    void publish(const QByteArray &checksumOf)
    {
        backend.setAppRelease(QStringLiteral("2.0.0"));
        backend.setLinuxDownload(releases.url(QStringLiteral("/TavoroTV-2.0.0-linux.tar.gz")).toString(), sha(checksumOf));
    }

    // Hidden entries are listed too, so a leftover folder whose name starts with a dot would also
    // be noticed.
    QStringList siblings() const { return QDir(QDir(work.path()).filePath(QStringLiteral("apps"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
    // Returns the failure code, or an empty string when the task succeeds. Other exception types
    // are not caught and fail the test.
    QString updateFailureOf(QCoro::Task<> task)
    {
        try {
            runTask(std::move(task));
        } catch (const DesktopUpdateException &e) {
            return e.code();
        }
        return {};
    }
    QString downloadFailureOf(LinuxUpdateInstaller &installer)
    {
        try {
            runTask(installer.download(QStringLiteral("2.0.0"), {}, {}));
        } catch (const DesktopUpdateException &e) {
            return e.code();
        }
        return {};
    }

    TempDir work;
    fakes::FakeServer releases;
    std::shared_ptr<TavoroBackendClient> client;
    QString appFolder;
    QByteArray archive;
    QStringList launched;
    QByteArray launchedContent;
    bool launchSucceeds{true};
    int quits{0};
};

TEST(UpdateUrl, HttpsOnlyWithLoopbackHttpWhenAllowed)
{
    EXPECT_TRUE(updateUrlAllowed(QUrl(QStringLiteral("https://cdn.example.org/a.tar.gz")), false));
    // The flag opens HTTP for loopback hosts alone, not for other hosts.
    EXPECT_FALSE(updateUrlAllowed(QUrl(QStringLiteral("http://cdn.example.org/a.tar.gz")), true));
    EXPECT_FALSE(updateUrlAllowed(QUrl(QStringLiteral("http://127.0.0.1:8080/a.tar.gz")), false));
    EXPECT_TRUE(updateUrlAllowed(QUrl(QStringLiteral("http://127.0.0.1:8080/a.tar.gz")), true));
    EXPECT_TRUE(updateUrlAllowed(QUrl(QStringLiteral("http://[::1]:8080/a.tar.gz")), true));
    EXPECT_FALSE(updateUrlAllowed(QUrl(QStringLiteral("http://127.0.0.1.evil.example/a.tar.gz")), true));
    EXPECT_FALSE(updateUrlAllowed(QUrl(QStringLiteral("file:///tmp/a.tar.gz")), true));
    EXPECT_FALSE(updateUrlAllowed(QUrl(QStringLiteral("ftp://cdn.example.org/a.tar.gz")), true));
}

TEST_F(LinuxUpdateInstallerTest, PlainHttpDownloadIsRefusedBeforeAnythingIsFetched)
{
    publish(archive);
    auto o = options();
    o.allowLoopbackHttp = false;
    LinuxUpdateInstaller installer(o);
    EXPECT_EQ(downloadFailureOf(installer), QStringLiteral("download_not_https"));
    // The release details come from the other server, so a count of zero here means the address
    // was refused before the archive host was contacted.
    EXPECT_EQ(releases.requestCount(), 0);
}

TEST_F(LinuxUpdateInstallerTest, WrongChecksumIsRefusedAndLeavesNothingBehind)
{
    publish("some other archive");
    LinuxUpdateInstaller installer(options());
    EXPECT_EQ(downloadFailureOf(installer), QStringLiteral("checksum_mismatch"));
    // After a mismatch the download's own folder has to be gone, not just the archive in it.
    EXPECT_TRUE(QDir(tempRoot()).isEmpty());
    EXPECT_EQ(readFile(QDir(appFolder).filePath(QStringLiteral("lib/which.txt"))), "old");
}

TEST_F(LinuxUpdateInstallerTest, ReleaseWithoutArchiveIsRefused)
{
    // A version is published but no Linux download is set, so there is no address to fetch from.
    backend.setAppRelease(QStringLiteral("2.0.0"));
    LinuxUpdateInstaller installer(options());
    EXPECT_EQ(downloadFailureOf(installer), QStringLiteral("release_has_no_download"));
}

TEST_F(LinuxUpdateInstallerTest, GoodArchiveReplacesTheFolderKeepsTheOldOneAndRestarts)
{
    publish(archive);
    LinuxUpdateInstaller installer(options());
    std::vector<std::pair<qint64, qint64>> progress;
    const QString file = runTask(installer.download(QStringLiteral("2.0.0"), {}, [&](qint64 r, qint64 t) { progress.push_back({r, t}); }));
    ASSERT_FALSE(progress.empty());
    // The last report must cover the whole archive, whatever steps came before it.
    EXPECT_EQ(progress.back().first, archive.size());
    // a folder of its own that only this user can enter
    const QFileInfo folder(QFileInfo(file).absolutePath());
    EXPECT_EQ(folder.absoluteDir().absolutePath(), QDir(tempRoot()).absolutePath());
    // The mask picks the group and other bits, and all of them must be clear.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(folder.fileName().startsWith(QStringLiteral("tavoro-update-")));

    runTask(installer.install(file));
    EXPECT_EQ(readFile(QDir(appFolder).filePath(QStringLiteral("lib/which.txt"))), "new");
    EXPECT_EQ(launched, QStringList{QDir(appFolder).filePath(QStringLiteral("bin/TavoroTV"))});
    EXPECT_EQ(launchedContent, "new");
    EXPECT_EQ(quits, 1);
    // Install also removes the download folder, including the archive it was given.
    EXPECT_TRUE(QDir(tempRoot()).isEmpty());
    // the old copy waits beside it until the new one has started
    const QStringList after = siblings();
    ASSERT_EQ(after.size(), 2) << after.join(QLatin1Char(' ')).toStdString();
    // value(0) yields an empty string when no name matches, so the next line fails cleanly instead
    // of reading past the list.
    const QString old = after.filter(QStringLiteral("TavoroTV.old-")).value(0);
    ASSERT_FALSE(old.isEmpty());
    EXPECT_EQ(readFile(QDir(work.path()).filePath(QStringLiteral("apps/") + old + QStringLiteral("/lib/which.txt"))), "old");

    // Cleaning up is a separate step that takes the application folder and deletes the replaced
    // copies beside it.
    LinuxUpdateInstaller::removeReplacedAppFolders(appFolder);
    EXPECT_EQ(siblings(), QStringList{QStringLiteral("TavoroTV")});
}

TEST_F(LinuxUpdateInstallerTest, FailedSwapPutsTheOldFolderBack)
{
    publish(archive);
    auto o = options();
    // The first rename moves the old folder aside, the second fails, and a later one goes through
    // to put the old folder back. The counter is captured by reference and must outlive the
    // installer.
    int renames = 0;
    o.rename = [&renames](const QString &from, const QString &to) {
        // the new copy cannot be moved in
        if (++renames == 2)
            return false;
        return QDir().rename(from, to);
    };
    LinuxUpdateInstaller installer(o);
    const QString file = runTask(installer.download(QStringLiteral("2.0.0"), {}, {}));
    EXPECT_EQ(updateFailureOf(installer.install(file)), QStringLiteral("swap_failed"));
    EXPECT_EQ(readFile(QDir(appFolder).filePath(QStringLiteral("lib/which.txt"))), "old");
    // No sibling is left, so neither the set-aside folder nor a half-installed copy remains.
    EXPECT_EQ(siblings(), QStringList{QStringLiteral("TavoroTV")});
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(quits, 0);
}

TEST_F(LinuxUpdateInstallerTest, NewCopyThatCannotStartIsRolledBack)
{
    publish(archive);
    // The launch hook reads this flag when it is called, so both renames have succeeded by the
    // time the start fails and the swap has to be undone.
    launchSucceeds = false;
    LinuxUpdateInstaller installer(options());
    const QString file = runTask(installer.download(QStringLiteral("2.0.0"), {}, {}));
    EXPECT_EQ(updateFailureOf(installer.install(file)), QStringLiteral("restart_failed"));
    EXPECT_EQ(readFile(QDir(appFolder).filePath(QStringLiteral("lib/which.txt"))), "old");
    EXPECT_EQ(siblings(), QStringList{QStringLiteral("TavoroTV")});
    // The running program must not quit when its replacement could not be started.
    EXPECT_EQ(quits, 0);
}

TEST_F(LinuxUpdateInstallerTest, ArchiveWithoutTheAppAndFolderWithoutMarkerAreRefused)
{
    writeFile(QDir(work.path()).filePath(QStringLiteral("junk/readme.txt")), "hello");
    const QByteArray junk = tarGz(QDir(work.path()).filePath(QStringLiteral("junk")), QStringLiteral("readme.txt"),
                                  QDir(work.path()).filePath(QStringLiteral("junk.tar.gz")));
    releases.route("GET", QStringLiteral("/TavoroTV-2.0.0-linux.tar.gz"), FakeReply::bytes(junk, "application/gzip"));
    // The checksum belongs to the junk archive, so the download passes and the refusal comes from
    // install looking at the contents.
    publish(junk);
    LinuxUpdateInstaller installer(options());
    const QString file = runTask(installer.download(QStringLiteral("2.0.0"), {}, {}));
    EXPECT_EQ(updateFailureOf(installer.install(file)), QStringLiteral("archive_missing_app"));
    EXPECT_EQ(readFile(QDir(appFolder).filePath(QStringLiteral("lib/which.txt"))), "old");
    EXPECT_EQ(siblings(), QStringList{QStringLiteral("TavoroTV")});

    QFile::remove(QDir(appFolder).filePath(QStringLiteral(".tavoro-app")));
    // The same junk archive now gives a different code, so the folder is checked ahead of the
    // archive's contents.
    EXPECT_EQ(updateFailureOf(installer.install(file)), QStringLiteral("app_folder_not_found"));
}

} // namespace
} // namespace tavoro::testing
