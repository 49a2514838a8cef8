// Profile, sync and playlist-pairing endpoints of TavoroBackendClient.
#include "backend_errors.h"
#include "tavoro_backend_client.h"

#include <QJsonArray>

namespace tavoro {

QCoro::Task<QList<BackendProfile>> TavoroBackendClient::listProfiles()
{
    // Records without an id are dropped, since the other profile calls need the id to build their
    // path.
    co_return backendArrayRecords<BackendProfile>(co_await _get(QStringLiteral("/profiles")), &BackendProfile::fromJson,
                                                  [](const BackendProfile &p) { return !p.id.isEmpty(); });
}

// Mind the argument order: avatar and name are both QString, so swapping them compiles and stores
// each in the other's field.
QCoro::Task<BackendProfile> TavoroBackendClient::createProfile(qint64 accentColor, QString avatar, QString name)
{
    QJsonObject body{{QStringLiteral("name"), name}};
    if (!avatar.isEmpty())
        body.insert(QStringLiteral("avatar"), avatar);
    // JSON numbers are doubles here, which hold whole numbers exactly up to 2^53, so a 32-bit
    // colour value such as 4281558681 arrives unchanged.
    body.insert(QStringLiteral("accent_color"), double(accentColor));
    co_return BackendProfile::fromJson(backendObject(co_await _post(QStringLiteral("/profiles"), body)));
}

QCoro::Task<BackendProfile> TavoroBackendClient::updateProfile(QString id, ProfileUpdate update)
{
    // A partial update: only fields that are set go into the body. Unlike in createProfile(), an
    // avatar that is set but empty is sent, as an empty string.
    QJsonObject body;
    if (update.name)
        body.insert(QStringLiteral("name"), *update.name);
    if (update.avatar)
        body.insert(QStringLiteral("avatar"), *update.avatar);
    if (update.accentColor)
        body.insert(QStringLiteral("accent_color"), double(*update.accentColor));
    if (update.credential) {
        // The credential fields are merged into the top level of the body, not nested. insert()
        // replaces an existing key, so a credential field would win over one set above. The local
        // copy keeps both iterators on the same object.
        const QJsonObject credential = update.credential->toBackendCredentialsJson();
        for (auto it = credential.begin(); it != credential.end(); ++it)
            body.insert(it.key(), it.value());
    }
    co_return BackendProfile::fromJson(backendObject(co_await _patch(profilePath(id), body)));
}

QCoro::Task<std::optional<BackendProfile>> TavoroBackendClient::clearProfileCredentials(QString id)
{
    // Sends the kind alone, with no credential fields beside it.
    const fw::HttpResponse response =
        co_await _send(jsonRequest("PATCH", profilePath(id), QJsonObject{{QStringLiteral("kind"), QStringLiteral("xtream")}}, false));
    const auto decoded = decodeReply(response);
    // An accepted request may come back without a profile object. An empty result therefore means
    // that no profile was returned, not that the request failed.
    if (!decoded || !decoded->isObject())
        co_return std::nullopt;
    co_return BackendProfile::fromJson(decoded->toObject());
}

QCoro::Task<> TavoroBackendClient::deleteProfile(QString id)
{
    co_await _send(jsonRequest("DELETE", profilePath(id), std::nullopt, false));
}

QCoro::Task<BackendCredentials> TavoroBackendClient::getProfileCredentials(QString id)
{
    co_return BackendCredentials::fromJson(backendObject(co_await _get(profilePath(id, QStringLiteral("/credentials")))));
}

QCoro::Task<> TavoroBackendClient::putPreferences(QString id, QList<BackendPreference> preferences)
{
    // The entries are wrapped in an object under "preferences". An empty list is still sent, as an
    // empty array; history and favourites below work the same way.
    QJsonArray list;
    for (const BackendPreference &p : preferences)
        list.append(p.toJson());
    co_await _put(profilePath(id, QStringLiteral("/preferences")), QJsonObject{{QStringLiteral("preferences"), list}});
}

QCoro::Task<> TavoroBackendClient::putHistory(QString id, QList<BackendHistoryEntry> history)
{
    QJsonArray list;
    for (const BackendHistoryEntry &e : history)
        list.append(e.toJson());
    co_await _put(profilePath(id, QStringLiteral("/history")), QJsonObject{{QStringLiteral("history"), list}});
}

QCoro::Task<> TavoroBackendClient::putFavorites(QString id, QList<BackendFavorite> favorites)
{
    QJsonArray list;
    for (const BackendFavorite &f : favorites)
        list.append(f.toJson());
    co_await _put(profilePath(id, QStringLiteral("/favorites")), QJsonObject{{QStringLiteral("favorites"), list}});
}

QCoro::Task<BackendSyncState> TavoroBackendClient::getSync(QString id, std::optional<QDateTime> since)
{
    QUrlQuery query;
    // Converted to UTC with milliseconds, so 10:15:30.250 at two hours ahead of UTC goes out as
    // 08:15:30.250Z. Without a time the parameter is left out entirely.
    if (since)
        query.addQueryItem(QStringLiteral("since"), since->toUTC().toString(Qt::ISODateWithMs));
    co_return BackendSyncState::fromJson(backendObject(co_await _get(profilePath(id, QStringLiteral("/sync")), query)));
}

QCoro::Task<DevicePairingStart> TavoroBackendClient::startPlaylistPairing(QString profileId)
{
    const DevicePairingStart start = DevicePairingStart::fromJson(
        backendObject(co_await _post(QStringLiteral("/pairing/playlist"), QJsonObject{{QStringLiteral("profile_id"), profileId}})));
    // Checked here so that a caller never starts polling with an incomplete pairing.
    if (!start.isValid())
        throw BackendApiException(QStringLiteral("Backend returned an invalid pairing session"));
    co_return start;
}

// Asks once and returns; repeating the call while the answer is pending is up to the caller.
QCoro::Task<PlaylistPairingStatus> TavoroBackendClient::pollPlaylistPairing(QString deviceCode)
{
    try {
        // Any successful answer means approved, and its body is not read. The request is marked as
        // already retried, so it is not replayed after a token refresh.
        co_await _send(jsonRequest("POST", QStringLiteral("/pairing/playlist/token"),
                                   QJsonObject{{QStringLiteral("device_code"), deviceCode}}, true));
        co_return PlaylistPairingStatus::approved;
    } catch (const fw::HttpError &error) {
        // Waiting and expiry arrive as HTTP errors, told apart by the message in the response.
        // They are normal outcomes and become return values; everything else is thrown on as a
        // BackendApiException with its status.
        const auto own = backendMessageOf(error.response());
        if (own == QLatin1String("authorization_pending"))
            co_return PlaylistPairingStatus::pending;
        if (own == QLatin1String("expired_token"))
            co_return PlaylistPairingStatus::expired;
        throw BackendApiException(error.message().isEmpty() ? QStringLiteral("Network error") : error.message(), error.statusCode());
    }
}

} // namespace tavoro
