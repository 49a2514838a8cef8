// The fake backend's devices (pings, presence, targets, remote play), playlist pairing, the
// identity providers it plays (Google's authorisation and token endpoints, the Apple start
// page), configuration, release, support, AI, health and legal pages, and the demo seed.
#include "fake_tavoro_backend.h"
#include "fake_ai_suggestions.h"

#include "fake_tavoro_backend_util.h"

#include <algorithm>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QUrl>

#include <zlib.h>

namespace tavoro::fakes {

using namespace backendfake;

namespace {
// Answers the fake backend's device, pairing, sign-in, information, support and AI requests from
// state held in members, with setters and getters that script and read that same state. A route
// method walks a chain of path tests, returns a FakeReply at the first one that fits and ends in a
// 404. Where an account is needed, authorised() decides first and its refusal goes out as it
// stands. Two flows span calls: a pairing is created, approved through approvePairing and
// collected by polling, and a Google code is issued by the authorisation page, then spent at the
// token endpoint. seedDemo fills a demonstration account and may run again.
constexpr qint64 kPresenceFreshSecs = 90;
} // namespace

// ------------------------------------------------------------------ devices

FakeReply FakeTavoroBackend::remoteRoute(const FakeRequest &request)
{
    FakeReply refusal;
    // authorised() either yields the account or fills refusal with the reply to send, so the
    // device routes below can use account without another null test. An unknown path under this
    // route is therefore answered with the refusal, not the 404, when there is no session.
    Account *account = authorised(request, refusal);
    if (!account)
        return refusal;
    const QJsonObject body = bodyObject(request);
    // One reading of the clock serves the whole request, so the time stored for a device and the
    // ages compared below cannot drift apart within a call.
    const QDateTime t = nowLocked();
    const QString &path = request.path;

    if (path == QLatin1String("/session/ping") && request.method == "POST") {
        // Both fields must be non-empty strings. toString() gives an empty string for a number or
        // an absent key, so a device_id of 12 sent as a JSON number is refused like a missing one.
        if (body.value(QStringLiteral("device_id")).toString().isEmpty() || body.value(QStringLiteral("platform")).toString().isEmpty())
            return errorReply(400, QStringLiteral("device_id_required"));
        // The ping is kept with the fields the client sent. account_id and at go in afterwards, so
        // values the client sent under those two names are replaced by the session's account and
        // the fake's clock.
        QJsonObject ping = body;
        ping.insert(QStringLiteral("account_id"), account->id);
        ping.insert(QStringLiteral("at"), isoTime(t));
        m_pings.append(ping);
        return okReply();
    }
    if (path == QLatin1String("/remote/presence") && request.method == "POST") {
        const QString device = body.value(QStringLiteral("device_id")).toString();
        const QString profile = body.value(QStringLiteral("profile_id")).toString();
        if (device.isEmpty())
            return errorReply(400, QStringLiteral("device_id_required"));
        // The profile has to belong to the calling account before the device is recorded, since
        // /remote/active-profiles later hands out the stored profile id without checking it again.
        if (!ownedProfile(*account, profile))
            return errorReply(404, QStringLiteral("profile_not_found"));
        // Keyed by device id, so a repeated announcement replaces the earlier entry: it renews the
        // time and can also move the device to another profile or account. No entry is removed
        // here when it grows old; the readers below filter by age instead.
        m_presence.insert(device, Presence{account->id, profile, body.value(QStringLiteral("kind")).toString(),
                                           body.value(QStringLiteral("name")).toString(), t});
        return okReply();
    }
    const QString asking = request.param(QStringLiteral("device_id"));
    // A device counts while its last announcement is under 90 seconds old: at 89 seconds it is
    // listed, at 90 it is not. The account test is part of the same rule, so a listing built on it
    // cannot show another account's devices.
    const auto fresh = [&](const Presence &p) { return p.accountId == account->id && p.at.secsTo(t) < kPresenceFreshSecs; };
    if (path == QLatin1String("/remote/targets") && request.method == "GET") {
        QJsonArray out;
        for (auto it = m_presence.cbegin(); it != m_presence.cend(); ++it) {
            // The asking device is left out of its own list of targets. If its device_id matches
            // no key, nothing is left out.
            if (it.key() != asking && fresh(*it))
                out.append(QJsonObject{{QStringLiteral("device_id"), it.key()},
                                       {QStringLiteral("name"), it->name},
                                       {QStringLiteral("kind"), it->kind}});
        }
        return jsonReply(out);
    }
    if (path == QLatin1String("/remote/active-profiles") && request.method == "GET") {
        // Empty pieces are dropped, so "a,,b" asks for two profiles and an empty parameter asks
        // for none, which gives an empty list in the answer.
        const QStringList wanted = request.param(QStringLiteral("profile_ids")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A set, because two devices may be playing under one profile and its id must appear once.
        // The order of ids in the answer is unspecified, so a caller must not rely on it.
        QSet<QString> seen;
        for (auto it = m_presence.cbegin(); it != m_presence.cend(); ++it) {
            if (it.key() != asking && fresh(*it) && wanted.contains(it->profileId))
                seen.insert(it->profileId);
        }
        QJsonArray ids;
        for (const QString &id : seen)
            ids.append(id);
        return jsonReply(QJsonObject{{QStringLiteral("profile_ids"), ids}});
    }
    if (path == QLatin1String("/remote/play") && request.method == "POST") {
        const QString target = body.value(QStringLiteral("target_device_id")).toString();
        const auto it = m_presence.constFind(target);
        // A device of another account gets the same 404 as an unknown one. Age is not tested: a
        // device silent for more than 90 seconds has left /remote/targets but is still accepted as
        // a target here.
        if (it == m_presence.cend() || it->accountId != account->id)
            return errorReply(404, QStringLiteral("target_not_found"));
        // The request body is stored whole for remotePlayRequests(); nothing is passed on to the
        // target device from here.
        m_remotePlays.append(body);
        return okReply();
    }
    return errorReply(404, QStringLiteral("not_found"));
}

void FakeTavoroBackend::announceDevice(const QString &email, const QString &profileId, const QString &deviceId, const QString &name)
{
    std::lock_guard lock(m_stateMutex);
    // Puts a device in the presence table directly, with the kind fixed to "tv" and without the
    // ownership check that /remote/presence makes. An unknown email leaves the table as it was.
    // The entry ages like a real one, so it drops out of the listings after 90 seconds unless
    // announced again.
    if (const Account *account = accountByEmail(email))
        m_presence.insert(deviceId, Presence{account->id, profileId, QStringLiteral("tv"), name, nowLocked()});
}

QJsonArray FakeTavoroBackend::remotePlayRequests() const
{
    std::lock_guard lock(m_stateMutex);
    return m_remotePlays;
}

QJsonArray FakeTavoroBackend::sessionPings() const
{
    std::lock_guard lock(m_stateMutex);
    return m_pings;
}

// ------------------------------------------------------------------ pairing

FakeReply FakeTavoroBackend::pairingRoute(const FakeRequest &request)
{
    // The pairing state machine: POST /pairing/playlist stores a pending entry, approvePairing
    // marks it, and POST /pairing/playlist/token reports on it until it is collected. The page and
    // the token poll come before the session check, so a poller needs just its device code.
    const QJsonObject body = bodyObject(request);
    const QDateTime t = nowLocked();
    if (request.path == QLatin1String("/pair")) {
        // The code comes straight from the query, so it is escaped before it goes into the markup.
        return htmlReply(QStringLiteral("Pair a playlist"),
                         QStringLiteral("<p>Enter the code shown on your TV: %1</p>").arg(request.param(QStringLiteral("code")).toHtmlEscaped()));
    }
    if (request.path == QLatin1String("/pairing/playlist/token") && request.method == "POST") {
        const auto it = m_pairings.find(body.value(QStringLiteral("device_code")).toString());
        if (it == m_pairings.end())
            return errorReply(400, QStringLiteral("invalid_device_code"));
        // Approval is tested before expiry, so a pairing approved in time can still be collected
        // by a poll that arrives late. Swapping the two tests would lose that approval.
        if (it->approved) {
            // Collecting uses the entry up: a second poll with the same device code gets
            // invalid_device_code. The reply carries no playlist, because approvePairing has
            // already written it to the profile.
            m_pairings.erase(it);
            return okReply();
        }
        // At the exact second of expiry the code is already expired, the same boundary
        // approvePairing applies. The entry stays in the table, so later polls go on answering
        // expired_token.
        if (it->expiresAt <= t)
            return errorReply(400, QStringLiteral("expired_token"));
        return errorReply(400, QStringLiteral("authorization_pending"));
    }
    if (request.path == QLatin1String("/pairing/playlist") && request.method == "POST") {
        FakeReply refusal;
        Account *account = authorised(request, refusal);
        if (!account)
            return refusal;
        const QString profile = body.value(QStringLiteral("profile_id")).toString();
        // Ownership is settled here, once. approvePairing later writes to this profile on the
        // strength of the user code alone.
        if (!ownedProfile(*account, profile))
            return errorReply(404, QStringLiteral("profile_not_found"));
        // The 300 seconds here and the expires_in of the reply are the same lifetime written
        // twice, so they have to change together.
        Pairing p{account->id, profile, randomCode(8), t.addSecs(300), false};
        const QString deviceCode = randomCode(32);
        // The long device code is the key that the polling side holds; the eight-character user
        // code is stored inside the entry and is what a person types.
        m_pairings.insert(deviceCode, p);
        const QString base = baseUrl();
        return jsonReply(QJsonObject{{QStringLiteral("device_code"), deviceCode},
                                     {QStringLiteral("user_code"), p.userCode},
                                     {QStringLiteral("verification_uri"), base + QStringLiteral("/pair")},
                                     {QStringLiteral("verification_uri_complete"), base + QStringLiteral("/pair?code=") + p.userCode},
                                     {QStringLiteral("expires_in"), 300},
                                     {QStringLiteral("interval"), 2}});
    }
    return errorReply(404, QStringLiteral("not_found"));
}

bool FakeTavoroBackend::approvePairing(const QString &userCode, const Playlist &playlist)
{
    std::lock_guard lock(m_stateMutex);
    // Entries are keyed by device code, so finding one by its user code takes a scan. Expired
    // entries are passed over like foreign ones, and a code that matches nothing gives false.
    for (auto &p : m_pairings) {
        if (p.userCode != userCode || p.expiresAt <= nowLocked())
            continue;
        auto profile = m_profiles.find(p.profileId);
        // The profile may have gone since the pairing began. The pairing then stays unapproved and
        // its polls keep answering authorization_pending until it expires.
        if (profile == m_profiles.end())
            return false;
        // The playlist is written before approved is set, so an approved entry implies a profile
        // that already holds it.
        profile->playlist = playlist;
        p.approved = true;
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ identity providers

void FakeTavoroBackend::setGoogleAccount(const QString &email)
{
    std::lock_guard lock(m_stateMutex);
    // Setting an account also clears a scripted error, so the next authorisation succeeds.
    // setGoogleError leaves the email alone, and its error wins for as long as it is not empty.
    // The Apple pair below follows the same rule.
    m_googleEmail = email;
    m_googleError.clear();
}

void FakeTavoroBackend::setGoogleError(const QString &error)
{
    std::lock_guard lock(m_stateMutex);
    m_googleError = error;
}

void FakeTavoroBackend::setAppleAccount(const QString &email)
{
    std::lock_guard lock(m_stateMutex);
    m_appleEmail = email;
    m_appleError.clear();
}

void FakeTavoroBackend::setAppleError(const QString &error)
{
    std::lock_guard lock(m_stateMutex);
    m_appleError = error;
}

// One value serves three places: the authorisation page compares client_id with it, the token
// endpoint compares it again, and the identity token carries it as its audience.
QString FakeTavoroBackend::googleClientId() const
{
    return QStringLiteral("tavoro-desktop.apps.googleusercontent.com");
}

namespace {

bool isLoopbackRedirect(const QUrl &url)
{
    const QHostAddress host(url.host());
    return url.scheme() == QLatin1String("http") && url.port() > 0 &&
           (url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback()));
}

QString withQuery(QUrl url, const QList<std::pair<QString, QString>> &items)
{
    // Starts from the query the URL already has, so parameters in the caller's redirect address
    // survive and the new items follow them.
    QUrlQuery query(url);
    // Values are percent-encoded before they are added, since QUrlQuery would leave a plus sign as
    // it is and a receiver may read that as a space. A state of "a+b" travels as a%2Bb. Keys are
    // added as given, so they must be plain names.
    for (const auto &[k, v] : items)
        query.addQueryItem(k, QString::fromLatin1(QUrl::toPercentEncoding(v)));
    url.setQuery(query);
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

FakeReply FakeTavoroBackend::oauthRoute(const FakeRequest &request)
{
    const QDateTime t = nowLocked();
    if (request.path == QLatin1String("/o/oauth2/v2/auth")) {
        const QUrl redirect(request.param(QStringLiteral("redirect_uri")));
        // PKCE is required, with S256 as the one accepted method. A bad request is answered with
        // an error page and not with a redirect, because the redirect address itself may be what
        // failed the check.
        if (!isLoopbackRedirect(redirect) || request.param(QStringLiteral("response_type")) != QLatin1String("code") ||
            request.param(QStringLiteral("code_challenge_method")) != QLatin1String("S256") ||
            request.param(QStringLiteral("code_challenge")).isEmpty() || request.param(QStringLiteral("client_id")) != googleClientId())
            return htmlReply(QStringLiteral("Error"), QStringLiteral("<p>invalid_request</p>"), 400);
        const QString state = request.param(QStringLiteral("state"));
        QList<std::pair<QString, QString>> items;
        if (!m_googleError.isEmpty()) {
            // A scripted error travels to the client's own redirect address, as a refusal by the
            // user would, and no code is issued for it.
            items = {{QStringLiteral("error"), m_googleError}};
        } else {
            const QString code = randomCode(24);
            // The grant is a list read by position at the token endpoint: 0 the challenge, 1 the
            // redirect address, 2 the email. The email is fixed now, so a later setGoogleAccount
            // does not change who this code signs in.
            m_googleCodes.insert(code, {request.param(QStringLiteral("code_challenge")), redirect.toString(), m_googleEmail});
            items = {{QStringLiteral("code"), code}};
        }
        // state is echoed on success and on error alike, and left out if the client sent none.
        if (!state.isEmpty())
            items.append({QStringLiteral("state"), state});
        return redirectTo(withQuery(redirect, items));
    }
    if (request.path == QLatin1String("/token") && request.method == "POST") {
        const QUrlQuery form(QString::fromUtf8(request.body));
        const auto field = [&](const char *key) { return form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded); };
        const auto it = m_googleCodes.constFind(field("code"));
        if (field("grant_type") != QLatin1String("authorization_code") || it == m_googleCodes.cend())
            return errorReply(400, QStringLiteral("invalid_grant"));
        // Copied out of the table because the next statement removes the entry the iterator points
        // at.
        const QStringList grant = *it;
        // The code is spent before the verifier is checked, so an attempt with a wrong verifier
        // uses it up and a retry gets invalid_grant.
        m_googleCodes.remove(field("code"));
        // S256 of RFC 7636: the SHA-256 of the verifier in URL-safe base64 without padding. The 32
        // bytes of the hash make 43 characters; leaving the "=" on would give 44 and match no
        // challenge.
        const QByteArray challenge = QCryptographicHash::hash(field("code_verifier").toUtf8(), QCryptographicHash::Sha256)
                                         .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        // The redirect address is compared with the spelling QUrl::toString() gave when the code
        // was issued, and the client id is checked a second time. The three mismatches share one
        // error, as does an unknown code above.
        if (QString::fromLatin1(challenge) != grant[0] || field("redirect_uri") != grant[1] || field("client_id") != googleClientId())
            return errorReply(400, QStringLiteral("invalid_grant"));
        // exp is in whole seconds since the epoch, one hour from the fake's clock, matching the
        // expires_in of the reply.
        const QString idToken = makeJwt({{QStringLiteral("iss"), QStringLiteral("google")},
                                         {QStringLiteral("aud"), googleClientId()},
                                         {QStringLiteral("email"), grant[2]},
                                         {QStringLiteral("email_verified"), true},
                                         {QStringLiteral("exp"), double(t.addSecs(3600).toSecsSinceEpoch())}});
        return jsonReply(QJsonObject{{QStringLiteral("id_token"), idToken},
                                     {QStringLiteral("access_token"), randomCode(32)},
                                     {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                     {QStringLiteral("expires_in"), 3600}});
    }
    if (request.path == QLatin1String("/auth/apple/start")) {
        bool ok = false;
        const int port = request.param(QStringLiteral("port")).toInt(&ok);
        const QString state = request.param(QStringLiteral("state"));
        // toInt() clears ok for an absent or non-numeric port, and the range test then keeps 1 to
        // 65535. Unlike the Google page, this one insists on a state.
        if (!ok || port <= 0 || port > 65535 || state.isEmpty())
            return htmlReply(QStringLiteral("Error"), QStringLiteral("<p>invalid_request</p>"), 400);
        QList<std::pair<QString, QString>> items{{QStringLiteral("state"), state}};
        if (!m_appleError.isEmpty()) {
            items.append({QStringLiteral("error"), m_appleError});
        } else {
            // The identity token goes back in the redirect itself, so there is no code to exchange
            // afterwards. It holds for ten minutes.
            items.append({QStringLiteral("id_token"), makeJwt({{QStringLiteral("iss"), QStringLiteral("apple")},
                                                               {QStringLiteral("email"), m_appleEmail},
                                                               {QStringLiteral("exp"), double(t.addSecs(600).toSecsSinceEpoch())}})});
        }
        // The client supplies just a port; the host is fixed to the loopback address, so the
        // redirect cannot lead off the machine.
        return redirectTo(withQuery(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), items));
    }
    return errorReply(404, QStringLiteral("not_found"));
}

// ------------------------------------------------------------------ configuration, information, support, AI

void FakeTavoroBackend::setTmdbKey(const QString &key)
{
    std::lock_guard lock(m_stateMutex);
    m_tmdbKey = key;
}

namespace {
// The archive as the backend unpacks it: one gzip member, checked to its end.
std::optional<QByteArray> gunzipPart(const FakeFormPart &part)
{
    if (!part.content.startsWith(QByteArray("\x1f\x8b", 2)))
        return std::nullopt;
    // Zeroing the structure sets zlib's allocator pointers to null, which tells it to use its own,
    // and leaves no stale input before inflateInit2 reads it.
    z_stream z{};
    // 15 is the largest window and the added 16 makes zlib accept the gzip wrapper alone, so raw
    // deflate and zlib streams are refused.
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(part.content.constData()));
    z.avail_in = uInt(part.content.size());
    QByteArray out;
    char buffer[64 * 1024];
    int rc = Z_OK;
    // Each pass refills the 64 KiB buffer and appends what was produced. The loop ends on
    // Z_STREAM_END, which zlib reports after checking the member's checksum and length, or on an
    // error. An archive of 150 KiB of text takes at least three passes.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        // No input left and room still in the buffer means that the stream stopped before its end
        // mark. A full buffer is not proof of that, as zlib may hold more output, so the loop then
        // goes round again.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            rc = Z_DATA_ERROR; // cut short
    }
    inflateEnd(&z);
    // Partial output is thrown away. A valid archive of an empty text gives an empty array, which
    // is still a value and differs from nullopt.
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}
} // namespace

void FakeTavoroBackend::setAppRelease(const QString &version, const QString &minimumSupported)
{
    std::lock_guard lock(m_stateMutex);
    m_releaseVersion = version;
    m_releaseMinimum = minimumSupported;
}

void FakeTavoroBackend::setLinuxDownload(const QString &url, const QString &sha256)
{
    std::lock_guard lock(m_stateMutex);
    m_linuxUrl = url;
    m_linuxSha256 = sha256;
}

void FakeTavoroBackend::setRawReleaseVersion(const QJsonValue &version)
{
    std::lock_guard lock(m_stateMutex);
    // Takes any JSON value, so /app-version can be made to send a number or null where clients
    // expect a string. Once set it outranks the version from setAppRelease.
    m_rawReleaseVersion = version;
}

void FakeTavoroBackend::setReleaseNotes(const QString &lang, const QList<std::pair<QString, QString>> &notes)
{
    std::lock_guard lock(m_stateMutex);
    // Replaces the whole list for that language. Notes stored under an empty language serve the
    // languages that have none of their own.
    m_releaseNotes[lang] = notes;
}

QList<FakeTavoroBackend::SupportReport> FakeTavoroBackend::supportReports() const
{
    std::lock_guard lock(m_stateMutex);
    return m_supportReportList;
}

int FakeTavoroBackend::supportReportsReceived() const
{
    std::lock_guard lock(m_stateMutex);
    return m_supportReports;
}

FakeReply FakeTavoroBackend::infoRoute(const FakeRequest &request)
{
    const QString &path = request.path;
    // The pages and release data down to /release-notes are matched before the session check, so
    // they answer without signing in. A new public path has to be added above that check.
    if (path == QLatin1String("/health"))
        return FakeReply::text("ok");
    if (path == QLatin1String("/terms") || path == QLatin1String("/privacy")) {
        const bool terms = path == QLatin1String("/terms");
        return htmlReply(terms ? QStringLiteral("Terms of use") : QStringLiteral("Privacy policy"),
                         QStringLiteral("<h1>%1</h1><p>Language: %2</p>")
                             .arg(terms ? QStringLiteral("Terms of use") : QStringLiteral("Privacy policy"),
                                  request.param(QStringLiteral("lang")).toHtmlEscaped()));
    }
    if (path == QLatin1String("/app-version")) {
        std::lock_guard lock(m_stateMutex);
        QJsonObject o{{QStringLiteral("version"), m_rawReleaseVersion.value_or(QJsonValue(m_releaseVersion))}};
        // Optional parts are left out rather than sent empty: no minimum_supported without a
        // minimum, and no downloads without a Linux address.
        if (!m_releaseMinimum.isEmpty())
            o.insert(QStringLiteral("minimum_supported"), m_releaseMinimum);
        if (!m_linuxUrl.isEmpty()) {
            o.insert(QStringLiteral("downloads"),
                     QJsonObject{{QStringLiteral("linux"), QJsonObject{{QStringLiteral("url"), m_linuxUrl},
                                                                      {QStringLiteral("sha256"), m_linuxSha256},
                                                                      {QStringLiteral("format"), QStringLiteral("tar.gz")}}}});
        }
        return jsonReply(o);
    }
    if (path == QLatin1String("/release-notes")) {
        std::lock_guard lock(m_stateMutex);
        const QString lang = request.param(QStringLiteral("lang"));
        // The lookup goes from the exact language to the entry under the empty one and then to the
        // built-in note. With notes set for "fr" alone, "de" falls through to the built-in English
        // text. A scripted empty list counts as found and gives no releases.
        auto scripted = m_releaseNotes.find(lang);
        if (scripted == m_releaseNotes.end())
            scripted = m_releaseNotes.find(QString());
        if (scripted != m_releaseNotes.end()) {
            QJsonArray releases;
            for (const auto &[version, notes] : scripted->second)
                releases.append(QJsonObject{{QStringLiteral("version"), version}, {QStringLiteral("notes"), notes}});
            return jsonReply(QJsonObject{{QStringLiteral("releases"), releases}});
        }
        const bool french = lang == QLatin1String("fr");
        QJsonArray releases{QJsonObject{{QStringLiteral("version"), m_releaseVersion},
                                        {QStringLiteral("notes"), french ? QStringLiteral("Première version de démonstration.")
                                                                         : QStringLiteral("First demo release.")}}};
        return jsonReply(QJsonObject{{QStringLiteral("releases"), releases}});
    }

    FakeReply refusal;
    Account *account = authorised(request, refusal);
    if (!account)
        return refusal;
    if (path == QLatin1String("/config/tmdb-key") && request.method == "GET")
        return jsonReply(QJsonObject{{QStringLiteral("tmdbApiKey"), m_tmdbKey}});
    if (path == QLatin1String("/support/report") && request.method == "POST") {
        const FakeFormPart *log = request.part("log");
        if (!log)
            return errorReply(400, QStringLiteral("log_required"));
        qint64 total = 0;
        // The limit is on the compressed bytes of all the parts together, and it is tested before
        // anything is unpacked. Exactly 20 MiB, 20971520 bytes, still passes.
        for (const auto &p : request.parts)
            total += p.content.size();
        if (total > 20 * 1024 * 1024)
            return errorReply(413, QStringLiteral("too_large"));
        SupportReport report;
        const auto logText = gunzipPart(*log);
        if (!logText)
            return errorReply(400, QStringLiteral("invalid_archive"));
        report.logText = *logText;
        // The catalogue may be absent, but one that is sent must unpack, or the whole report is
        // refused.
        if (const FakeFormPart *catalog = request.part("catalog")) {
            report.catalogText = gunzipPart(*catalog);
            if (!report.catalogText)
                return errorReply(400, QStringLiteral("invalid_archive"));
        }
        if (const FakeFormPart *message = request.part("message"))
            report.message = QString::fromUtf8(message->content);
        report.accountEmail = account->email;
        report.uploadBytes = total;
        // Counted after both archives have been accepted, so refused uploads leave no gap in the
        // ids: the first stored report is rep-1, whatever failed before it.
        ++m_supportReports;
        report.id = QStringLiteral("rep-%1").arg(m_supportReports);
        m_supportReportList.append(report);
        return jsonReply(QJsonObject{{QStringLiteral("report_id"), report.id}});
    }
    if (path == QLatin1String("/ai/suggestions") && request.method == "POST") {
        const QJsonObject body = bodyObject(request);
        const QString prompt = body.value(QStringLiteral("prompt")).toString().trimmed();
        if (prompt.isEmpty())
            return errorReply(400, QStringLiteral("prompt_required"));
        // A missing or non-numeric limit becomes 50, and the result is kept within 1 to 50: 0
        // gives 1 and 80 gives 50.
        const int limit = std::clamp(body.value(QStringLiteral("limit")).toInt(50), 1, 50);
        // A scripted reply is sent as it is, with limit and locale ignored. An empty array is a
        // script too; setting nullopt is what brings the generated suggestions back.
        const QJsonArray suggestions =
            m_aiReply ? *m_aiReply : FakeAiSuggester(m_aiFilms, m_aiShows).suggest(prompt, body.value(QStringLiteral("locale")).toString(), limit);
        FakeReply reply = jsonReply(QJsonObject{{QStringLiteral("suggestions"), suggestions}, {QStringLiteral("model"), QStringLiteral("fake-1")}});
        reply.delay = std::chrono::milliseconds(m_aiDelayMs.load());
        return reply;
    }
    return errorReply(404, QStringLiteral("not_found"));
}

// ------------------------------------------------------------------ AI

QList<FakeTavoroBackend::AiRequest> FakeTavoroBackend::aiRequests() const
{
    std::lock_guard lock(m_stateMutex);
    return m_aiRequests;
}

void FakeTavoroBackend::setAiLibrary(int films, int shows)
{
    std::lock_guard lock(m_stateMutex);
    m_aiFilms = films;
    m_aiShows = shows;
}

void FakeTavoroBackend::setAiReply(std::optional<QJsonArray> suggestions)
{
    std::lock_guard lock(m_stateMutex);
    m_aiReply = std::move(suggestions);
}

void FakeTavoroBackend::setAiDailySearches(int searches)
{
    std::lock_guard lock(m_stateMutex);
    m_aiDailySearches = std::max(0, searches);
}

void FakeTavoroBackend::failAiNext(AiFailure failure, int times, int retryAfterSeconds)
{
    // Builds a 429 whose waiting time sits in one place only, the body or the Retry-After header,
    // so that a client's reading of each can be exercised apart. The scope is in the body in both
    // forms.
    const auto quota = [retryAfterSeconds](const char *scope, bool inHeader) {
        QJsonObject body{{QStringLiteral("error"), QStringLiteral("quota_exceeded")}, {QStringLiteral("scope"), QLatin1String(scope)}};
        if (!inHeader)
            body.insert(QStringLiteral("retry_after_seconds"), retryAfterSeconds);
        FakeReply reply = FakeReply::json(QJsonDocument(body), 429);
        if (inHeader)
            reply.headers.push_back({"Retry-After", QByteArray::number(retryAfterSeconds)});
        return reply;
    };
    FakeReply reply;
    switch (failure) {
    case AiFailure::unavailable:
        reply = FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("error"), QStringLiteral("ai_unavailable")}}), 503);
        break;
    case AiFailure::quotaDayInBody:
        reply = quota("day", false);
        break;
    case AiFailure::quotaMinuteInBody:
        reply = quota("minute", false);
        break;
    case AiFailure::quotaDayInHeader:
        reply = quota("day", true);
        break;
    case AiFailure::quotaMinuteInHeader:
        reply = quota("minute", true);
        break;
    case AiFailure::serverError:
        reply = FakeReply::error(500);
        break;
    case AiFailure::dropped:
        reply.mode = FakeReply::Mode::drop;
        break;
    }
    // The pattern is anchored at both ends, so the failure applies to this endpoint alone, and
    // times is handed on to failNext.
    failNext(QStringLiteral("^/ai/suggestions$"), reply, times);
}

