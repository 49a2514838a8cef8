/*
 * Finds installed players by reading .desktop files and starts the chosen one on a playlist file.
 * streamPlayers() walks the application folders, parseDesktopEntry() turns each file into a
 * DesktopEntry and canPlayStreamPlaylist() filters by MIME type. invoke() is the channel's entry
 * point: listing sends the entries out as maps, while opening repeats the scan to find the
 * requested one before desktopLaunchCommand() fills in its field codes. No list is kept between
 * calls; the folders and the launcher are set at construction.
 */
#include "desktop_entry_players.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QVariantList>

namespace tavoro {

namespace {

const QStringList &desktopPlaylistMimeTypes()
{
    static const QStringList types{QStringLiteral("audio/x-mpegurl"), QStringLiteral("audio/mpegurl"),
                                   QStringLiteral("application/x-mpegurl"), QStringLiteral("application/vnd.apple.mpegurl")};
    return types;
}

QString desktopUnescapeValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value[++i];
            if (n == QLatin1Char('s')) out += QLatin1Char(' ');
            else if (n == QLatin1Char('n')) out += QLatin1Char('\n');
            else if (n == QLatin1Char('t')) out += QLatin1Char('\t');
            else if (n == QLatin1Char('r')) out += QLatin1Char('\r');
            else out += n;
        } else {
            out += value[i];
        }
    }
    return out;
}

} // namespace

// Walks the text once: inQuotes changes how a character is read, hasToken tells whether an
// argument has begun. Quotes join the text around them, so mpv --title="a b" %U gives three
// arguments: mpv, --title=a b and %U. Empty text gives an empty list, not none.
std::optional<QStringList> splitDesktopExec(const QString &exec)
{
    QStringList args;
    QString current;
    bool inQuotes = false, hasToken = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            // The quote itself begins an argument, so "" counts as an empty one; an empty current
            // alone could not be told from plain spacing.
            hasToken = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (hasToken)
                args << current;
            current.clear();
            hasToken = false;
        } else {
            current += c;
            hasToken = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (hasToken)
        args << current;
    return args;
}

// Values are gathered first and judged after the loop, because keys may come in any order; of a
// repeated key the last one wins. None for a file that cannot be read, a type other than
// Application, Hidden=true or an unusable Exec.
std::optional<DesktopEntry> parseDesktopEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    DesktopEntry entry;
    entry.id = QFileInfo(path).fileName();
    entry.path = QFileInfo(path).absoluteFilePath();
    bool inMain = false, hidden = false, isApplication = false;
    QString execText;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as desktop actions, can have a Name and Exec of their own, which
            // must not overwrite the main ones.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Keys must match exactly, so a translated one such as Name[de] is passed over.
        if (key == QLatin1String("Name"))
            entry.name = desktopUnescapeValue(value);
        else if (key == QLatin1String("Exec"))
            execText = desktopUnescapeValue(value);
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("MimeType"))
            entry.mimeTypes = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (key == QLatin1String("Type"))
            isApplication = value == QLatin1String("Application");
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
    }
    if (!isApplication || hidden || execText.isEmpty())
        return std::nullopt;
    // Value escapes are undone before the quoting is read, as the two are layered: four
    // backslashes inside a quoted Exec argument become two above and one here.
    const auto exec = splitDesktopExec(execText);
    if (!exec || exec->isEmpty())
        return std::nullopt;
    entry.exec = *exec;
    // Without a Name the file name serves, less its 8-character suffix: "mpv.desktop" is shown as
    // "mpv".
    if (entry.name.isEmpty())
        entry.name = entry.id.chopped(entry.id.endsWith(QLatin1String(".desktop")) ? 8 : 0);
    return entry;
}

bool canPlayStreamPlaylist(const DesktopEntry &entry)
{
    for (const QString &type : entry.mimeTypes) {
        if (type.startsWith(QLatin1String("video/")) || desktopPlaylistMimeTypes().contains(type))
            return true;
    }
    return false;
}

