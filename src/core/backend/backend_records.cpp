/*
 * Turns the backend's JSON replies into plain value records. Each reader looks its keys up in the
 * object and hands the raw values to the small shared converters, so a missing or mistyped field
 * usually ends as a default or an unset optional. Two paths throw instead: building a provider
 * credential from a refused address, and reading a release whose version is not text. List readers
 * work element by element, so one bad entry costs only itself.
 */
#include "backend_records.h"

#include "backend_errors.h"

#include "core/models/json_read.h"
#include "core/models/whole_number.h"

#include <QDebug>
#include <QRegularExpression>

#include <cmath>

namespace tavoro {

namespace backendjson {

std::optional<QString> readOptionalString(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

qint64 readInt(const QJsonValue &v, qint64 fallback)
{
    // JSON numbers take the truncating reader, so 2.9 reads as 2, while texts and everything else
    // go to the other one. Both give none when they can't read the value, which is where the
    // fallback comes in.
    if (v.isDouble())
        return jsonTruncatedWholeNumber(v).value_or(fallback);
    return jsonWholeNumber(v).value_or(fallback);
}

QString readText(const QJsonValue &v)
{
    return jsonTextOr(v);
}

} // namespace backendjson

using namespace backendjson;

BackendProfile BackendProfile::fromJson(const QJsonObject &json)
{
    BackendProfile p;
    p.id = readText(json.value(QStringLiteral("id")));
    const QJsonValue name = json.value(QStringLiteral("name"));
    // readText would turn an absent or null name into empty text and wipe the default "Profile",
    // so it is only called when there is a value.
    if (!name.isUndefined() && !name.isNull())
        p.name = readText(name);
    p.avatar = readOptionalString(json.value(QStringLiteral("avatar")));
    // Only a JSON true counts; the text "true" or the number 1 leaves the flag false.
    p.hasCredentials = json.value(QStringLiteral("has_credentials")) == QJsonValue(true);
    p.accentColor = jsonTruncatedWholeNumber(json.value(QStringLiteral("accent_color")));
    return p;
}

BackendCredentials BackendCredentials::fromJson(const QJsonObject &json)
{
    BackendCredentials c;
    const QJsonValue kind = json.value(QStringLiteral("kind"));
    if (!kind.isUndefined() && !kind.isNull())
        c.kind = readText(kind);
    c.xtreamUrl = readText(json.value(QStringLiteral("xtream_url")));
    c.xtreamUsername = readText(json.value(QStringLiteral("xtream_username")));
    c.xtreamPassword = readText(json.value(QStringLiteral("xtream_password")));
    c.m3uUrl = readText(json.value(QStringLiteral("m3u_url")));
    return c;
}

// Synced addresses pass the same check as the provider form's: an address the form refuses is
// refused here too, never rebuilt into another one.
Credential BackendCredentials::toCredential() const
{
    // Any kind other than exactly "m3u" is read as Xtream, including ones unknown here.
    if (kind == QLatin1String("m3u")) {
        try {
            return Credential::m3uList(m3uUrl);
        } catch (const CredentialFormatError &) {
            // The replacement carries a fixed text, so whatever the caught error said about the
            // address does not travel further.
            throw CredentialFormatError(QStringLiteral("Invalid M3U URL"));
        }
    }
    // The address check comes first and may throw. The assignments below must follow it, because
    // they overwrite the user name and password this call stored.
    Credential c = Credential::fromXtreamInput(xtreamUrl, xtreamUsername, xtreamPassword);
    // the account keeps the user name and password exactly as they were synced
    c.username = xtreamUsername;
    c.password = xtreamPassword;
    return c;
}

BackendSyncState BackendSyncState::fromJson(const QJsonObject &json)
{
    BackendSyncState s;
    const QJsonValue favorites = json.value(QStringLiteral("favorites"));
    const QJsonValue history = json.value(QStringLiteral("history"));
    const QJsonValue preferences = json.value(QStringLiteral("preferences"));
    // readList returns an empty list for a missing key as well as for [], so the flags keep the
    // two apart: "favorites": [] sets hasFavorites with no entries, while no key leaves it false.
    s.hasFavorites = favorites.isArray();
    s.hasHistory = history.isArray();
    s.hasPreferences = preferences.isArray();
    s.favorites = readList<BackendFavorite>(favorites, &BackendFavorite::fromJson);
    s.history = readList<BackendHistoryEntry>(history, &BackendHistoryEntry::fromJson);
    s.preferences = readList<BackendPreference>(preferences, &BackendPreference::fromJson);
    s.syncedAt = backendParseTime(json.value(QStringLiteral("synced_at")));
    return s;
}

DevicePairingStart DevicePairingStart::fromJson(const QJsonObject &json)
{
    DevicePairingStart p;
    p.deviceCode = readText(json.value(QStringLiteral("device_code")));
    p.userCode = readText(json.value(QStringLiteral("user_code")));
    p.verificationUri = readText(json.value(QStringLiteral("verification_uri")));
    p.verificationUriComplete = readText(json.value(QStringLiteral("verification_uri_complete")));
    if (p.verificationUriComplete.isEmpty())
        p.verificationUriComplete = p.verificationUri;
    // The default is given twice because there are two ways to miss: readInt supplies 300 for an
    // unreadable value, and the outer one catches a number too large for int, such as 3000000000.
    // The interval below works the same way with 2.
    p.expiresIn = wholenumber::fitted<int>(readInt(json.value(QStringLiteral("expires_in")), 300)).value_or(300);
    p.interval = wholenumber::fitted<int>(readInt(json.value(QStringLiteral("interval")), 2)).value_or(2);
    return p;
}

RemoteTarget RemoteTarget::fromJson(const QJsonObject &json)
{
    return {readText(json.value(QStringLiteral("device_id"))), readText(json.value(QStringLiteral("name")))};
}

// Matching ignores surrounding blanks but not case: " movie " is a movie, "Movie" gives none.
std::optional<AiSuggestionKind> aiSuggestionKindFromWire(const std::optional<QString> &wire)
{
    if (!wire)
        return std::nullopt;
    const QString t = wire->trimmed();
    if (t == QLatin1String("movie"))
        return AiSuggestionKind::movie;
    if (t == QLatin1String("series"))
        return AiSuggestionKind::series;
    if (t == QLatin1String("channel"))
        return AiSuggestionKind::channel;
    return std::nullopt;
}

std::optional<AiSuggestion> AiSuggestion::fromJson(const QJsonObject &json)
{
    const auto kind = aiSuggestionKindFromWire(jsonText(json.value(QStringLiteral("kind"))));
    const QString local = readText(json.value(QStringLiteral("title_local"))).trimmed();
    const QString original = readText(json.value(QStringLiteral("title_original"))).trimmed();
    const auto year = wholenumber::fitted<int>(jsonWholeNumber(json.value(QStringLiteral("year"))));
    // One title is enough, as each fills in for the other below: an empty title_local with
    // title_original "Heat" gives "Heat" for both.
    if (!kind || !year || (local.isEmpty() && original.isEmpty()))
        return std::nullopt;
    AiSuggestion s;
    s.kind = *kind;
    s.title = local.isEmpty() ? original : local;
    s.originalTitle = original.isEmpty() ? local : original;
    s.year = *year;
    return s;
}

QList<AiSuggestion> readAiSuggestions(const QJsonObject &reply)
{
    QList<AiSuggestion> out;
    const QJsonValue suggestions = reply.value(QStringLiteral("suggestions"));
    if (!suggestions.isArray())
        return out;
    int dropped = 0;
    for (const QJsonValue &e : suggestions.toArray()) {
        const auto s = e.isObject() ? AiSuggestion::fromJson(e.toObject()) : std::nullopt;
        if (s)
            out.append(*s);
        else
            ++dropped;
    }
    // Only the count is logged, not the content of the dropped entries.
    if (dropped > 0)
        qInfo().noquote() << "[AI] dropped" << dropped << "unreadable suggestions";
    return out;
}

// Callers rely on the difference between empty text and nullopt: AppRelease accepts an empty
// version but throws on nullopt, while the release notes skip both.
std::optional<QString> releaseVersionText(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString())
        return std::nullopt;
    return value.toString().trimmed();
}

namespace {
// A value that is not an object converts to an empty one, so the lookup finds nothing and the
// result is none.
std::optional<AppReleaseDownload> releaseDownloadOf(const QJsonValue &value)
{
    const QJsonValue linux = value.toObject().value(QStringLiteral("linux"));
    if (!linux.isObject())
        return std::nullopt;
    const QJsonObject o = linux.toObject();
    const QJsonValue url = o.value(QStringLiteral("url"));
    const QJsonValue sha = o.value(QStringLiteral("sha256"));
    if (!url.isString() || !sha.isString())
        return std::nullopt;
    // Trimming and lower-casing come before the match, since the pattern accepts lower-case digits
    // only and its $ would also match ahead of a final line break. A digest sent in upper case
    // therefore passes and is stored in lower case.
    AppReleaseDownload d{url.toString().trimmed(), sha.toString().trimmed().toLower()};
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (d.url.isEmpty() || !hex.match(d.sha256).hasMatch())
        return std::nullopt;
    return d;
}
} // namespace

AppRelease AppRelease::fromJson(const QJsonObject &json)
{
    const auto version = releaseVersionText(json.value(QStringLiteral("version")));
    const auto minimum = releaseVersionText(json.value(QStringLiteral("minimum_supported")));
    if (!version || !minimum)
        throw BackendApiException(QStringLiteral("Release version is not text"));
    AppRelease r;
    r.version = *version;
    // An absent, null or blank minimum all leave minimumSupported unset, so a reader never meets
    // an empty one.
    if (!minimum->isEmpty())
        r.minimumSupported = *minimum;
    r.linuxDownload = releaseDownloadOf(json.value(QStringLiteral("downloads")));
    return r;
}

QList<ReleaseNote> ReleaseNote::listFromJson(const QJsonObject &json)
{
    QList<ReleaseNote> out;
    const QJsonValue releases = json.value(QStringLiteral("releases"));
    if (!releases.isArray())
        return out;
    for (const QJsonValue &e : releases.toArray()) {
        if (!e.isObject())
            continue;
        const QJsonObject o = e.toObject();
        const auto version = releaseVersionText(o.value(QStringLiteral("version")));
        const QString notes = readText(o.value(QStringLiteral("notes"))).trimmed();
        // The version is tested for nullopt before it is dereferenced. Entries that pass keep the
        // order of the reply.
        if (version && !version->isEmpty() && !notes.isEmpty())
            out.append({*version, notes});
    }
    return out;
}

} // namespace tavoro