// ------------------------------------------------------------------ demo

void FakeTavoroBackend::seedDemoViewing(const QString &profileId)
{
    // films of the demo panel's library part watched over the last days, and a few favourites
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Positions and lengths are given in minutes and stored in seconds: watched(5012, 48, 121, 2)
    // is stopped at 2880 of 7260 seconds, two hours ago.
    const auto watched = [&now](qint64 id, int positionMinutes, int durationMinutes, int hoursAgo) {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("vod")},
                           {QStringLiteral("item_id"), QString::number(id)},
                           {QStringLiteral("position_seconds"), positionMinutes * 60},
                           {QStringLiteral("duration_seconds"), durationMinutes * 60},
                           {QStringLiteral("watched_at"), now.addSecs(-3600 * hoursAgo).toString(Qt::ISODateWithMs)}};
    };
    // episodes of two shows: one stopped in its second episode, one whose first season ended
    const auto episode = [&now](qint64 seriesId, qint64 id, int positionMinutes, int hoursAgo) {
        // item_id is written as a string but series_id as a number. Episodes all last 52 minutes,
        // so a position of 52 means watched to the end.
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("series")},
                           {QStringLiteral("item_id"), QString::number(id)},
                           {QStringLiteral("series_id"), seriesId},
                           {QStringLiteral("position_seconds"), positionMinutes * 60},
                           {QStringLiteral("duration_seconds"), 52 * 60},
                           {QStringLiteral("watched_at"), now.addSecs(-3600 * hoursAgo).toString(Qt::ISODateWithMs)}};
    };
    seedProfileRecords(profileId, QStringLiteral("history"),
                       {watched(5012, 48, 121, 2), watched(5040, 15, 98, 26), watched(5107, 92, 134, 50), watched(5233, 130, 132, 70),
                        episode(9001, 90010, 52, 30), episode(9001, 90011, 21, 5), episode(9002, 90020, 52, 80),
                        episode(9002, 90021, 51, 60), episode(9002, 90022, 52, 8)});
    const auto favourite = [](const char *type, qint64 id) {
        return QJsonObject{{QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("item_id"), QString::number(id)}};
    };
    seedProfileRecords(profileId, QStringLiteral("favorites"),
                       {favourite("vod", 5003), favourite("vod", 5077), favourite("vod", 5150), favourite("vod", 5201),
                        favourite("series", 9004), favourite("series", 9031), favourite("live", 101), favourite("live", 102),
                        favourite("live", 1101), favourite("live", 1201), favourite("live", 1300)});
    // one favourite folder holding the two news channels, stored as the app stores it
    const QString ms = QString::number(now.addDays(-3).toMSecsSinceEpoch());
    // arg() replaces every %1, so the folder and both item times share one timestamp, three days
    // back. The ids 102 and 1101 are also among the live favourites seeded above; keep the two in
    // step.
    const QString folders = QStringLiteral(R"({"v":1,"folders":[{"id":"fdemonews","name":"News","t":%1}],)"
                                           R"("items":{"102":"fdemonews","1101":"fdemonews"},"times":{"102":%1,"1101":%1}})")
                                .arg(ms);
    // The folder document is stored as a string inside the record, not as a nested object.
    seedProfileRecords(profileId, QStringLiteral("preferences"),
                       {QJsonObject{{QStringLiteral("key"), QStringLiteral("live_favorite_folders")}, {QStringLiteral("value"), folders}}});
    seedDemoFollows(profileId);
}

