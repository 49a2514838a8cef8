// The "open_with" channel answered on Linux: the desktop entries (XDG applications folders)
// that can play a stream playlist, started with an argument list, never through a shell.
#pragma once

#include "open_with_channel.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

struct DesktopEntry {
    QString id;   // file name, e.g. "mpv.desktop"
    QString path; // absolute path of the .desktop file
    QString name;
    QStringList exec; // Exec split into arguments, field codes kept
    QStringList mimeTypes;
    QString icon; // Icon=: a theme icon name or an absolute file
};

// Exec= text split by the desktop-entry quoting rules; none when the quoting is broken.
std::optional<QStringList> splitDesktopExec(const QString &exec);
std::optional<DesktopEntry> parseDesktopEntry(const QString &path);
// Plays video or opens an M3U playlist.
bool canPlayStreamPlaylist(const DesktopEntry &entry);
// The entry's icon drawn at size x size and encoded as PNG; none without one (or without a GUI).
std::optional<QByteArray> desktopEntryIconPng(const QString &icon, int size);
// program and arguments for opening filePath; none when Exec has no program.
std::optional<std::pair<QString, QStringList>> desktopLaunchCommand(const DesktopEntry &entry, const QString &filePath);

class LinuxOpenWithChannel final : public OpenWithChannel {
public:
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;

    // applicationDirs: XDG "applications" folders, most important first (default: the system's).
    explicit LinuxOpenWithChannel(QStringList applicationDirs = {}, Launcher launcher = {});

    QCoro::Task<QVariant> invoke(QString method, QVariantMap arguments) override;
    std::vector<DesktopEntry> streamPlayers() const;

private:
    QStringList m_dirs;
    Launcher m_launcher;
};

// The channel this platform answers with (the desktop-entry players on Linux).
std::shared_ptr<OpenWithChannel> platformOpenWithChannel();

} // namespace tavoro
