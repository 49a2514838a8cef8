// A loopback stand-in for the maker's account backend: accounts with e-mail verification and
// password reset codes, Google and Apple sign-in (it also plays Google's authorisation and token
// endpoints and the backend's Apple start page), access and refresh tokens that expire on its own
// clock and rotate on refresh, profiles with playlist credentials, favourites, history and
// preferences with incremental sync, pairing, session pings, presence and remote targets, and the
// configuration, release, support, AI and health endpoints. Replies have the real service's
// shapes; failures can be scripted per path; counters tell what arrived.
#pragma once

#include "fake_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace tavoro::fakes {

// The playlist of an account profile as the backend stores it.
struct FakeBackendPlaylist {
    QString kind{QStringLiteral("xtream")};
    QString xtreamUrl;
    QString xtreamUsername;
    QString xtreamPassword;
    QString m3uUrl;
    bool isSet() const { return kind == QLatin1String("m3u") ? !m3uUrl.isEmpty() : !xtreamUrl.isEmpty(); }
};

class FakeTavoroBackend : public FakeServer {
public:
    using Playlist = FakeBackendPlaylist;

    FakeTavoroBackend();
    explicit FakeTavoroBackend(Options options);
    ~FakeTavoroBackend() override;

    // ---- the fake's clock (tokens, codes, presence and sync stamps): the real time until
    // setNow() pins it; advance() moves it either way.
    QDateTime now() const;
    void advance(std::chrono::milliseconds by);
    void setNow(const QDateTime &utc);
    std::chrono::seconds accessTokenLifetime{15 * 60};
    std::chrono::seconds refreshTokenLifetime{30 * 24 * 3600};
    // Access and refresh tokens as JSON Web Tokens (with the e-mail inside) or as opaque texts.
    std::atomic<bool> jwtTokens{true};

    // ---- accounts
    // Returns the account id. Verified accounts need no code.
    QString addAccount(const QString &email, const QString &password, bool emailVerified = true);
    bool hasAccount(const QString &email) const;
    // The latest code mailed to the address ("verify" or "reset"), empty when none.
    QString lastMailedCode(const QString &email, const QString &purpose) const;
    bool isEmailVerified(const QString &email) const;
    // Every token of the account stops working (a password change elsewhere, an admin action).
    void revokeAllTokens(const QString &email);
    // Marks the account's current access tokens expired at once.
    void expireAccessTokens(const QString &email);
    // A token pair as sign-in would hand out (for tests that start signed in).
    QJsonObject issueTokens(const QString &email);

    // ---- profiles (of the account with that e-mail); returns the profile id
    QString addProfile(const QString &email, const QString &name, const QString &avatar = {}, qint64 accentColor = 0xFF7E57C2,
                       const Playlist &playlist = {});
    void setProfilePlaylist(const QString &email, const QString &profileId, const Playlist &playlist);
    // Deletes an account profile as another device of the account would.
    void removeProfile(const QString &profileId);
    QJsonArray profilesOf(const QString &email) const;
    QJsonArray favoritesOf(const QString &profileId) const;
    QJsonArray historyOf(const QString &profileId) const;
    QJsonObject preferencesOf(const QString &profileId) const;
    // Stores records as a sync from another device would ("history": type, item_id,
    // position_seconds, duration_seconds, watched_at; "favorites": type, item_id; "preferences":
    // key, value).
    void seedProfileRecords(const QString &profileId, const QString &what, const QJsonArray &records);

    // ---- identity providers played by the fake
    // The Google account the authorisation page signs in (approved at once, like a remembered choice).
    void setGoogleAccount(const QString &email);
    // Makes the authorisation page send the browser back with ?error=<error> instead.
    void setGoogleError(const QString &error);
    void setAppleAccount(const QString &email);
    void setAppleError(const QString &error);
    QString googleClientId() const;