void FakeTavoroBackend::seedDemoFollows(const QString &profileId)
{
    // three Ligue 1 matches of one club against three sides watched over the last days (a club
    // counts once per opponent): the viewer follows it, and the hub's table opens around it
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonArray watches;
    // i also sets the age: the first match lies one day back and the third three days. Its place
    // in the "f" value keeps the three entries distinct.
    const QStringList opponents = {QStringLiteral("OGC Nice"), QStringLiteral("FC Nantes"), QStringLiteral("RC Lens")};
    for (int i = 0; i < opponents.size(); ++i)
        watches.append(QJsonObject{{QStringLiteral("s"), QStringLiteral("football")},
                                   {QStringLiteral("c"), QStringLiteral("Ligue 1")},
                                   {QStringLiteral("t"), QJsonArray{QStringLiteral("Montpellier HSC"), opponents[i]}},
                                   {QStringLiteral("f"), QStringLiteral("football:demo-follow-%1").arg(i)},
                                   {QStringLiteral("a"), now - (i + 1) * 86400000LL}});
    const QString value = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("w"), watches}, {QStringLiteral("r"), QJsonArray()}})
                                                .toJson(QJsonDocument::Compact));
    seedProfileRecords(profileId, QStringLiteral("preferences"),
                       {QJsonObject{{QStringLiteral("key"), QStringLiteral("sports_watches")}, {QStringLiteral("value"), value}}});
}

