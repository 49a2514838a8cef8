// The account of one IPTV provider: an Xtream-Codes panel or a plain M3U playlist URL.
// The one place where panel request URLs and stream URLs are put together.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tavoro {

enum class PlaylistKind { xtream, m3u };

// "PlaylistKind.xtream" / "PlaylistKind.m3u".
QString playlistKindText(PlaylistKind kind);

// What the user typed cannot be read as a provider address; the message is for the log.
class CredentialFormatError : public std::runtime_error {
public:
    explicit CredentialFormatError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct Credential {
    QString serverUrl;
    QString username;
    QString password;
    std::optional<int> port;
    std::optional<QString> type;
    std::optional<QString> m3uUrl;

    static Credential fromXtreamInput(const QString &serverAddress, const QString &username, const QString &password);
    // A panel's M3U link that carries the account in its query.
    static Credential fromM3uPlaylistUrl(const QString &playlistUrl);
    static Credential m3uList(const QString &playlistUrl);

    PlaylistKind kind() const;
    bool isM3u() const { return kind() == PlaylistKind::m3u; }

    QString baseUrl() const;
    QString playerApiUrl() const;
    QString m3uPlusPlaylistUrl(const QString &output = QStringLiteral("ts")) const;
    // Each path segment is percent-encoded, so a "/", "?", "#", "%" or "@" in the user name or
    // password cannot change the address (the panel decodes the path as any HTTP server does).
    QString streamUrl(const QString &kind, qint64 streamId, const QString &extension) const;
    // base/timeshift/user/password/minutes/start/streamId.extension, segments encoded as above.
    QString timeshiftUrl(int minutes, const QString &start, qint64 streamId, const QString &extension) const;
    QJsonObject toBackendCredentialsJson() const;
    // A copy bound to no box (a stored record may belong to one key only).
    Credential detachedCopy() const { return *this; }
};

QString playlistCredentialFingerprint(const Credential &credential);

} // namespace tavoro
