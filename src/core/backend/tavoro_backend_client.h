// TavoroBackendClient: the one component that talks to the maker's backend. Every request
// carries the stored session's bearer token; a 401 is answered by a replay with a newer stored
// token or by one shared token refresh and a replay; a refresh token the backend definitively
// refuses clears the local account data and fires backendSessionRevoked. The session lives in
// LocalStorage (tokens in the secure store) and is read there for every request.
#pragma once

#include "backend_records.h"
#include "core/models/backend_session.h"
#include "core/models/backend_sync_records.h"
#include "core/models/credential.h"
#include "core/sports/sports_standings.h"
#include "core/storage/local_storage.h"
#include "framework/http_client.h"
#include "shared_task.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

namespace fw {
class HttpNetworkClient;
}

// Per-request flags in HttpRequest::extra (copied into replays).
namespace backendflag {
inline const QString skipAuth = QStringLiteral("skipAuth");
inline const QString replayedWithStoredToken = QStringLiteral("replayedWithStoredToken");
inline const QString retriedAfterRefresh = QStringLiteral("retriedAfterRefresh");
} // namespace backendflag

struct BackendClientOptions {
    std::chrono::milliseconds connectTimeout{15000};
    std::chrono::milliseconds receiveTimeout{30000};
    std::chrono::milliseconds refreshRetryDelay{800};
};


class TavoroBackendClient {
public:
    TavoroBackendClient(const QString &baseUrl, std::shared_ptr<LocalStorage> storage, BackendClientOptions options = {});
    ~TavoroBackendClient();
    TavoroBackendClient(const TavoroBackendClient &) = delete;
    TavoroBackendClient &operator=(const TavoroBackendClient &) = delete;

    const QString &baseUrl() const { return m_baseUrl; }
    // Requests still running end with kind cancel, later ones at once: the client's session has
    // ended, and the coroutines still holding it unwind instead of waiting for an answer.
    void close();
    LocalStorage &storage() const { return *m_storage; }

    // ---- account and sign-in
    QCoro::Task<BackendAccountInfo> getCurrentAccountInfo();
    QCoro::Task<BackendSession> login(QString email, QString password);
    QCoro::Task<BackendSession> registerAccount(QString email, QString password, std::optional<QString> languageCode = {});
    QCoro::Task<BackendSession> loginWithGoogle(QString idToken);
    QCoro::Task<BackendSession> loginWithApple(QString identityToken);
    QCoro::Task<> resendVerification();
    QCoro::Task<> forgotPassword(QString email);
    QCoro::Task<> changePassword(std::optional<QString> currentPassword, QString newPassword);
    QCoro::Task<> deleteAccount();

    // ---- profiles and synchronisation (ids are the account profiles' ids)
    QCoro::Task<QList<BackendProfile>> listProfiles();
    QCoro::Task<BackendProfile> createProfile(qint64 accentColor, QString avatar, QString name);
    struct ProfileUpdate {
        std::optional<QString> name;
        std::optional<QString> avatar;
        std::optional<qint64> accentColor;
        std::optional<Credential> credential;
    };
    QCoro::Task<BackendProfile> updateProfile(QString id, ProfileUpdate update);
    QCoro::Task<std::optional<BackendProfile>> clearProfileCredentials(QString id);
    QCoro::Task<> deleteProfile(QString id);
    QCoro::Task<BackendCredentials> getProfileCredentials(QString id);
    QCoro::Task<> putPreferences(QString id, QList<BackendPreference> preferences);
    QCoro::Task<> putHistory(QString id, QList<BackendHistoryEntry> history);
    QCoro::Task<> putFavorites(QString id, QList<BackendFavorite> favorites);
    QCoro::Task<BackendSyncState> getSync(QString id, std::optional<QDateTime> since = std::nullopt);

    // ---- playlist pairing from a phone
    QCoro::Task<DevicePairingStart> startPlaylistPairing(QString profileId);
    QCoro::Task<PlaylistPairingStatus> pollPlaylistPairing(QString deviceCode);

    // ---- session, presence and remote playback
    struct SessionPing {
        QString platform;
        QString deviceId;
        QString language;
        std::optional<QString> appVersion;
        std::optional<QString> appBuild;
        std::optional<QString> country;
    };
    QCoro::Task<> postSessionPing(SessionPing ping);
    QCoro::Task<> postRemotePresence(QString deviceId, QString profileId, QString kind, QString name);
    QCoro::Task<QList<RemoteTarget>> getRemoteTargets(QString profileId, QString deviceId);
    QCoro::Task<QSet<QString>> getRemoteActiveProfiles(QStringList profileIds, QString deviceId);
    QCoro::Task<> sendRemotePlay(QString targetDeviceId, QString profileId, QJsonObject content);

    // ---- configuration, information and support
    QCoro::Task<QString> getTmdbApiKey();
    QCoro::Task<QList<ReleaseNote>> fetchReleaseNotes(QString languageCode);
    QCoro::Task<AppRelease> fetchAppRelease();
    QCoro::Task<QString> uploadSupportReport(QString logArchivePath, std::optional<QString> catalogArchivePath, QString message);
    // 404 and 503 fail with AiUnavailableException, 429 with AiQuotaExceededException; the
    // answer is waited for at most 45 s.
    QCoro::Task<QList<AiSuggestion>> fetchAiSuggestions(QString prompt, QString locale, std::optional<int> previousKept = {},
                                                        std::optional<int> previousReturned = {});
    // Tests wait less than the 45 s the suggestions may take.
    void setAiSuggestionsReceiveTimeout(std::chrono::milliseconds timeout) { m_aiReceiveTimeout = timeout; }