    // ---- pairing, remote playback, support
    // Plays the phone that approves a pairing code with a playlist.
    bool approvePairing(const QString &userCode, const Playlist &playlist);
    // Another device of the account shows itself under a profile (a television in a test).
    void announceDevice(const QString &email, const QString &profileId, const QString &deviceId, const QString &name);
    QJsonArray remotePlayRequests() const;
    QJsonArray sessionPings() const;
    int supportReportsReceived() const;
    // A support report as the backend stored it: each archive unpacked (gzip checked), the note.
    struct SupportReport {
        QString id;
        QString accountEmail;
        QByteArray logText;
        std::optional<QByteArray> catalogText;
        QString message;
        qint64 uploadBytes{0};
    };
    QList<SupportReport> supportReports() const;
    // ---- crash-report ingestion of a Sentry-compatible service: POST /api/<project>/store/
    // with an "X-Sentry-Auth" header naming sentry_key. Events as they arrived.
    QList<QJsonObject> crashReportsReceived() const;
    // The DSN that points the app's crash reporting at this fake.
    QString crashReportDsn() const;
    void setTmdbKey(const QString &key);
    void setAppRelease(const QString &version, const QString &minimumSupported = {});
    // The release record's Linux archive; a raw JSON value replaces "version" (e.g. a number).
    void setLinuxDownload(const QString &url, const QString &sha256);
    void setRawReleaseVersion(const QJsonValue &version);
    // The notes "/release-notes" serves for a language (every language when lang is empty);
    // without any, one note for the release's version.
    void setReleaseNotes(const QString &lang, const QList<std::pair<QString, QString>> &notes);

    // ---- sports: listings made from the fake's clock for every market it covers (fr, gb, de,
    // es, it, us by default): football days with real-looking clubs and each market's
    // broadcasters, the leagues (NBA, NFL, NHL, UFC, Formula 1, tennis, cricket), their
    // standings and rankings. Other countries answer "covered": false without fixtures. Codes in
    // queries that are not [a-z0-9-]+ get 400.
    void setSportsCovered(const QString &country, bool covered);
    // Crests and emblems point at imageBase ("https://127.0.0.1:<port>", an image server of
    // fakeSportsImageRoutes) instead of the closed port they name by default (a load fails at once).
    void setSportsImageBase(const QString &imageBase);
    // Replaces the generated answer of one path ("/sports/fixtures", ...) for every query.
    void setSportsReply(const QString &path, const QJsonObject &reply);
    // The generated "/sports/fixtures" answer of a country.
    QJsonObject sportsFixtures(const QString &country, int pastDays = 0) const;
    // Football fixtures per day of the generated listings.
    std::atomic<int> sportsFixturesPerDay{24};
    // Adds the hub's edge cases to the listings: two football matches on air at the fake's now
    // (one with "ends_at", one without), clubs whose names are word subsets of each other
    // ("Milan" and "Inter Milan", "Manchester United" and its women's side), and a UFC card on
    // air now beside the coming one.
    std::atomic<bool> sportsEdgeCases{false};
    // The generated football fixtures of a country from one day to another: the same listings
    // every fake makes for those days (the demo panel's guide airs them).
    static QJsonArray footballListings(const QString &country, const QDate &first, const QDate &last, int perDay = 24);
    // The NBA, NFL or NHL games ("nba", "nfl", "nhl") the backend lists for a country and days.
    static QJsonArray leagueListings(const QString &league, const QString &country, const QDate &first, const QDate &last);

