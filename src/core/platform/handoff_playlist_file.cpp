/*
 * Keeps the short-lived playlist files that carry a stream URL to another player. write() checks
 * the URL, makes sure of a folder only this user can enter, and creates the file there under a
 * name holding the time of writing. removeLeftovers() reads that time back from the name to tell
 * old files from those still in use, so the naming and the clean-up must change together.
 */
#include "handoff_playlist_file.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavoro {

namespace {

// write() may take only part of the data: if 60 of 100 bytes went out, the next round sends the
// remaining 40. A call interrupted by a signal is repeated; other errors give up.
bool handoffWriteAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

HandoffPlaylistFile::HandoffPlaylistFile(QString folder)
    : m_folder(std::move(folder))
{
}

QString HandoffPlaylistFile::defaultFolder()
{
    // The user id keeps accounts that share a temp folder apart, as ensurePrivateFolder() refuses
    // a folder owned by someone else.
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/tavoro-handoff-")
           + QString::number(::getuid());
}

bool HandoffPlaylistFile::isAcceptableStreamUrl(const QString &url)
{
    if (url.isEmpty())
        return false;
    for (QChar c : url) {
        // Control characters would add lines to the playlist; blanks have no place in a URL.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control || c.isSpace())
            return false;
    }
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

QString HandoffPlaylistFile::fileNameFor(const QString &url, qint64 nowMs)
{
    // The fixed seed keeps the hash independent of Qt's per-process random seed. The time must
    // stay last, after the final underscore, where removeLeftovers() looks for it.
    const quint64 hash = quint64(qHash(url, 0));
    return QStringLiteral("corvane_stream_%1_%2.m3u").arg(hash).arg(nowMs);
}

QByteArray HandoffPlaylistFile::contentFor(const QString &url)
{
    return QByteArrayLiteral("#EXTM3U\r\n#EXTINF:-1,TavoroTV\r\n") + url.toUtf8() + QByteArrayLiteral("\r\n");
}

bool HandoffPlaylistFile::ensurePrivateFolder() const
{
    const QByteArray path = QFile::encodeName(m_folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat: a symlink planted in the shared temp folder is refused.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // A folder that already existed may have wider rights, say 0755, and is narrowed to 0700
    // before use.
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

std::optional<QString> HandoffPlaylistFile::write(const QString &url, qint64 nowMs) const
{
    if (!isAcceptableStreamUrl(url) || !ensurePrivateFolder())
        return std::nullopt;
    const QString filePath = QDir(m_folder).absoluteFilePath(fileNameFor(url, nowMs));
    const QByteArray native = QFile::encodeName(filePath);
    // Same name within one millisecond: the newer hand-off replaces the file.
    ::unlink(native.constData());
    // O_EXCL makes the open fail if the name has reappeared since the unlink, and 0600 keeps other
    // users from reading the URL.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::nullopt;
    const bool ok = handoffWriteAll(fd, contentFor(url)) && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written playlist is taken away again, so a returned path stands for complete
    // content.
    if (!ok) {
        ::unlink(native.constData());
        return std::nullopt;
    }
    return filePath;
}

int HandoffPlaylistFile::removeLeftovers(qint64 nowMs) const
{
    constexpr qint64 kInUseMs = 60'000;
    QDir dir(m_folder);
    if (!dir.exists())
        return 0;
    int removed = 0;
    const QStringList files = dir.entryList({QStringLiteral("corvane_stream_*.m3u")}, QDir::Files | QDir::Hidden);
    for (const QString &name : files) {
        const QStringView stem = QStringView(name).chopped(4); // ".m3u"
        bool numeric = false;
        // In corvane_stream_42_1000.m3u the text after the last underscore gives 1000.
        const qint64 writtenMs = stem.mid(stem.lastIndexOf(u'_') + 1).toLongLong(&numeric);
        // Kept only while under a minute old: 59,999 ms stays, 60,000 ms goes. A name without a
        // readable time, or with one in the future, is removed too.
        if (numeric && writtenMs <= nowMs && nowMs - writtenMs < kInUseMs)
            continue;
        removed += QFile::remove(dir.absoluteFilePath(name)) ? 1 : 0;
    }
    return removed;
}

void HandoffPlaylistFile::remove(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace tavoro