    // ---- sports data. Countries, competition codes and league keys must pass
    // isSportsQueryCode (SportsCodeRefused otherwise, before any request); past days are sent
    // only when above 0. A reply of another shape, or a list key of another type, fails the call.
    QCoro::Task<SportsFixturesAnswer> fetchSportsFixtures(QString country, int pastDays = 0);
    QCoro::Task<SportsStandings> fetchSportsStandings(QString competition, QString country);
    QCoro::Task<QList<SportsFixture>> fetchNba(QString country, int pastDays = 0);
    QCoro::Task<NbaStandings> fetchNbaStandings();
    QCoro::Task<QList<SportsFixture>> fetchNfl(QString country, int pastDays = 0);
    QCoro::Task<NflStandings> fetchNflStandings();
    QCoro::Task<QList<SportsFixture>> fetchNhl(QString country, int pastDays = 0);
    QCoro::Task<NhlStandings> fetchNhlStandings();
    QCoro::Task<QList<UfcEvent>> fetchUfc(QString country, int pastDays = 0);
    QCoro::Task<Formula1Weekend> fetchFormula1(QString country);
    QCoro::Task<Formula1Standings> fetchFormula1Standings(QString country);
    QCoro::Task<QList<SportsFixture>> fetchTennis(QString country);
    QCoro::Task<QList<TennisRankingRow>> fetchTennisRankings();
    struct CricketAnswer {
        QList<SportsCompetition> competitions;
        QList<SportsFixture> fixtures;
    };
    QCoro::Task<CricketAnswer> fetchCricket(QString country);
    QCoro::Task<CricketStandings> fetchCricketStandings(QString league);

    // ---- transport (endpoints of other subsystems build on these)
    QCoro::Task<QJsonValue> _get(QString path, QUrlQuery query = {}, bool skipAuth = false);
    QCoro::Task<QJsonValue> _post(QString path, std::optional<QJsonValue> body = std::nullopt,
                                  std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt, bool skipAuth = false);
    QCoro::Task<> _put(QString path, QJsonValue body);
    QCoro::Task<QJsonValue> _patch(QString path, QJsonValue body);
    // Sent on the main client as given (its interceptor included); the raw response.
    QCoro::Task<fw::HttpResponse> _send(fw::HttpRequest request);
    // The decoded body; an empty JSON reply throws BackendApiException "Empty backend response".
    static QJsonValue _readResponse(const fw::HttpResponse &response);
    // JSON by content type (none for an empty JSON body), else the body as text.
    static std::optional<QJsonValue> decodeReply(const fw::HttpResponse &response);
    // "/profiles/" + the id percent-encoded as one path segment.
    static QString profilePath(const QString &id, const QString &tail = {});
    static fw::HttpRequest jsonRequest(const QByteArray &method, const QString &path, std::optional<QJsonValue> body, bool skipAuth);

    // The number of token refreshes sent so far (tests and diagnostics).
    int refreshCount() const { return m_refreshCount; }

private:
    std::chrono::milliseconds m_aiReceiveTimeout{45000};
    class AuthInterceptor;
    friend class AuthInterceptor;

    struct RefreshOutcome {
        std::optional<BackendSession> session;
        std::exception_ptr error;
        QString sentRefreshToken;
    };
    static QHash<QString, SharedTask<RefreshOutcome>> &refreshFlights();
    QCoro::Task<RefreshOutcome> _refreshSession();
    QCoro::Task<RefreshOutcome> _refreshSessionInner();
    QCoro::Task<fw::HttpResponse> _postRefreshWithRetry(QString refreshToken);
    QCoro::Task<> _clearSessionAfterAuthFailure(std::exception_ptr failure, QString failedRefreshToken);
    QCoro::Task<fw::HttpResponse> _replayWithBearer(fw::HttpRequest request, QString token, QString marker);
    QCoro::Task<BackendSession> storeSignIn(QJsonValue reply, std::optional<QString> typedEmail);

    QString m_baseUrl;
    std::shared_ptr<LocalStorage> m_storage;
    BackendClientOptions m_options;
    std::unique_ptr<fw::HttpNetworkClient> m_dio;
    std::unique_ptr<fw::HttpNetworkClient> m_authDio;
    // The interceptor outlives a client whose requests are still running: it checks this first.
    std::shared_ptr<int> m_alive;
    std::shared_ptr<AuthInterceptor> m_interceptor;
    int m_refreshCount{0};
};

// The reply as an object; another shape fails the call.
QJsonObject backendObject(const QJsonValue &value, const fw::HttpResponse *response = nullptr);
[[noreturn]] void throwUnexpectedBackendReply();

// The records of a reply that must be an array, in reply order, without the ones `keep` refuses.
template<typename T>
QList<T> backendArrayRecords(const QJsonValue &reply, const std::function<T(const QJsonObject &)> &reader,
                             const std::function<bool(const T &)> &keep)
{
    if (!reply.isArray())
        throwUnexpectedBackendReply();
    QList<T> out = backendjson::readList<T>(reply, reader);
    out.removeIf([&keep](const T &record) { return !keep(record); });
    return out;
}

} // namespace tavoro