    // ---- AI suggestions ("/ai/suggestions"): answered from the demo panel's libraries
    // (FakeAiSuggester) unless a reply is set; each request is recorded, failed ones included.
    struct AiRequest {
        QString prompt;
        QString locale;
        QString scope;
        std::optional<int> limit;
        std::optional<int> previousKept;
        std::optional<int> previousReturned;
    };
    QList<AiRequest> aiRequests() const;
    // The libraries the answers come from (the demo panel's: 300 films, 240 shows).
    void setAiLibrary(int films, int shows);
    // Every answer goes out this long after its request.
    void setAiDelay(std::chrono::milliseconds delay) { m_aiDelayMs = int(delay.count()); }
    // After this many AI requests each further one is refused as over the day's quota (429,
    // scope "day"); 0: no limit. The demo stack sets it to show the quota message.
    void setAiDailySearches(int searches);
    // These suggestions instead of chosen ones (raw: malformed entries go out as they are);
    // an empty optional goes back to choosing.
    void setAiReply(std::optional<QJsonArray> suggestions);
    enum class AiFailure { unavailable, quotaDayInBody, quotaMinuteInBody, quotaDayInHeader, quotaMinuteInHeader, serverError, dropped };
    // The next `times` AI requests fail so: 503; 429 with {"scope", "retry_after_seconds"} or
    // with the scope in the body and the delay in Retry-After; 500; the connection closed.
    void failAiNext(AiFailure failure, int times = 1, int retryAfterSeconds = 30);

    // ---- failures: the next `times` requests whose path matches get this reply
    void failNext(const QString &pathPattern, const FakeReply &reply, int times = 1);
    // The next `times` matching requests get their real answer, `delay` late.
    void delayNext(const QString &pathPattern, std::chrono::milliseconds delay, int times = 1);
    void clearFailures();

    // ---- counters
    int refreshCalls() const { return m_refreshCalls.load(); }
    int requestsTo(const QString &method, const QString &path) const;
    // Every request served, in order: method, path, the profile id of a "/profiles/<id>..."
    // path (else empty) and the status answered (0 for a dropped or hung connection).
    struct Served {
        QByteArray method;
        QString path;
        QString profileId;
        int status{0};
        QString line() const;
    };
    QList<Served> served() const;
    // Each served request is also written as one line to standard error ("[fake-backend] ...").
    std::atomic<bool> logServed{false};

    // ---- lasting state (the demo stack): accounts, tokens and profiles with their synced records
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);
    // Loads the file when it exists (false when it is not a state file) and from then on rewrites
    // it after every request that may change the state.
    bool keepStateIn(const QString &path);

    // One account, its two profiles, a playlist on the first pointing at the given panel. When
    // the account is there already (a kept state), its playlists on a panel of this machine with
    // that panel account move to panelUrl instead.
    struct Demo {
        QString email;
        QString password;
    };
    // withViewing: the first profile also gets films part watched and favourite films and shows
    // of the demo panel's libraries (only when the account is made).
    Demo seedDemo(const QString &panelUrl, const QString &panelUsername, const QString &panelPassword, bool withViewing = false);

