// The fallback home of secrets when no keyring answers: one JSON file readable only by the user
// (0600) inside a folder only the user can enter (0700). Every change rewrites the file through a
// ".tmp" sibling created exclusively and renamed into place. A key may also be marked removed,
// so that a copy a keyring still holds is not brought back.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace tavoro::fw {

class SecretStoreFile {
public:
    enum class LoadResult {
        Loaded,
        Missing,
        // Not a secrets file; reported and treated as empty, replaced at the next write.
        Corrupt,
        // Could not be read (permissions, I/O); writes are refused so it is not overwritten.
        Unreadable,
    };
    struct Entry {
        QString value;
        bool removed{false};
    };

    // folder holds the file; it is created on the first write.
    explicit SecretStoreFile(QString folder);
    // "secrets" in the application data folder.
    static QString defaultFolder();
    static QString folderIn(const QString &appDataFolder);

    const QString &folder() const { return m_folder; }
    QString filePath() const;

    // Reads the file into memory, replacing what was there.
    LoadResult load();
    // Loads once; false while the file is unreadable.
    bool ensureLoaded();
    std::optional<LoadResult> lastLoad() const { return m_lastLoad; }

    std::optional<Entry> entry(const QString &key) const;
    bool contains(const QString &key) const { return m_entries.contains(key); }

    // Each change is written at once; false (and memory unchanged) when the file could not be written.
    bool put(const QString &key, const QString &value);
    bool putRemoved(const QString &key);
    bool erase(const QString &key);

private:
    bool save(const QHash<QString, Entry> &entries);
    bool commit(QHash<QString, Entry> entries);

    QString m_folder;
    QHash<QString, Entry> m_entries;
    std::optional<LoadResult> m_lastLoad;
};

} // namespace tavoro::fw
