// Named folders for favourite live channels, per profile: each favourite stream is in at most
// one folder; the value, its stored JSON text, the naming rules and the cell.
#pragma once

#include "core/prefs/preference_cell.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tavoro {

struct LiveFavoriteFolder {
    QString id;
    QString name;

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

    bool isEmpty() const { return folders.isEmpty(); }
    std::optional<LiveFavoriteFolder> folderById(const std::optional<QString> &id) const;
    bool hasFolder(const QString &id) const { return folderById(id).has_value(); }
    std::optional<QString> folderIdOfStream(qint64 streamId) const;
    LiveFavoriteFolders pruned() const;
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
    void assign(qint64 streamId, const std::optional<QString> &folderId);
    void forget(qint64 streamId) { assign(streamId, std::nullopt); }

private:
    void write(LiveFavoriteFolders next);
};
inline const auto liveFavoriteFoldersProvider = fw::NotifierProvider<LiveFavoriteFoldersNotifier>({.name = "liveFavoriteFoldersProvider"});

} // namespace tavoro
