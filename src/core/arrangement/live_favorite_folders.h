// Named folders for favourite live channels, per profile: each favourite stream is in at most
// one folder; the value, its stored JSON text, the naming rules, the merge of two devices'
// records by their own change times, and the cell.
#pragma once

#include "core/prefs/preference_cell.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace tavoro {

struct LiveFavoriteFolder {
    QString id;
    QString name;
    // When it was created or last renamed (ms since the epoch); 0 when written without times.
    qint64 changedAt{0};

    // Trimmed, inner white space runs made one space, at most 24 UTF-16 units.
    static QString normalizeName(const QString &text);
    static std::optional<LiveFavoriteFolder> fromJson(const QJsonValue &value);
    QJsonObject toJson() const;
    bool operator==(const LiveFavoriteFolder &) const = default;
};

class LiveFavoriteFolders {
public:
    QList<LiveFavoriteFolder> folders;
    // Stream id → folder id, in insertion order.
    QList<std::pair<qint64, QString>> assignments;
    // Stream id → when its folder was last set or cleared (ms); a cleared one keeps its time.
    QMap<qint64, qint64> assignedAt;
    // Deleted folder id → when it was deleted (ms), so a sync does not bring it back.
    QMap<QString, qint64> deletedAt;
    // When the folders were last put in order by hand (ms); 0 when never.
    qint64 orderedAt{0};

    bool isEmpty() const { return folders.isEmpty(); }
    std::optional<LiveFavoriteFolder> folderById(const std::optional<QString> &id) const;
    bool hasFolder(const QString &id) const { return folderById(id).has_value(); }
    std::optional<QString> folderIdOfStream(qint64 streamId) const;
    LiveFavoriteFolders pruned() const;
    // Both sides' folders and assignments, each entry taken from the side that changed it last
    // (a deletion wins a tie); the order of the side that reordered last (the other side's on a
    // tie), then folders only the other side has. A folder whose name clashes with an earlier
    // one is folded into it.
    LiveFavoriteFolders mergedWith(const LiveFavoriteFolders &other) const;
    // Without the deletion and clearing marks older than the given time.
    LiveFavoriteFolders withoutMarksBefore(qint64 ms) const;
    QString encode() const;
    static LiveFavoriteFolders decode(const QString &text);
    bool operator==(const LiveFavoriteFolders &o) const;
};

// "f" + microseconds since the epoch in base 36 + a random number below 0x100000 in base 36.
QString newLiveFavoriteFolderId();

QString getLiveFavoriteFoldersRaw(const LocalStorage &storage);
void setLiveFavoriteFoldersRaw(LocalStorage &storage, const QString &text);

class LiveFavoriteFoldersNotifier : public PreferenceNotifier<LiveFavoriteFolders> {
public:
    LiveFavoriteFolders build() override
    {
        watchActiveProfile();
        return LiveFavoriteFolders::decode(getLiveFavoriteFoldersRaw(storage()));
    }
    // The new folder's id; none for an empty or already used name.
    std::optional<QString> createFolder(const QString &name);
    bool renameFolder(const QString &folderId, const QString &name);
    void deleteFolder(const QString &folderId);
    // Moves a folder to a place in the list (clamped); false when it names no folder or stays put.
    bool moveFolder(const QString &folderId, int toIndex);
    void assign(qint64 streamId, const std::optional<QString> &folderId);
    void forget(qint64 streamId) { assign(streamId, std::nullopt); }

private:
    void write(LiveFavoriteFolders next);
};

namespace favoritefolders {
// how long a deletion or clearing is remembered for devices that have not synced since
inline constexpr qint64 kMarkLifetimeMs = 90LL * 24 * 3600 * 1000;
} // namespace favoritefolders

inline const auto liveFavoriteFoldersProvider = fw::NotifierProvider<LiveFavoriteFoldersNotifier>({.name = "liveFavoriteFoldersProvider"});

} // namespace tavoro
