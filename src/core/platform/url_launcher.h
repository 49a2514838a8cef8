// Opens a URL outside the application: the system opener first, then the system command with
// the URL after "--". Only http, https and mailto URLs, and file URLs inside the app's own
// folders, are ever handed on.
#pragma once

#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavoro {

struct UrlLauncherBackend {
    std::function<bool(const QUrl &)> systemOpener;
    // Exit code of program with arguments; negative when it could not run.
    std::function<QCoro::Task<int>(QString program, QStringList arguments)> runCommand;
    QString fallbackProgram{QStringLiteral("xdg-open")};
};

// The app's folders that file URLs may point into (download folder, data folder...).
void setLaunchableFolders(QStringList folders);
// One more such folder (the download folder the user opens from the settings).
void addLaunchableFolder(const QString &folder);
bool isLaunchableUrl(const QUrl &url);

// True when the system opener or the fallback command (exit code 0) handled the URL.
QCoro::Task<bool> launchUrlRobust(QString url);
void setUrlLauncherBackend(UrlLauncherBackend backend);
UrlLauncherBackend defaultUrlLauncherBackend();

} // namespace tavoro
