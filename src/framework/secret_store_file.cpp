/*
 * Keeps secrets and marks for removed keys in one JSON file inside a folder that only its owner
 * can enter. load() fills the entries in memory, and entry() reads from there without touching the
 * disk. Each change makes sure a load has happened, edits a copy of the entries, writes the whole
 * set to a draft and renames it over the old file. Memory takes the new set only after that
 * succeeded.
 */
#include "secret_store_file.h"
#include "utf8_data.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavoro::fw {

namespace {

constexpr auto kSecretFileName = "secrets.json";
constexpr auto kSecretFolderName = "secrets";
// Far above any real set of secrets; a bigger file is not ours.
constexpr qint64 kSecretFileMaxBytes = 4 * 1024 * 1024;

QString secretFileErrno()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Creates the folder 0700, or tightens an existing one we own.
bool ensureSecretFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists()) {
        // Missing parents get ordinary permissions; only the last folder is made private, and from
        // the moment it exists. EEXIST is let through because something else may have created it
        // meanwhile, and the checks below judge whatever is there.
        QDir().mkpath(info.absolutePath());
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
            qWarning().noquote() << "[SECRETS] cannot create" << folder << secretFileErrno();
            return false;
        }
    }
    // lstat() looks at the name itself, so a symbolic link is refused even when it points to a
    // folder.
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        qWarning().noquote() << "[SECRETS] not a folder:" << folder;
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        qWarning().noquote() << "[SECRETS] folder belongs to another user:" << folder;
        return false;
    }
    // A folder with mode 0755 is tightened to 0700; one that already has 0700 is left alone.
    if ((st.st_mode & 0777) != 0700 && ::chmod(QFile::encodeName(folder).constData(), 0700) != 0) {
        qWarning().noquote() << "[SECRETS] cannot restrict" << folder << secretFileErrno();
        return false;
    }
    return true;
}

