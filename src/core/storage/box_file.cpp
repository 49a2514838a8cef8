/*
 * Keeps a box as an append-only file of frames plus an in-memory map from each key to its latest
 * value, offset and length. Opening takes the lock, settles leftovers of a compaction and replays
 * the frames; reads are then served from the map alone. Changes all pass through write, which
 * updates the map, appends the frames in one go and rolls the map back on failure. Replaced and
 * deleted frames are counted in m_obsolete until compact rewrites the file. Records are bound to
 * one box and key while stored.
 */
#include "box_file.h"
#include "box_codec.h"
#include "box_errors.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <span>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavoro {

namespace {

QByteArray boxFileNative(const QString &path)
{
    return QFile::encodeName(path);
}

BoxIoError boxFileIoError(const QString &what, const QString &path)
{
    // Saved before the message is built, as string work may change errno. Callers likewise build
    // this error before any cleanup call.
    const int err = errno;
    return BoxIoError(QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err))), err);
}

bool boxFileExists(const QString &path)
{
    struct stat st;
    return ::stat(boxFileNative(path).constData(), &st) == 0;
}

void boxFileUnlinkIfExists(const QString &path)
{
    // A file that is already gone counts as deleted.
    if (::unlink(boxFileNative(path).constData()) != 0 && errno != ENOENT)
        throw boxFileIoError(QStringLiteral("Cannot delete"), path);
}

// Writes all bytes at offset; partial writes continue, so a normal append is one call.
bool boxFileWriteAll(int fd, const char *data, qsizetype size, qint64 offset)
{
    while (size > 0) {
        // pwrite takes an explicit offset and ignores the file position, so m_end alone decides
        // where an append lands.
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// Opens the box's lock file and takes its exclusive lock without waiting; returns the descriptor.
// Throws BoxLockedError when another process holds it.
int boxFileTakeLock(const QString &lockPath, const QString &name)
{
    const int fd = ::open(boxFileNative(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw boxFileIoError(QStringLiteral("Cannot open lock file"), lockPath);
    // The lock belongs to this open descriptor, so a second open of the box inside the same
    // process is refused as well. It lasts until the descriptor is closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, so it is saved here and put back below for boxFileIoError.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            throw BoxLockedError(QStringLiteral("Box \"%1\" is open in another process").arg(name.toLower()), err);
        errno = err;
        throw boxFileIoError(QStringLiteral("Cannot lock"), lockPath);
    }
    return fd;
}

bool boxFileReadAll(int fd, char *data, qsizetype size, qint64 offset, qsizetype *got)
{
    *got = 0;
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // End of file is not an error; the caller compares *got with the size it asked for.
        if (n == 0)
            break;
        data += n;
        size -= n;
        offset += n;
        *got += n;
    }
    return true;
}

} // namespace

// The name is lower-cased here and for the two paths below, so "Cache" and "cache" are the same
// box.
QString BoxFile::dataFilePath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name.toLower() + QStringLiteral(".box"));
}

QString BoxFile::compactionFilePath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name.toLower() + QStringLiteral(".boxc"));
}

QString BoxFile::lockFilePath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name.toLower() + QStringLiteral(".lock"));
}

void BoxFile::deleteFiles(const QString &folder, const QString &name)
{
    // Under the box's lock, so files another process has open are never deleted.
    const QString lockPath = lockFilePath(folder, name);
    const int lockFd = boxFileTakeLock(lockPath, name);
    try {
        boxFileUnlinkIfExists(dataFilePath(folder, name));
        boxFileUnlinkIfExists(compactionFilePath(folder, name));
        boxFileUnlinkIfExists(lockPath);
    } catch (...) {
        ::close(lockFd);
        throw;
    }
    ::close(lockFd);
}

BoxFile::BoxFile(QString folder, QString name) : m_folder(std::move(folder)), m_name(std::move(name)) {}

BoxFile::~BoxFile()
{
    close();
}