private:
    void seedDemoViewing(const QString &profileId);
    void seedDemoFollows(const QString &profileId);
    struct Token {
        QString accountId;
        QDateTime expiresAt;
        bool refresh{false};
        bool revoked{false};
    };
    struct Account {
        QString id;
        QString email;
        QString password;
        bool emailVerified{true};
        QString verifyCode;
        QString resetCode;
        QDateTime lastVerificationMail;
        QDateTime lastResetMail;
        QStringList profileOrder;
    };
    struct Stamped {
        QJsonObject record;
        QDateTime updatedAt;
    };
    struct Profile {
        QString id;
        QString accountId;
        QString name;
        QString avatar;
        std::optional<qint64> accentColor;
        Playlist playlist;
        std::map<QString, Stamped> favorites;   // "type|item_id"
        std::map<QString, Stamped> history;     // "type|item_id"
        std::map<QString, Stamped> preferences; // key
    };
    struct Presence {
        QString accountId;
        QString profileId;
        QString kind;
        QString name;
        QDateTime at;
    };
    struct Pairing {
        QString accountId;
        QString profileId;
        QString userCode;
        QDateTime expiresAt;
        bool approved{false};
    };
    struct Failure {
        QRegularExpression pattern;
        FakeReply reply;
        int times;
        std::optional<std::chrono::milliseconds> delayOnly;
    };

    FakeReply handle(const FakeRequest &request);
    FakeReply route(const FakeRequest &request);
    void saveStateFile() const;
    void saveStateIfChanging(const FakeRequest &request) const;

    // All below run with m_stateMutex held.
    Account *accountByEmail(const QString &email);
    const Account *accountByEmail(const QString &email) const;
    Account *accountById(const QString &id);
    // The signed-in account of a request, or the 401 reply in `refusal`.
    Account *authorised(const FakeRequest &request, FakeReply &refusal);
    Profile *ownedProfile(const Account &account, const QString &id);
    QJsonObject tokenPair(const Account &account);
    QString makeJwt(const QJsonObject &payload) const;
    QJsonObject profileJson(const Profile &p) const;
    QJsonObject accountFlags(const Account &a) const;
    QString randomCode(int length) const;
    QDateTime nowLocked() const;

    FakeReply signIn(const FakeRequest &request, const QString &kind);
    FakeReply refresh(const FakeRequest &request);
    FakeReply accountRoute(const FakeRequest &request);
    FakeReply profilesRoute(const FakeRequest &request);
    FakeReply profileRoute(const FakeRequest &request);
    FakeReply syncRoute(const FakeRequest &request, Profile &profile, const QString &what);
    FakeReply remoteRoute(const FakeRequest &request);
    FakeReply pairingRoute(const FakeRequest &request);
    FakeReply oauthRoute(const FakeRequest &request);
    FakeReply infoRoute(const FakeRequest &request);
    FakeReply sportsRoute(const FakeRequest &request);
    FakeReply sportsAnswer(const FakeRequest &request);
    FakeReply answer(const FakeRequest &request);

    mutable std::recursive_mutex m_stateMutex;
    std::atomic<qint64> m_clockOffsetMs{0};
    std::atomic<bool> m_clockPinned{false};
    std::atomic<qint64> m_pinnedMs{0};
    std::atomic<int> m_refreshCalls{0};
    int m_nextId{1};
    QMap<QString, Account> m_accounts;   // by id
    QMap<QString, Token> m_tokens;       // by token text
    QMap<QString, Profile> m_profiles;   // by id
    QMap<QString, Presence> m_presence;  // by device id
    QMap<QString, Pairing> m_pairings;   // by device code
    QJsonArray m_pings;
    QJsonArray m_remotePlays;
    int m_supportReports{0};
    QList<QJsonObject> m_crashReports;
    QString m_tmdbKey{QStringLiteral("fake-tmdb-key")};
    QString m_releaseVersion{QStringLiteral("1.0.0")};
    QString m_releaseMinimum;
    QString m_linuxUrl;
    QString m_linuxSha256;
    std::optional<QJsonValue> m_rawReleaseVersion;
    std::map<QString, QList<std::pair<QString, QString>>> m_releaseNotes;
    QList<SupportReport> m_supportReportList;
    QString m_googleEmail{QStringLiteral("google.user@example.com")};
    QString m_googleError;
    QString m_appleEmail{QStringLiteral("apple.user@privaterelay.example.com")};
    QString m_appleError;
    // authorisation code -> (challenge, redirect uri, e-mail)
    QMap<QString, QStringList> m_googleCodes;
    std::deque<Failure> m_failures;
    QList<Served> m_served;
    QString m_statePath;
    QMap<QString, bool> m_sportsCoverage;
    QList<AiRequest> m_aiRequests;
    int m_aiFilms{300};
    int m_aiShows{240};
    std::atomic<int> m_aiDelayMs{0};
    int m_aiDailySearches{0};
    std::optional<QJsonArray> m_aiReply;
    QMap<QString, QJsonObject> m_sportsReplies;
    QString m_sportsImageBase;
};

// Serves the drawn crests and emblems that setSportsImageBase points at (on a TLS server: the
// app takes only https images for them).
void fakeSportsImageRoutes(FakeServer &server);

} // namespace tavoro::fakes