FakeTavoroBackend::Demo FakeTavoroBackend::seedDemo(const QString &panelUrl, const QString &panelUsername, const QString &panelPassword,
                                                  bool withViewing)
{
    Demo demo{QStringLiteral("demo@tavoro.test"), QStringLiteral("demo-password")};
    // Running over a kept state must not create the account twice, so this branch only brings the
    // old data up to date and leaves the profiles' other contents alone.
    if (hasAccount(demo.email)) {
        QString unfollowed;
        {
            std::lock_guard lock(m_stateMutex);
            const QString accountId = accountByEmail(demo.email)->id;
            for (Profile &p : m_profiles) {
                const QUrl kept(p.playlist.xtreamUrl);
                // Only playlists on the loopback panel with the same username are moved to
                // panelUrl, which may have a new port in this run. A playlist someone pointed at
                // another host is kept.
                if (p.accountId == accountId && kept.host() == QLatin1String("127.0.0.1") && p.playlist.xtreamUsername == panelUsername)
                    p.playlist.xtreamUrl = panelUrl;
                // a demo kept from before the viewer followed a club
                if (withViewing && p.accountId == accountId && p.name == QLatin1String("Anna") && !p.preferences.contains(QStringLiteral("sports_watches")))
                    unfollowed = p.id;
            }
        }
        // The id was noted inside the locked block and is used after it, so seedDemoFollows runs
        // with the mutex released.
        if (!unfollowed.isEmpty())
            seedDemoFollows(unfollowed);
        std::lock_guard lock(m_stateMutex);
        saveStateFile();
        return demo;
    }
    addAccount(demo.email, demo.password, true);
    Playlist playlist;
    playlist.xtreamUrl = panelUrl;
    playlist.xtreamUsername = panelUsername;
    playlist.xtreamPassword = panelPassword;
    // Anna alone gets the panel's playlist and the viewing records; the Kids profile is added
    // without a playlist.
    const QString anna = addProfile(demo.email, QStringLiteral("Anna"), QStringLiteral("a01"), 0xFF7E57C2, playlist);
    if (withViewing)
        seedDemoViewing(anna);
    addProfile(demo.email, QStringLiteral("Kids"), QStringLiteral("a05"), 0xFFE57373);
    saveStateFile();
    return demo;
}

} // namespace tavoro::fakes