// write() may take fewer bytes than offered, so the loop goes on from the count done so far. An
// interrupted call is repeated; any other error ends in false.
bool writeAllSecretBytes(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const auto n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

// Syncing the folder makes the rename itself last through a power loss. It is best effort: the
// result is not reported.
void syncSecretFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SecretStoreFile::SecretStoreFile(QString folder)
    : m_folder(std::move(folder))
{
}

QString SecretStoreFile::defaultFolder()
{
    return folderIn(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString SecretStoreFile::folderIn(const QString &appDataFolder)
{
    return appDataFolder + QLatin1Char('/') + QLatin1String(kSecretFolderName);
}

QString SecretStoreFile::filePath() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(kSecretFileName);
}

// Entries are cleared first, so any result other than Loaded leaves the set empty. The result is
// also remembered for ensureLoaded(), which treats Unreadable differently from Missing and
// Corrupt.
SecretStoreFile::LoadResult SecretStoreFile::load()
{
    m_entries.clear();
    const QByteArray path = QFile::encodeName(filePath());
    // With O_NOFOLLOW a symbolic link in the file's place fails to open and ends as Unreadable.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // No file yet is the normal first run, hence no warning.
        if (errno == ENOENT)
            return *(m_lastLoad = LoadResult::Missing);
        qWarning().noquote() << "[SECRETS] cannot read" << filePath() << secretFileErrno();
        return *(m_lastLoad = LoadResult::Unreadable);
    }
    struct stat st {};
    // Checks the opened file, not its path, so the answer holds for the bytes read below. The size
    // limit also bounds the buffer allocated from st_size.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kSecretFileMaxBytes) {
        ::close(fd);
        qWarning().noquote() << "[SECRETS] not a secrets file, ignoring it:" << filePath();
        return *(m_lastLoad = LoadResult::Corrupt);
    }
    // Mode 0644 leaves 044 under this mask and is tightened to 0600; 0600 leaves 0 and passes.
    if ((st.st_mode & 077) != 0) {
        qWarning().noquote() << "[SECRETS] secrets file was readable by others; restricting it";
        ::fchmod(fd, 0600);
    }
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    // read() may return less than asked. Reaching the end early, as when the file shrank after
    // fstat(), leaves got short and counts as a failed read.
    while (got < bytes.size()) {
        const auto n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    const bool readFailed = got != bytes.size();
    ::close(fd);
    if (readFailed) {
        qWarning().noquote() << "[SECRETS] cannot read" << filePath();
        return *(m_lastLoad = LoadResult::Unreadable);
    }

    QJsonParseError error{};
    const QJsonDocument doc = parseJsonData(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning().noquote() << "[SECRETS] secrets file is damaged, starting empty:" << filePath();
        return *(m_lastLoad = LoadResult::Corrupt);
    }
    const QJsonObject root = doc.object();
    int skipped = 0;
    // A missing or wrongly typed "secrets" value yields an empty object, so the file still loads,
    // just without values.
    const QJsonObject secrets = root.value(QLatin1String("secrets")).toObject();
    for (auto it = secrets.begin(); it != secrets.end(); ++it) {
        if (it.value().isString())
            m_entries.insert(it.key(), Entry{it.value().toString(), false});
        else
            ++skipped;
    }
    // A stored value wins over a removal mark for the same key. With a value for "a" and removed
    // holding "a", "b" and 5, "a" keeps its value, "b" becomes a mark, and 5 is counted as
    // skipped.
    for (const QJsonValue &key : root.value(QLatin1String("removed")).toArray()) {
        if (key.isString() && !m_entries.contains(key.toString()))
            m_entries.insert(key.toString(), Entry{QString(), true});
        else if (!key.isString())
            ++skipped;
    }
    if (skipped > 0)
        qWarning().noquote() << "[SECRETS] skipped" << skipped << "malformed entries";
    return *(m_lastLoad = LoadResult::Loaded);
}

// Loads on first use and again after an unreadable file, since that state may pass. While it lasts
// the result is false and changes are refused; otherwise a set built from nothing would replace a
// file whose content is unknown. Missing and Corrupt count as loaded and empty.
bool SecretStoreFile::ensureLoaded()
{
    if (!m_lastLoad || *m_lastLoad == LoadResult::Unreadable)
        load();
    return *m_lastLoad != LoadResult::Unreadable;
}

// A removed key returns an entry with its removed flag set; nullopt means that the key is not
// known here at all.
std::optional<SecretStoreFile::Entry> SecretStoreFile::entry(const QString &key) const
{
    auto it = m_entries.constFind(key);
    return it == m_entries.cend() ? std::nullopt : std::optional<Entry>(*it);
}

bool SecretStoreFile::put(const QString &key, const QString &value)
{
    if (!ensureLoaded())
        return false;
    auto entries = m_entries;
    entries.insert(key, Entry{value, false});
    return commit(std::move(entries));
}

// Unlike erase(), this leaves a mark in the file, so a later load still knows that the key was
// removed.
bool SecretStoreFile::putRemoved(const QString &key)
{
    if (!ensureLoaded())
        return false;
    auto entries = m_entries;
    entries.insert(key, Entry{QString(), true});
    return commit(std::move(entries));
}

bool SecretStoreFile::erase(const QString &key)
{
    if (!ensureLoaded())
        return false;
    // Nothing to erase is a success and writes nothing.
    if (!m_entries.contains(key))
        return true;
    auto entries = m_entries;
    entries.remove(key);
    return commit(std::move(entries));
}

// Saving comes before the assignment, so when save() fails the entries in memory stay as they
// were.
bool SecretStoreFile::commit(QHash<QString, Entry> entries)
{
    if (!save(entries))
        return false;
    m_entries = std::move(entries);
    return true;
}

bool SecretStoreFile::save(const QHash<QString, Entry> &entries)
{
    if (!ensureSecretFolder(m_folder))
        return false;
    QJsonObject secrets;
    QJsonArray removed;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->removed)
            removed.append(it.key());
        else
            secrets.insert(it.key(), it->value);
    }
    QJsonObject root;
    root.insert(QLatin1String("version"), 1);
    root.insert(QLatin1String("secrets"), secrets);
    root.insert(QLatin1String("removed"), removed);
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);

    const QByteArray target = QFile::encodeName(filePath());
    // The draft lies in the same folder as the target, because rename() replaces a file in one
    // step only within one file system.
    const QByteArray draft = target + ".tmp";
    // A draft left by a crash is ours to replace; O_EXCL then guarantees a fresh 0600 file.
    ::unlink(draft.constData());
    const int fd = ::open(draft.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        qWarning().noquote() << "[SECRETS] cannot write" << filePath() << secretFileErrno();
        return false;
    }
    // The umask can take bits away from the mode given to open(), so the mode is set again
    // exactly. Contents are synced before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAllSecretBytes(fd, bytes) && ::fsync(fd) == 0;
    // close() stands on the left so that it runs even when an earlier step failed; with the
    // operands swapped, a failure would leak the descriptor.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(draft.constData(), target.constData()) != 0)
        ok = false;
    // Up to here the old file is untouched, so a failure only costs the draft.
    if (!ok) {
        qWarning().noquote() << "[SECRETS] cannot write" << filePath() << secretFileErrno();
        ::unlink(draft.constData());
        return false;
    }
    syncSecretFolder(m_folder);
    return true;
}

} // namespace tavoro::fw
