// The records of the backend's replies besides the session and the sync lists: account
// profiles and their playlists, a sync pull, pairing, remote targets, AI suggestions, the
// published release and its notes. Readers fall back to defaults on missing or mistyped fields.
#pragma once

#include "core/models/backend_sync_records.h"
#include "core/models/credential.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tavoro {

namespace backendjson {
// Trimmed non-blank text, else none.
std::optional<QString> readOptionalString(const QJsonValue &v);
// Integers unchanged, other numbers truncated, texts parsed; `fallback` otherwise.
qint64 readInt(const QJsonValue &v, qint64 fallback = 0);
// The value's text form; empty for missing or null.
QString readText(const QJsonValue &v);

template<typename T>
QList<T> readList(const QJsonValue &v, const std::function<T(const QJsonObject &)> &reader)
{
    QList<T> out;
    if (!v.isArray())
        return out;
    for (const QJsonValue &e : v.toArray()) {
        if (e.isObject())
            out.append(reader(e.toObject()));
    }
    return out;
}
} // namespace backendjson

struct BackendProfile {
    QString id;
    QString name{QStringLiteral("Profile")};
    std::optional<QString> avatar;
    bool hasCredentials{false};
    std::optional<qint64> accentColor;

    static BackendProfile fromJson(const QJsonObject &json);
};

struct BackendCredentials {
    QString kind{QStringLiteral("xtream")};
    QString xtreamUrl;
    QString xtreamUsername;
    QString xtreamPassword;
    QString m3uUrl;

    static BackendCredentials fromJson(const QJsonObject &json);
    // The local provider credential. Only http and https addresses are accepted; anything else
    // throws CredentialFormatError ("Invalid Xtream URL: " + the text as received).
    Credential toCredential() const;
};

struct BackendSyncState {
    QList<BackendFavorite> favorites;
    QList<BackendHistoryEntry> history;
    QList<BackendPreference> preferences;
    std::optional<QDateTime> syncedAt;
    // Whether the reply carried each list at all (an empty list counts as carried).
    bool hasFavorites{false};
    bool hasHistory{false};
    bool hasPreferences{false};

    static BackendSyncState fromJson(const QJsonObject &json);
};

struct DevicePairingStart {
    QString deviceCode;
    QString userCode;
    QString verificationUri;
    QString verificationUriComplete;
    int expiresIn{300};
    int interval{2};

    static DevicePairingStart fromJson(const QJsonObject &json);
    bool isValid() const { return !deviceCode.isEmpty() && (!verificationUri.isEmpty() || !verificationUriComplete.isEmpty()); }
    QString qrData() const { return verificationUriComplete.isEmpty() ? verificationUri : verificationUriComplete; }
};

enum class PlaylistPairingStatus { pending, approved, expired };

struct RemoteTarget {
    QString deviceId;
    QString name;

    static RemoteTarget fromJson(const QJsonObject &json);
    friend bool operator==(const RemoteTarget &, const RemoteTarget &) = default;
};

enum class AiSuggestionKind { movie, series, channel };
std::optional<AiSuggestionKind> aiSuggestionKindFromWire(const std::optional<QString> &wire);

struct AiSuggestion {
    AiSuggestionKind kind{AiSuggestionKind::movie};
    QString title;
    QString originalTitle;
    int year{0};

    // None when the kind or the year is unreadable or both titles are empty.
    static std::optional<AiSuggestion> fromJson(const QJsonObject &json);
    friend bool operator==(const AiSuggestion &, const AiSuggestion &) = default;
};

// The suggestions of an "/ai/suggestions" answer in its order: elements that are not objects or
// do not read are dropped one by one; no "suggestions" list gives none.
QList<AiSuggestion> readAiSuggestions(const QJsonObject &reply);

// The archive of a release for this platform: where it is served and its SHA-256 (hex).
struct AppReleaseDownload {
    QString url;
    QString sha256;
};

struct AppRelease {
    QString version;
    std::optional<QString> minimumSupported;
    std::optional<AppReleaseDownload> linuxDownload;

    // Versions are read as text only: a JSON number (2.10 would read as "2.1") or any other
    // non-text value throws BackendApiException. A download without a URL or a 64-digit
    // SHA-256 is left out.
    static AppRelease fromJson(const QJsonObject &json);
};

// A version field as text: trimmed text, empty when absent or null; nullopt for any other type.
std::optional<QString> releaseVersionText(const QJsonValue &value);

struct ReleaseNote {
    QString version;
    QString notes;

    // The reply's "releases"; entries without a version or notes, or whose version is not
    // text, are skipped.
    static QList<ReleaseNote> listFromJson(const QJsonObject &json);
};

} // namespace tavoro