std::optional<QByteArray> desktopEntryIconPng(const QString &icon, int size)
{
    // Pixmaps need a QGuiApplication; with a plain QCoreApplication, or no application object, the
    // cast gives null and the entry goes without an icon.
    if (icon.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    QImage image;
    if (QFileInfo(icon).isAbsolute()) {
        image = QIcon(icon).pixmap(size, size).toImage();
    } else {
        const QIcon themed = QIcon::fromTheme(icon);
        if (!themed.isNull())
            image = themed.pixmap(size, size).toImage();
    }
    // An unreadable icon file and a name the theme lacks both arrive here as a null image.
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

// Codes are replaced inside arguments that are already split, so a path with spaces stays one
// argument: --file=%f becomes --file=/tmp/a b.m3u. The first element of exec is the program, hence
// the loop starts at 1.
std::optional<std::pair<QString, QStringList>> desktopLaunchCommand(const DesktopEntry &entry, const QString &filePath)
{
    if (entry.exec.isEmpty())
        return std::nullopt;
    QStringList args;
    bool placed = false;
    for (qsizetype i = 1; i < entry.exec.size(); ++i) {
        const QString &token = entry.exec[i];
        if (token == QLatin1String("%f") || token == QLatin1String("%F") || token == QLatin1String("%u")
            || token == QLatin1String("%U")) {
            args << filePath;
            placed = true;
            continue;
        }
        QString out;
        bool dropToken = false;
        for (qsizetype k = 0; k < token.size(); ++k) {
            // A % that ends the argument has no code after it and is copied like ordinary text.
            if (token[k] != QLatin1Char('%') || k + 1 >= token.size()) {
                out += token[k];
                continue;
            }
            // The code character is consumed with its %. %% yields one %, and a code without a
            // replacement below adds nothing to the argument.
            const QChar code = token[++k];
            if (code == QLatin1Char('%')) {
                out += QLatin1Char('%');
            } else if (code == QLatin1Char('f') || code == QLatin1Char('F') || code == QLatin1Char('u') || code == QLatin1Char('U')) {
                out += filePath;
                placed = true;
            } else if (code == QLatin1Char('i') || code == QLatin1Char('c') || code == QLatin1Char('k')) {
                dropToken = out.isEmpty() && k + 1 == token.size();
            }
        }
        if (!dropToken && !out.isEmpty())
            args << out;
    }
    // An Exec without a file code, such as "mpv --fs", still gets the path, as its last argument.
    if (!placed)
        args << filePath;
    QString program = entry.exec.first();
    // A bare program name is looked up in PATH, and failing that there is no command. An absolute
    // path is taken as it is, so a missing program shows only when the launcher fails.
    if (!QFileInfo(program).isAbsolute()) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            return std::nullopt;
        program = found;
    }
    return std::make_pair(program, args);
}

LinuxOpenWithChannel::LinuxOpenWithChannel(QStringList applicationDirs, Launcher launcher)
    : m_dirs(applicationDirs.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)
                                       : std::move(applicationDirs))
    , m_launcher(launcher ? std::move(launcher) : Launcher([](const QString &program, const QStringList &args) {
        // Detached, so the player keeps running after this application quits; the result tells
        // only whether it started.
        return QProcess::startDetached(program, args);
    }))
{
}

// Results come folder by folder, sorted by file name within each; a folder that does not exist
// adds nothing.
std::vector<DesktopEntry> LinuxOpenWithChannel::streamPlayers() const
{
    std::vector<DesktopEntry> out;
    QSet<QString> seen;
    for (const QString &dir : m_dirs) {
        QDir folder(dir);
        const QStringList files = folder.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString &name : files) {
            if (seen.contains(name))
                continue;
            seen.insert(name); // the first folder holding an id decides, hidden or not
            auto entry = parseDesktopEntry(folder.absoluteFilePath(name));
            if (!entry || !canPlayStreamPlaylist(*entry) || entry->id.startsWith(QLatin1String("tavoro"), Qt::CaseInsensitive))
                continue;
            out.push_back(std::move(*entry));
        }
    }
    return out;
}

// The body awaits nothing, so the folder scan runs in one go on the thread that runs the task.
// Failures are thrown as PlatformChannelError and reach the caller when it awaits the result.
QCoro::Task<QVariant> LinuxOpenWithChannel::invoke(QString method, QVariantMap arguments)
{
    const QString path = arguments.value(QStringLiteral("path")).toString();
    if (method == openwith::kListStreamPlayers) {
        if (path.isEmpty())
            throw PlatformChannelError(QStringLiteral("bad_args"), QStringLiteral("Missing path"));
        // The path must be present but does not narrow the list: the same players are offered for
        // each file.
        QVariantList list;
        for (const DesktopEntry &entry : streamPlayers()) {
            QVariantMap player{{QStringLiteral("packageName"), entry.id},
                               {QStringLiteral("activityName"), entry.path},
                               {QStringLiteral("label"), entry.name}};
            // drawn at twice the picker's 36 points, for sharp icons on dense screens
            if (const auto icon = desktopEntryIconPng(entry.icon, 72))
                player.insert(QStringLiteral("icon"), *icon);
            list << player;
        }
        co_return list;
    }
    if (method == openwith::kOpenWithApplication) {
        const QString appPath = arguments.value(QStringLiteral("appPath")).toString();
        if (path.isEmpty() || appPath.isEmpty())
            throw PlatformChannelError(QStringLiteral("bad_args"), QStringLiteral("Missing path or appPath"));
        // Only an entry this channel listed may be started.
        const QString wanted = QFileInfo(appPath).absoluteFilePath();
        // The folders are scanned anew, so an application removed since the picker was filled ends
        // as "Unknown application".
        for (const DesktopEntry &entry : streamPlayers()) {
            if (entry.path != wanted)
                continue;
            const auto command = desktopLaunchCommand(entry, path);
            // A program that cannot be found and a launcher that reports failure give the same
            // error, with the entry's display name.
            if (!command || !m_launcher(command->first, command->second))
                throw PlatformChannelError(QStringLiteral("open_failed"), QStringLiteral("Could not start ") + entry.name);
            co_return QVariant();
        }
        throw PlatformChannelError(QStringLiteral("open_failed"), QStringLiteral("Unknown application"));
    }
    throw PlatformChannelError(QStringLiteral("not_implemented"), QString());
}

std::shared_ptr<OpenWithChannel> platformOpenWithChannel()
{
    return std::make_shared<LinuxOpenWithChannel>();
}

} // namespace tavoro
