// One open key-value box: its data file of appended frames, held wholly in memory, with tail
// repair at open, single-write appends and compaction. Used from one thread after open.
#pragma once

#include "box_key.h"
#include "box_value.h"

#include <QString>

#include <functional>
#include <unordered_map>
#include <memory>
#include <optional>
#include <vector>

namespace tavoro {

class BoxFile {
public:
    // Compaction runs after a write when obsolete entries are above both limits.
    static constexpr int kCompactionMinObsolete = 60;
    static constexpr double kCompactionRatio = 0.15;

    // Selects or restores the data file, takes the lock, loads every frame and cuts a damaged
    // tail. Throws BoxLockedError when another process has the box open, BoxError or
    // BoxDecodeError for a sound frame that cannot be decoded (bytes left after its value
    // included; a value nested too deeply is skipped instead), BoxIoError for file failures.
    static std::unique_ptr<BoxFile> open(const QString &folder, const QString &name);
    ~BoxFile();
    BoxFile(const BoxFile &) = delete;
    BoxFile &operator=(const BoxFile &) = delete;

    static QString dataFilePath(const QString &folder, const QString &name);
    static QString compactionFilePath(const QString &folder, const QString &name);
    static QString lockFilePath(const QString &folder, const QString &name);
    // Closes nothing: takes the lock, then deletes the data, compaction and lock files where they
    // exist. Throws BoxLockedError when another process has the box open.
    static void deleteFiles(const QString &folder, const QString &name);

    const QString &name() const { return m_name; }
    bool isOpen() const { return m_dataFd >= 0; }
    // Bytes of a damaged tail cut off when the box was opened.
    qint64 droppedTailBytes() const { return m_droppedTailBytes; }
    // Sound frames passed over when the box was opened because their value is nested deeper
    // than the format allows; their keys are absent.
    int skippedEntries() const { return m_skippedEntries; }
    qint64 fileSize() const { return m_end; }
    int obsoleteEntries() const { return m_obsolete; }

    std::optional<BoxValue> get(const BoxKey &key) const;
    bool contains(const BoxKey &key) const;
    qsizetype length() const;
    // Whole-number keys ascending, then text keys in code-unit order.
    std::vector<BoxKey> keys() const;
    void forEach(const std::function<void(const BoxKey &, const BoxValue &)> &fn) const;

    void put(const BoxKey &key, const BoxValue &value);
    void putAll(const std::vector<std::pair<BoxKey, BoxValue>> &entries);
    // Stores under the highest whole-number key seen so far plus one; returns that key. Throws
    // BoxError once the key 4294967295 has been seen.
    quint32 add(const BoxValue &value);
    // Appends a deletion frame only for keys that are present.
    void remove(const BoxKey &key);
    void removeAll(const std::vector<BoxKey> &keys);
    void clear();
    // Rewrites the data file with only the live frames.
    void compact();
    void close();

private:
    struct Entry {
        BoxValue value;
        qint64 offset;
        quint32 length;
    };
    struct Op {
        BoxKey key;
        const BoxValue *value; // null for a deletion
    };

    BoxFile(QString folder, QString name);
    void ensureOpen() const;
    void load();
    void write(const Op *ops, std::size_t count);
    void maybeCompact();
    void bindRecord(const BoxValue &value, const BoxKey &key);
    void unbindRecord(const BoxValue &value, const BoxKey &key);
    void releaseFiles();
    const std::vector<BoxKey> &sortedKeys() const;

    QString m_folder;
    QString m_name;
    int m_dataFd{-1};
    int m_lockFd{-1};
    qint64 m_end{0};
    qint64 m_droppedTailBytes{0};
    int m_skippedEntries{0};
    int m_obsolete{0};
    qint64 m_maxNumberKey{-1};
    bool m_compacting{false};
    std::unordered_map<BoxKey, Entry, BoxKeyHash> m_entries;
    // Key order is built on demand and kept until a key is added or removed.
    mutable std::vector<BoxKey> m_sortedKeys;
    mutable bool m_sortedKeysValid{false};
};

} // namespace tavoro
