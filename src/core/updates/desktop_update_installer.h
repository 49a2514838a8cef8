// What the update controller asks of the platform: download the published release's archive
// (verified before it is returned) and install it (on success the process restarts and this
// never returns). DesktopUpdateException carries the code the interface shows.
#pragma once

#include "framework/cancel_token.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <string>

namespace tavoro {

namespace updatefailure {
inline const QString notHttps = QStringLiteral("download_not_https");
inline const QString noDownload = QStringLiteral("release_has_no_download");
inline const QString versionChanged = QStringLiteral("release_version_changed");
inline const QString checksumMismatch = QStringLiteral("checksum_mismatch");
inline const QString notArchive = QStringLiteral("archive_invalid");
inline const QString appFolderNotFound = QStringLiteral("app_folder_not_found");
inline const QString archiveMissingApp = QStringLiteral("archive_missing_app");
inline const QString unpackFailed = QStringLiteral("unpack_failed");
inline const QString tempFolderFailed = QStringLiteral("temp_folder_failed");
inline const QString swapFailed = QStringLiteral("swap_failed");
inline const QString restartFailed = QStringLiteral("restart_failed");
} // namespace updatefailure

class DesktopUpdateException : public std::exception {
public:
    explicit DesktopUpdateException(QString code) : m_code(std::move(code)), m_what("DesktopUpdateException(" + m_code.toStdString() + ")") {}
    const QString &code() const { return m_code; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_code;
    std::string m_what;
};

class DesktopUpdateInstaller {
public:
    // received bytes, total bytes (below 1 when unknown)
    using Progress = std::function<void(qint64 received, qint64 total)>;

    virtual ~DesktopUpdateInstaller() = default;
    // The verified archive of `version` (the path of a file only this user can read).
    virtual QCoro::Task<QString> download(QString version, fw::CancelToken cancel, Progress progress) = 0;
    // Replaces the installed application with the archive's and restarts it.
    virtual QCoro::Task<> install(QString archivePath) = 0;
};

} // namespace tavoro
