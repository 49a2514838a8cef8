// The self-update of an application installed as a folder (a `.tavoro-app` marker beside
// bin/TavoroTV): the published release's archive is fetched over HTTPS into a 0700 folder of
// its own, checked against the release record's SHA-256, unpacked beside the installed folder,
// swapped in by two renames (the old folder is kept, and put back when the swap or the restart
// fails), and the new copy is started before this process quits. The old folder is removed by
// the next start (removeReplacedAppFolders).
#pragma once

#include "core/backend/backend_records.h"
#include "desktop_update_installer.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavoro {

class TavoroBackendClient;

class LinuxUpdateInstaller : public DesktopUpdateInstaller {
public:
    static constexpr auto kMarkerFile = ".tavoro-app";
    static constexpr auto kExecutable = "bin/TavoroTV";
    static constexpr qint64 kMaxArchiveBytes = 2LL * 1024 * 1024 * 1024;

    struct Options {
        // Where the published release comes from.
        std::function<QCoro::Task<AppRelease>()> release;
        // The installed folder; empty: the folder above the running executable's bin/.
        QString appFolder;
        // Parent of the private download folder; empty: the system's temporary folder.
        QString tempRoot;
        // Plain http to 127.0.0.1 / ::1 / localhost (the local demo stack and tests).
        bool allowLoopbackHttp{false};
        // Starts the new copy detached; false when it could not be started.
        std::function<bool(const QString &executable)> launch;
        // Ends this process once the new copy runs.
        std::function<void()> quit;
        // rename(2) of a folder; replaceable so a test can make the swap fail.
        std::function<bool(const QString &from, const QString &to)> rename;
    };

    explicit LinuxUpdateInstaller(Options options);
    ~LinuxUpdateInstaller() override;

    // On the backend's release record; loopback http only when the backend itself is on loopback.
    static std::shared_ptr<LinuxUpdateInstaller> forRunningApp(std::shared_ptr<TavoroBackendClient> client, const QString &backendBaseUrl);

    QCoro::Task<QString> download(QString version, fw::CancelToken cancel, Progress progress) override;
    QCoro::Task<> install(QString archivePath) override;

    // The installed folder of the running executable, or empty when it has no marker.
    static QString runningAppFolder();
    // Removes the folders a finished update left beside appFolder (the replaced copy, unpacking leftovers).
    static void removeReplacedAppFolders(const QString &appFolder);

private:
    void dropWorkFolder();
    QString resolvedAppFolder() const;

    Options m_options;
    QString m_workFolder;
};

// Whether the URL may carry an update: https, or http to a loopback host when allowed.
bool updateUrlAllowed(const QUrl &url, bool allowLoopbackHttp);
// Lower-case hex SHA-256 of the file; empty when it cannot be read.
QString sha256OfFile(const QString &path);

} // namespace tavoro
