// Viewer profiles: the record, its stored JSON list, new ids, recent-use order and avatars.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

namespace profileids {
// Pseudo profile that keeps a signed-out account's catalogue; never a viewer profile.
inline const QString kPlaylistArchive = QStringLiteral("__playlist_archive__");
// Ids become file names and key prefixes: only the form newId() makes is accepted.
bool isViewerProfileId(const QString &id);
// A viewer profile id or the playlist archive pseudo id.
bool isAcceptedProfileId(const QString &id);
} // namespace profileids

struct ViewerProfile {
    static constexpr qint64 kDefaultAccentColor = 0xFFE57373;
    static constexpr qint64 kFirstProfileAccentColor = 0xFF7E57C2;

    QString id;
    QString name;
    qint64 accentColor{kDefaultAccentColor};
    QString emoji;
    std::optional<QString> remoteId;
    bool remoteHasCredentials{false};

    static ViewerProfile fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // Never fails; drops entries without a usable id (and reports how many).
    static QList<ViewerProfile> listFromJsonString(const std::optional<QString> &text);
    static QString listToJsonString(const QList<ViewerProfile> &profiles);

    struct Changes {
        std::optional<QString> name;
        std::optional<QString> emoji;
        // Outer optional: whether given; inner: the value (nullopt clears).
        std::optional<std::optional<QString>> remoteId;
        std::optional<bool> remoteHasCredentials;
    };
    ViewerProfile copyWith(const Changes &changes) const;

    // RFC 4122 version-4 UUID text from a secure random source.
    static QString newId();
    static QList<ViewerProfile> orderByRecentUsage(const QList<ViewerProfile> &profiles, const QStringList &usageIds);
};

QString profileAvatarAssetPath(const QString &avatarId);
bool isGeneratedProfileAvatar(const std::optional<QString> &avatarId);

} // namespace tavoro