std::unique_ptr<BoxFile> BoxFile::open(const QString &folder, const QString &name)
{
    std::unique_ptr<BoxFile> box(new BoxFile(folder, name.toLower()));
    if (!QDir().mkpath(folder))
        throw BoxIoError(QStringLiteral("Cannot create the store folder %1").arg(folder), EACCES);

    // The lock comes first: files of a box that another process holds open are never touched.
    box->m_lockFd = boxFileTakeLock(lockFilePath(folder, name), name);

    try {
        const QString dataPath = dataFilePath(folder, name);
        const QString compactPath = compactionFilePath(folder, name);
        // If the data file exists it is the valid one, and a leftover compaction file is
        // discarded. A compaction file on its own is renamed to take the data file's place.
        if (boxFileExists(dataPath)) {
            boxFileUnlinkIfExists(compactPath);
        } else if (boxFileExists(compactPath)) {
            if (::rename(boxFileNative(compactPath).constData(), boxFileNative(dataPath).constData()) != 0)
                throw boxFileIoError(QStringLiteral("Cannot restore"), compactPath);
        }
        // A new box starts as an empty file, in which load finds no frames.
        box->m_dataFd = ::open(boxFileNative(dataPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (box->m_dataFd < 0)
            throw boxFileIoError(QStringLiteral("Cannot open"), dataPath);
        box->load();
    } catch (...) {
        // Closes both descriptors and marks them closed, so the destructor that runs next finds
        // nothing left to do.
        box->releaseFiles();
        throw;
    }
    return box;
}

// Replays the file from the start; a later frame for a key replaces the earlier one. The first
// frame with an impossible length or a wrong checksum ends the walk, and the file is cut there. An
// exception from decoding leaves the file uncut.
void BoxFile::load()
{
    struct stat st;
    if (::fstat(m_dataFd, &st) != 0)
        throw boxFileIoError(QStringLiteral("Cannot stat"), dataFilePath(m_folder, m_name));
    const qint64 size = st.st_size;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qsizetype got = 0;
    if (!boxFileReadAll(m_dataFd, bytes.data(), bytes.size(), 0, &got))
        throw boxFileIoError(QStringLiteral("Cannot read"), dataFilePath(m_folder, m_name));
    bytes.truncate(got);

    const char *data = bytes.constData();
    // A frame is rarely below 24 bytes; reserving avoids rehashing a large box while loading.
    m_entries.reserve(std::size_t(std::min<qint64>(got / 24, 4'000'000)));
    qint64 pos = 0;
    const qint64 total = bytes.size();
    while (total - pos >= 4) {
        const quint32 length = qFromLittleEndian<quint32>(data + pos);
        // The minimum of 8 keeps the unsigned subtractions below from wrapping. The upper test
        // catches a frame whose end was never written.
        if (length < boxformat::kMinFrameLength || qint64(length) > total - pos)
            break;
        const quint32 stored = qFromLittleEndian<quint32>(data + pos + length - 4);
        if (stored != boxCrc32(data + pos, length - 4))
            break;

        // Leaves out the length field and the checksum. A 13-byte frame has its checksum at byte 9
        // and hands 5 bytes to the reader, just enough for a number key.
        BoxReader reader(data + pos + 4, length - 8);
        BoxKey key = reader.readKey();
        // Deletion frames count too, so add moves past the numbers of removed entries while their
        // frames are still in the file.
        if (key.isNumber() && qint64(key.number()) > m_maxNumberKey)
            m_maxNumberKey = key.number();
        // Nothing after the key means a deletion. A stored null still has its type byte, so the
        // two cannot be confused.
        if (reader.remaining() == 0) {
            if (m_entries.erase(key) != 0)
                ++m_obsolete;
        } else {
            std::optional<BoxValue> read;
            try {
                read = reader.readValue();
            } catch (const BoxTooDeepError &) {
                // one entry that cannot be read costs that entry only; its older value is not
                // brought back, and compaction drops the frame
                if (m_entries.erase(key) != 0)
                    ++m_obsolete;
                // The unreadable frame is itself dead weight, in addition to the older frame it
                // may have displaced.
                ++m_obsolete;
                ++m_skippedEntries;
                // continue skips the advance at the end of the loop, so it is done here.
                pos += length;
                continue;
            }
            BoxValue value = std::move(*read);
            // bytes the value does not account for: the frame is not what its writer meant
            if (reader.remaining() != 0)
                throw BoxDecodeError(QStringLiteral("Frame at offset %1 has %2 bytes after its value")
                                         .arg(pos)
                                         .arg(reader.remaining()));
            if (value.kind() == BoxValue::Kind::Record) {
                value.recordValue()->m_boundBox = m_name;
                value.recordValue()->m_boundKey = key;
            }
            // value is copied, not moved, because the Entry argument is built even when the key
            // already exists, and the branch below still needs the value then.
            auto [it, inserted] = m_entries.try_emplace(std::move(key), Entry{value, pos, length});
            if (!inserted) {
                it->second = Entry{std::move(value), pos, length};
                ++m_obsolete;
            }
        }
        pos += length;
    }

    m_sortedKeysValid = false;
    if (pos < total) {
        // The next append must directly follow the last good frame. In a 100-byte file whose good
        // frames end at 87, 13 bytes are dropped and m_end becomes 87.
        if (::ftruncate(m_dataFd, off_t(pos)) != 0)
            throw boxFileIoError(QStringLiteral("Cannot truncate"), dataFilePath(m_folder, m_name));
        m_droppedTailBytes = total - pos;
    }
    m_end = pos;
}

void BoxFile::releaseFiles()
{
    if (m_dataFd >= 0) {
        ::close(m_dataFd);
        m_dataFd = -1;
    }
    if (m_lockFd >= 0) {
        // Delete the lock file while still holding the lock, so no one else is locking it.
        ::unlink(boxFileNative(lockFilePath(m_folder, m_name)).constData());
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

void BoxFile::close()
{
    // Makes a second close harmless. Both descriptors are tested because the lock can still be
    // held when the data file is not open.
    if (m_dataFd < 0 && m_lockFd < 0)
        return;
    // Unbinding lets records that callers still hold be stored in another box or under another
    // key.
    for (auto &[key, entry] : m_entries)
        unbindRecord(entry.value, key);
    m_entries.clear();
    m_sortedKeysValid = false;
    releaseFiles();
}

void BoxFile::ensureOpen() const
{
    if (m_dataFd < 0)
        throw BoxError(QStringLiteral("Box \"%1\" has already been closed").arg(m_name));
}

// Returns nothing for an absent key, which differs from a stored null value.
std::optional<BoxValue> BoxFile::get(const BoxKey &key) const
{
    ensureOpen();
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    return it->second.value;
}

bool BoxFile::contains(const BoxKey &key) const
{
    ensureOpen();
    return m_entries.count(key) != 0;
}

qsizetype BoxFile::length() const
{
    ensureOpen();
    return qsizetype(m_entries.size());
}

// Sorts only when the cached list is stale. Code that adds or removes a key must clear
// m_sortedKeysValid; replacing a value need not.
const std::vector<BoxKey> &BoxFile::sortedKeys() const
{
    if (!m_sortedKeysValid) {
        m_sortedKeys.clear();
        m_sortedKeys.reserve(m_entries.size());
        for (const auto &[key, entry] : m_entries)
            m_sortedKeys.push_back(key);
        std::sort(m_sortedKeys.begin(), m_sortedKeys.end());
        m_sortedKeysValid = true;
    }
    return m_sortedKeys;
}

std::vector<BoxKey> BoxFile::keys() const
{
    ensureOpen();
    return sortedKeys();
}

void BoxFile::forEach(const std::function<void(const BoxKey &, const BoxValue &)> &fn) const
{
    ensureOpen();
    // Works on a copy of the keys and looks each one up again, so fn may change the box: entries
    // removed meanwhile are skipped and new ones are not visited.
    const std::vector<BoxKey> keys = sortedKeys();
    for (const BoxKey &key : keys) {
        auto it = m_entries.find(key);
        if (it != m_entries.end())
            fn(key, it->second.value);
    }
}

void BoxFile::put(const BoxKey &key, const BoxValue &value)
{
    const Op op{key, &value};
    write(&op, 1);
}

void BoxFile::putAll(const std::vector<std::pair<BoxKey, BoxValue>> &entries)
{
    // The ops point at the values inside entries, which must stay alive until write returns.
    std::vector<Op> ops;
    ops.reserve(entries.size());
    for (const auto &[key, value] : entries)
        ops.push_back(Op{key, &value});
    write(ops.data(), ops.size());
}

quint32 BoxFile::add(const BoxValue &value)
{
    ensureOpen();
    // m_maxNumberKey is 64-bit, so the limit is tested before narrowing. A maximum of 41 gives key
    // 42; at 4294967295 the call throws instead of wrapping to 0. The maximum moves only once the
    // write succeeds.
    if (m_maxNumberKey >= qint64(std::numeric_limits<quint32>::max()))
        throw BoxError(QStringLiteral("Box \"%1\" has no whole-number key left to add under").arg(m_name));
    const quint32 key = quint32(m_maxNumberKey + 1);
    put(BoxKey(key), value);
    return key;
}

void BoxFile::remove(const BoxKey &key)
{
    // A null value pointer marks a deletion. Removing an absent key writes nothing.
    const Op op{key, nullptr};
    write(&op, 1);
}

void BoxFile::removeAll(const std::vector<BoxKey> &keys)
{
    std::vector<Op> ops;
    ops.reserve(keys.size());
    for (const auto &key : keys)
        ops.push_back(Op{key, nullptr});
    write(ops.data(), ops.size());
}

void BoxFile::bindRecord(const BoxValue &value, const BoxKey &key)
{
    if (value.kind() != BoxValue::Kind::Record)
        return;
    value.recordValue()->m_boundBox = m_name;
    value.recordValue()->m_boundKey = key;
}

void BoxFile::unbindRecord(const BoxValue &value, const BoxKey &key)
{
    if (value.kind() != BoxValue::Kind::Record)
        return;
    auto &record = *value.recordValue();
    // Clears the binding only if it still names this box and this key, so a binding made elsewhere
    // is left alone.
    if (record.m_boundBox == m_name && record.m_boundKey && *record.m_boundKey == key) {
        record.m_boundBox.clear();
        record.m_boundKey.reset();
    }
}

void BoxFile::write(const Op *opsData, std::size_t count)
{
    ensureOpen();
    const std::span<const Op> ops(opsData, count);
    // Runs over the whole batch before anything changes, so a refused record leaves map and file
    // untouched. A record already bound to this same box and key passes, which allows saving it
    // again.
    for (const Op &op : ops) {
        if (!op.value || op.value->kind() != BoxValue::Kind::Record)
            continue;
        const auto &record = *op.value->recordValue();
        if (record.isBound() && (record.boundBox() != m_name || !(*record.boundKey() == op.key)))
            throw BoxError(QStringLiteral("The same record instance cannot be stored in two boxes or under two keys "
                                          "(box \"%1\")").arg(m_name));
    }

    struct Undo {
        BoxKey key;
        std::optional<Entry> previous;
    };
    QVarLengthArray<Undo, 1> undo;
    undo.reserve(qsizetype(ops.size()));
    auto rollback = [&] {
        m_sortedKeysValid = false;
        // Goes backwards because a key may occur twice in a batch. If A was replaced by B and then
        // by C, the list holds A, B; undoing B's step last is what brings A back.
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
            if (it->previous)
                m_entries.insert_or_assign(it->key, *it->previous);
            else
                m_entries.erase(it->key);
        }
    };

    QByteArray buffer;
    int obsoleteAdded = 0;
    qint64 maxNumberKey = m_maxNumberKey;
    try {
        for (const Op &op : ops) {
            auto it = m_entries.find(op.key);
            const bool present = it != m_entries.end();
            // Deleting an absent key needs no frame. It also means that a deletion reaching the
            // erase below has a valid iterator.
            if (!op.value && !present)
                continue;
            const qint64 frameStart = buffer.size();
            encodeBoxFrame(buffer, op.key, op.value);
            const quint32 frameLength = quint32(buffer.size() - frameStart);
            // Noted before the map changes, so a throw during the change is covered. If encoding
            // throws, this op has changed nothing yet.
            undo.push_back(Undo{op.key, present ? std::optional<Entry>(it->second) : std::nullopt});
            if (present)
                ++obsoleteAdded;
            if (op.key.isNumber() && qint64(op.key.number()) > maxNumberKey)
                maxNumberKey = op.key.number();
            // The offset is where the frame will land: with m_end at 100 and frames of 13 and 20
            // bytes, the entries get 100 and 113, and m_end later becomes 133.
            if (op.value)
                m_entries.insert_or_assign(op.key, Entry{*op.value, m_end + frameStart, frameLength});
            else
                m_entries.erase(it);
            if (!present || !op.value)
                m_sortedKeysValid = false;
        }
    } catch (...) {
        rollback();
        throw;
    }
    if (buffer.isEmpty())
        return;

    if (!boxFileWriteAll(m_dataFd, buffer.constData(), buffer.size(), m_end)) {
        // Built before ftruncate, which may change errno. Cutting the file back to m_end removes a
        // partly written batch, and the rollback makes the map match it.
        const BoxIoError error = boxFileIoError(QStringLiteral("Cannot write"), dataFilePath(m_folder, m_name));
        [[maybe_unused]] int rc = ::ftruncate(m_dataFd, off_t(m_end));
        rollback();
        throw error;
    }
    // These counters move only after the write has succeeded, so the failure paths have nothing to
    // restore here.
    m_end += buffer.size();
    m_maxNumberKey = maxNumberKey;
    m_obsolete += obsoleteAdded;
    // Old bindings go first. When an entry is saved again with the same record, the reverse order
    // would clear the binding just made.
    for (const auto &u : undo) {
        if (u.previous)
            unbindRecord(u.previous->value, u.key);
    }
    for (const Op &op : ops) {
        if (op.value)
            bindRecord(*op.value, op.key);
    }
    maybeCompact();
}

void BoxFile::maybeCompact()
{
    // Both limits must be exceeded: a fixed minimum, and a share of the live entries. With no live
    // entries the second is zero and the minimum alone decides.
    if (m_obsolete > kCompactionMinObsolete && m_obsolete > kCompactionRatio * double(m_entries.size())) {
        try {
            compact();
        } catch (const std::exception &e) {
            // The write itself succeeded; the data file is left as it was.
            qWarning().noquote() << "[Storage] compaction of" << m_name << "failed:" << e.what();
        }
    }
}

// Copies the latest frame of each live key into a new file and swaps it in; replaced and deletion
// frames are left behind because the map does not refer to them.
void BoxFile::compact()
{
    ensureOpen();
    if (m_compacting)
        return;
    m_compacting = true;
    // Clears the flag on every way out, including exceptions.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_compacting};

    std::vector<std::pair<qint64, Entry *>> live;
    live.reserve(m_entries.size());
    for (auto &[key, entry] : m_entries)
        live.emplace_back(entry.offset, &entry);
    // File order brings neighbouring frames together and is also the order in which the new
    // offsets are assigned below.
    std::sort(live.begin(), live.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    QByteArray out;
    qint64 total = 0;
    for (const auto &[offset, entry] : live)
        total += entry->length;
    out.reserve(qsizetype(total));
    // Copy the raw frames, reading neighbouring frames in one go.
    std::size_t i = 0;
    while (i < live.size()) {
        const qint64 start = live[i].first;
        qint64 end = start + live[i].second->length;
        std::size_t j = i + 1;
        // Extends the range while the next frame starts exactly where this one ends. Frames at 0
        // (20 bytes), 20 (30 bytes) and 70 (10 bytes) take two reads, 0 to 50 and 70 to 80.
        while (j < live.size() && live[j].first == end) {
            end += live[j].second->length;
            ++j;
        }
        const qsizetype at = out.size();
        out.resize(at + qsizetype(end - start));
        qsizetype got = 0;
        if (!boxFileReadAll(m_dataFd, out.data() + at, qsizetype(end - start), start, &got))
            throw boxFileIoError(QStringLiteral("Cannot read"), dataFilePath(m_folder, m_name));
        if (got != end - start)
            throw BoxError(QStringLiteral("Unexpected end of file while compacting box \"%1\"").arg(m_name));
        i = j;
    }

    const QString compactPath = compactionFilePath(m_folder, m_name);
    const QString dataPath = dataFilePath(m_folder, m_name);
    const int fd = ::open(boxFileNative(compactPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw boxFileIoError(QStringLiteral("Cannot create"), compactPath);
    // The data is flushed before the rename, so the new file does not take over the name while its
    // contents are still only in memory.
    if (!boxFileWriteAll(fd, out.constData(), out.size(), 0) || ::fdatasync(fd) != 0) {
        const BoxIoError error = boxFileIoError(QStringLiteral("Cannot write"), compactPath);
        ::close(fd);
        ::unlink(boxFileNative(compactPath).constData());
        throw error;
    }
    ::close(fd);
    if (::rename(boxFileNative(compactPath).constData(), boxFileNative(dataPath).constData()) != 0) {
        const BoxIoError error = boxFileIoError(QStringLiteral("Cannot replace"), dataPath);
        ::unlink(boxFileNative(compactPath).constData());
        throw error;
    }
    ::close(m_dataFd);
    // The old descriptor still refers to the replaced file, so appends through it would not reach
    // the new one. If reopening fails, m_dataFd is -1 and ensureOpen refuses further use.
    m_dataFd = ::open(boxFileNative(dataPath).constData(), O_RDWR | O_CLOEXEC);
    if (m_dataFd < 0)
        throw boxFileIoError(QStringLiteral("Cannot reopen"), dataPath);

    qint64 offset = 0;
    // Offsets change only after the swap, so an earlier failure leaves them matching the old file.
    // Frames of 20, 30 and 10 bytes now sit at 0, 20 and 50, and m_end is 60.
    for (auto &[old, entry] : live) {
        entry->offset = offset;
        offset += entry->length;
    }
    m_end = offset;
    m_obsolete = 0;
}

void BoxFile::clear()
{
    ensureOpen();
    // The file is emptied first, so if that fails the entries and their bindings stay as they
    // were.
    if (::ftruncate(m_dataFd, 0) != 0)
        throw boxFileIoError(QStringLiteral("Cannot truncate"), dataFilePath(m_folder, m_name));
    for (auto &[key, entry] : m_entries)
        unbindRecord(entry.value, key);
    m_entries.clear();
    m_sortedKeysValid = false;
    // m_maxNumberKey is not reset, so add keeps counting upwards after a clear while the box stays
    // open.
    m_end = 0;
    m_obsolete = 0;
}

} // namespace tavoro
