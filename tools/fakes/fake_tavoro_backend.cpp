/*
 * Plays the account backend over HTTP from state held in memory, with controls for a test to add
 * accounts, expire tokens, move the clock and queue failures. A request enters handle, which takes
 * m_stateMutex and records the outcome; route applies the AI quota and queued failures, and answer
 * picks the handler by path. Sign-in and refresh both end in tokenPair, which enters the new
 * tokens in m_tokens, where authorised later looks them up. Code under handle already holds the
 * mutex, so it uses helpers that take no lock, while test calls such as addAccount take it
 * themselves.
 */
#include "fake_tavoro_backend.h"

#include "fake_tavoro_backend_util.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrl>

#include <cstdio>

namespace tavoro::fakes {

using namespace backendfake;

namespace {
const QByteArray kJwtSecret = QByteArrayLiteral("fake-backend-signing-key");
} // namespace

FakeTavoroBackend::FakeTavoroBackend() : FakeTavoroBackend(Options{}) {}

FakeTavoroBackend::FakeTavoroBackend(Options options) : FakeServer(options)
{
    routeRegex("*", QRegularExpression(QStringLiteral(".*")), [this](const FakeRequest &r) { return handle(r); });
    routeRegex("POST", QRegularExpression(QStringLiteral("/api/([0-9]+)/store/")), [this](const FakeRequest &r) {
        if (!r.header("x-sentry-auth").contains("sentry_key=demo-key"))
            return FakeReply::error(401, R"({"detail":"bad key"})");
        const QJsonDocument doc = QJsonDocument::fromJson(r.body);
        if (!doc.isObject())
            return FakeReply::error(400, R"({"detail":"bad event"})");
        std::lock_guard lock(m_stateMutex);
        m_crashReports.append(doc.object());
        return FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("id"), doc.object().value(QStringLiteral("event_id"))}}));
    });
}

QList<QJsonObject> FakeTavoroBackend::crashReportsReceived() const
{
    std::lock_guard lock(m_stateMutex);
    return m_crashReports;
}

QString FakeTavoroBackend::crashReportDsn() const
{
    // The user part is the key the store route looks for, and project 1 makes a client post to
    // /api/1/store/, which that route's pattern accepts.
    return QStringLiteral("http://demo-key@127.0.0.1:%1/1").arg(port());
}

FakeTavoroBackend::~FakeTavoroBackend()
{
    // Stopped here, before the members go, because the route handlers capture this and use
    // m_stateMutex.
    stop();
}

// ------------------------------------------------------------------ clock

QDateTime FakeTavoroBackend::now() const
{
    // A pinned clock stands still until advance() is called: setNow(12:00) and then advance(90 s)
    // gives 12:01:30. Unpinned, real time runs on with the offset added. No lock is taken, so it
    // may be called with or without m_stateMutex held.
    const qint64 base = m_clockPinned ? m_pinnedMs.load() : QDateTime::currentMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(base + m_clockOffsetMs.load(), Qt::UTC);
}

QDateTime FakeTavoroBackend::nowLocked() const
{
    return now();
}

void FakeTavoroBackend::advance(std::chrono::milliseconds by)
{
    m_clockOffsetMs += by.count();
}

void FakeTavoroBackend::setNow(const QDateTime &utc)
{
    // An earlier advance() must not shift the new pin, so the offset is dropped. The pin is stored
    // before the flag is raised, so now() does not take the pinned branch before there is a value.
    m_clockOffsetMs = 0;
    m_pinnedMs = utc.toMSecsSinceEpoch();
    m_clockPinned = true;
}

// ------------------------------------------------------------------ helpers

QString FakeTavoroBackend::randomCode(int length) const
{
    // 32 characters, without I, O, 0 and 1, which are easily misread; a six-character mail code is
    // one of 32^6, about 1.07 billion.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString out;
    for (int i = 0; i < length; ++i)
        out.append(alphabet.at(QRandomGenerator::global()->bounded(alphabet.size())));
    return out;
}

// Builds header.payload.signature, each part in unpadded base64url. The signature covers the
// encoded text, not the JSON, so verifiedJwt can check the received parts without writing the JSON
// again.
QString FakeTavoroBackend::makeJwt(const QJsonObject &payload) const
{
    const auto enc = [](const QByteArray &b) {
        return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    const QByteArray head = enc(R"({"alg":"HS256","typ":"JWT"})");
    const QByteArray body = enc(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    const QByteArray signature = QMessageAuthenticationCode::hash(head + '.' + body, kJwtSecret, QCryptographicHash::Sha256);
    return QString::fromLatin1(head + '.' + body + '.' + enc(signature));
}

namespace {

// The payload of a token this fake signed; none for anything else.
std::optional<QJsonObject> verifiedJwt(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    // The signature is compared before the payload is decoded, so text signed with another key is
    // not parsed as JSON. Claims are left to the caller, as signIn does with iss.
    const QByteArray signed_ = parts[0].toLatin1() + '.' + parts[1].toLatin1();
    const QByteArray expected = QMessageAuthenticationCode::hash(signed_, kJwtSecret, QCryptographicHash::Sha256)
                                    .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    if (expected != parts[2].toLatin1())
        return std::nullopt;
    const auto payload = QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::Base64UrlEncoding);
    if (!payload)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*payload);
    return doc.isObject() ? std::optional<QJsonObject>(doc.object()) : std::nullopt;
}

} // namespace

QJsonObject FakeTavoroBackend::accountFlags(const Account &a) const
{
    return QJsonObject{{QStringLiteral("email_verified"), a.emailVerified}, {QStringLiteral("has_password"), !a.password.isEmpty()}};
}

// Issues a new access and refresh token and enters both in m_tokens, which is what makes them
// work: authorised and refresh look the string up there and go by its expiresAt, not by the exp
// claim. Pairs issued earlier stay as they are. The caller must hold m_stateMutex.
QJsonObject FakeTavoroBackend::tokenPair(const Account &account)
{
    const QDateTime t = nowLocked();
    // The jti keeps two tokens issued in the same second apart; with equal claims they would be
    // the same string and share one entry in m_tokens.
    const QString nonce = randomCode(12);
    QString access = makeJwt({{QStringLiteral("sub"), account.id},
                                    {QStringLiteral("email"), account.email},
                                    {QStringLiteral("typ"), QStringLiteral("access")},
                                    {QStringLiteral("exp"), double(t.addSecs(accessTokenLifetime.count()).toSecsSinceEpoch())},
                                    {QStringLiteral("jti"), nonce}});
    QString refresh = makeJwt({{QStringLiteral("sub"), account.id},
                                     {QStringLiteral("typ"), QStringLiteral("refresh")},
                                     {QStringLiteral("jti"), randomCode(16)}});
    if (!jwtTokens) {
        access = QStringLiteral("at-") + randomCode(32);
        refresh = QStringLiteral("rt-") + randomCode(32);
    }
    m_tokens.insert(access, Token{account.id, t.addSecs(accessTokenLifetime.count()), false, false});
    m_tokens.insert(refresh, Token{account.id, t.addSecs(refreshTokenLifetime.count()), true, false});
    return QJsonObject{{QStringLiteral("access_token"), access},
                       {QStringLiteral("refresh_token"), refresh},
                       {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                       {QStringLiteral("expires_in"), double(accessTokenLifetime.count())},
                       {QStringLiteral("account"), accountFlags(account)}};
}

// Finds the account by address, ignoring case and outer spaces in the argument, or gives null. The
// pointer leads into m_accounts, so it must not be kept once the mutex is released or the map
// changes.
FakeTavoroBackend::Account *FakeTavoroBackend::accountByEmail(const QString &email)
{
    for (auto it = m_accounts.begin(); it != m_accounts.end(); ++it) {
        if (it->email.compare(email.trimmed(), Qt::CaseInsensitive) == 0)
            return &*it;
    }
    return nullptr;
}

const FakeTavoroBackend::Account *FakeTavoroBackend::accountByEmail(const QString &email) const
{
    return const_cast<FakeTavoroBackend *>(this)->accountByEmail(email);
}

FakeTavoroBackend::Account *FakeTavoroBackend::accountById(const QString &id)
{
    auto it = m_accounts.find(id);
    return it == m_accounts.end() ? nullptr : &*it;
}

// Gives the account behind an access token, or null with refusal filled in, which the caller
// returns as it is. On success refusal is left alone.
FakeTavoroBackend::Account *FakeTavoroBackend::authorised(const FakeRequest &request, FakeReply &refusal)
{
    const QByteArray header = request.header("authorization");
    if (!header.startsWith("Bearer ")) {
        refusal = errorReply(401, QStringLiteral("missing_token"));
        return nullptr;
    }
    const auto it = m_tokens.constFind(QString::fromLatin1(header.mid(7)));
    // A refresh token is refused here, as it is good only for /auth/refresh. This comes before the
    // expiry test, so a token both revoked and expired is reported as invalid_token, while
    // token_expired means that only its time has run out.
    if (it == m_tokens.constEnd() || it->refresh || it->revoked) {
        refusal = errorReply(401, QStringLiteral("invalid_token"));
        return nullptr;
    }
    if (it->expiresAt <= nowLocked()) {
        refusal = errorReply(401, QStringLiteral("token_expired"));
        return nullptr;
    }
    Account *account = accountById(it->accountId);
    if (!account)
        refusal = errorReply(401, QStringLiteral("invalid_token"));
    return account;
}

// ------------------------------------------------------------------ accounts (test API)

QString FakeTavoroBackend::addAccount(const QString &email, const QString &password, bool emailVerified)
{
    std::lock_guard lock(m_stateMutex);
    Account a;
    a.id = QStringLiteral("acc-%1").arg(m_nextId++);
    a.email = email.trimmed();
    a.password = password;
    a.emailVerified = emailVerified;
    if (!emailVerified) {
        // Counts as a mail just sent, so /auth/resend-verification answers 429 until the clock has
        // moved 60 seconds on.
        a.verifyCode = randomCode(6);
        a.lastVerificationMail = nowLocked();
    }
    m_accounts.insert(a.id, a);
    return a.id;
}

bool FakeTavoroBackend::hasAccount(const QString &email) const
{
    std::lock_guard lock(m_stateMutex);
    return accountByEmail(email) != nullptr;
}

QString FakeTavoroBackend::lastMailedCode(const QString &email, const QString &purpose) const
{
    std::lock_guard lock(m_stateMutex);
    const Account *a = accountByEmail(email);
    if (!a)
        return {};
    return purpose == QLatin1String("reset") ? a->resetCode : a->verifyCode;
}

bool FakeTavoroBackend::isEmailVerified(const QString &email) const
{
    std::lock_guard lock(m_stateMutex);
    const Account *a = accountByEmail(email);
    return a && a->emailVerified;
}

void FakeTavoroBackend::revokeAllTokens(const QString &email)
{
    std::lock_guard lock(m_stateMutex);
    const Account *a = accountByEmail(email);
    if (!a)
        return;
    for (auto &t : m_tokens) {
        if (t.accountId == a->id)
            t.revoked = true;
    }
}

void FakeTavoroBackend::expireAccessTokens(const QString &email)
{
    std::lock_guard lock(m_stateMutex);
    const Account *a = accountByEmail(email);
    if (!a)
        return;
    // Only access tokens are moved into the past; the refresh tokens are untouched, so a client
    // meets token_expired and can recover through /auth/refresh.
    const QDateTime past = nowLocked().addSecs(-1);
    for (auto &t : m_tokens) {
        if (t.accountId == a->id && !t.refresh)
            t.expiresAt = past;
    }
}

QJsonObject FakeTavoroBackend::issueTokens(const QString &email)
{
    std::lock_guard lock(m_stateMutex);
    const Account *a = accountByEmail(email);
    return a ? tokenPair(*a) : QJsonObject();
}

// ------------------------------------------------------------------ failures and dispatch

void FakeTavoroBackend::failNext(const QString &pathPattern, const FakeReply &reply, int times)
{
    std::lock_guard lock(m_stateMutex);
    // The pattern must match the whole path: /profiles does not catch /profiles/p1, while
    // /profiles/.* does. The method is not compared. An empty last field marks a real failure, a
    // set one a mere delay.
    m_failures.push_back({QRegularExpression(QRegularExpression::anchoredPattern(pathPattern)), reply, times, std::nullopt});
}

void FakeTavoroBackend::delayNext(const QString &pathPattern, std::chrono::milliseconds delay, int times)
{
    std::lock_guard lock(m_stateMutex);
    m_failures.push_back({QRegularExpression(QRegularExpression::anchoredPattern(pathPattern)), FakeReply{}, times, delay});
}

void FakeTavoroBackend::clearFailures()
{
    std::lock_guard lock(m_stateMutex);
    m_failures.clear();
}

int FakeTavoroBackend::requestsTo(const QString &method, const QString &path) const
{
    int n = 0;
    for (const FakeRequest &r : requests()) {
        if (r.method == method.toUtf8() && r.path == path)
            ++n;
    }
    return n;
}

QString FakeTavoroBackend::Served::line() const
{
    return QStringLiteral("%1 %2 profile=%3 status=%4")
        .arg(QString::fromLatin1(method), path, profileId.isEmpty() ? QStringLiteral("-") : profileId)
        .arg(status);
}

QList<FakeTavoroBackend::Served> FakeTavoroBackend::served() const
{
    std::lock_guard lock(m_stateMutex);
    return m_served;
}

FakeReply FakeTavoroBackend::handle(const FakeRequest &request)
{
    std::lock_guard lock(m_stateMutex);
    const FakeReply reply = route(request);
    const bool unanswered = reply.mode == FakeReply::Mode::drop || reply.mode == FakeReply::Mode::hang;
    // Status 0 records that the client got no HTTP answer, so the log does not show the reply's
    // own status.
    Served entry{request.method, request.path, {}, unanswered ? 0 : reply.status};
    // Position 10 is just past /profiles/, and the text up to the next slash is the id:
    // /profiles/p7/list gives p7.
    if (request.path.startsWith(QLatin1String("/profiles/")))
        entry.profileId = request.path.mid(10).section(QLatin1Char('/'), 0, 0);
    if (logServed)
        std::fprintf(stderr, "[fake-backend] %s\n", qPrintable(entry.line()));
    m_served.append(std::move(entry));
    return reply;
}

// Decides whether a request meets a refusal, a queued failure or its real handler. Refresh calls
// and AI requests are recorded first, so they count even when a queued failure answers them.
FakeReply FakeTavoroBackend::route(const FakeRequest &request)
{
    if (request.method == "POST" && request.path == QLatin1String("/auth/refresh"))
        ++m_refreshCalls;
    if (request.method == "POST" && request.path == QLatin1String("/ai/suggestions")) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const auto number = [&body](const char *key) -> std::optional<int> {
            const QJsonValue v = body.value(QLatin1String(key));
            return v.isDouble() ? std::optional<int>(v.toInt()) : std::nullopt;
        };
        m_aiRequests.append({body.value(QStringLiteral("prompt")).toString(), body.value(QStringLiteral("locale")).toString(),
                             body.value(QStringLiteral("scope")).toString(), number("limit"), number("previous_kept"),
                             number("previous_returned")});
        // The present request is already in the list: with a limit of 3 the fourth is refused. A
        // limit of 0 or less means none. The refusal returns before the queued failures are tried,
        // so it uses none of them up.
        if (m_aiDailySearches > 0 && m_aiRequests.size() > m_aiDailySearches) {
            FakeReply refused = FakeReply::json(QJsonDocument(QJsonObject{{QStringLiteral("error"), QStringLiteral("quota_exceeded")},
                                                                          {QStringLiteral("scope"), QStringLiteral("day")},
                                                                          {QStringLiteral("retry_after_seconds"), 3600}}),
                                                429);
            return refused;
        }
    }
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        if (!it->pattern.match(request.path).hasMatch())
            continue;
        // Copied because the entry may be erased just below. With times 2 the first match leaves 1
        // and the entry stays; the second leaves 0 and removes it. Only the first matching entry
        // acts on a request, in the order they were queued.
        const Failure failure = *it;
        if (--it->times <= 0)
            m_failures.erase(it);
        if (!failure.delayOnly)
            return failure.reply;
        FakeReply reply = answer(request);
        reply.delay = *failure.delayOnly;
        saveStateIfChanging(request);
        return reply;
    }
    FakeReply reply = answer(request);
    saveStateIfChanging(request);
    return reply;
}

// Runs after the handler, so the file holds its changes. Every method but GET and HEAD counts as
// changing, refused requests included.
void FakeTavoroBackend::saveStateIfChanging(const FakeRequest &request) const
{
    if (!m_statePath.isEmpty() && request.method != "GET" && request.method != "HEAD")
        saveStateFile();
}

FakeReply FakeTavoroBackend::answer(const FakeRequest &request)
{
    const QString &path = request.path;
    if (path == QLatin1String("/auth/refresh"))
        return refresh(request);
    if (path == QLatin1String("/auth/login"))
        return signIn(request, QStringLiteral("password"));
    if (path == QLatin1String("/auth/register"))
        return signIn(request, QStringLiteral("register"));
    if (path == QLatin1String("/auth/google"))
        return signIn(request, QStringLiteral("google"));
    if (path == QLatin1String("/auth/apple"))
        return signIn(request, QStringLiteral("apple"));
    // Order matters: /auth/apple/start has to be tested ahead of the general /auth/ prefix, or
    // accountRoute would take it. The sign-in paths above are compared whole, so /auth/apple does
    // not catch it either.
    if (path.startsWith(QLatin1String("/auth/apple/start")) || path.startsWith(QLatin1String("/o/oauth2/")) ||
        path == QLatin1String("/token"))
        return oauthRoute(request);
    if (path.startsWith(QLatin1String("/auth/")) || path == QLatin1String("/api/me") || path == QLatin1String("/_fake/mailbox"))
        return accountRoute(request);
    if (path == QLatin1String("/profiles"))
        return profilesRoute(request);
    if (path.startsWith(QLatin1String("/profiles/")))
        return profileRoute(request);
    if (path.startsWith(QLatin1String("/remote/")) || path == QLatin1String("/session/ping"))
        return remoteRoute(request);
    if (path.startsWith(QLatin1String("/pairing/")) || path == QLatin1String("/pair"))
        return pairingRoute(request);
    if (path.startsWith(QLatin1String("/sports/")))
        return sportsRoute(request);
    return infoRoute(request);
}

// ------------------------------------------------------------------ sign-in and tokens

FakeReply FakeTavoroBackend::signIn(const FakeRequest &request, const QString &kind)
{
    if (request.method != "POST")
        return errorReply(405, QStringLiteral("method_not_allowed"));
    const QJsonObject body = bodyObject(request);
    // Provider sign-in: the token must be one signed with this fake's key, with iss equal to kind.
    // An access token from tokenPair has no iss and is refused.
    if (kind == QLatin1String("google") || kind == QLatin1String("apple")) {
        const QString token = body.value(kind == QLatin1String("google") ? QStringLiteral("id_token") : QStringLiteral("identity_token")).toString();
        const auto payload = verifiedJwt(token);
        if (!payload || payload->value(QStringLiteral("iss")).toString() != kind)
            return errorReply(401, QStringLiteral("invalid_identity_token"));
        const QString email = payload->value(QStringLiteral("email")).toString();
        // An address already known signs in to the existing account, whichever way that was made.
        // A new one counts as verified and has no password, so has_password is false until one is
        // set.
        Account *account = accountByEmail(email);
        if (!account) {
            Account a;
            a.id = QStringLiteral("acc-%1").arg(m_nextId++);
            a.email = email;
            a.emailVerified = true;
            account = &*m_accounts.insert(a.id, a);
        }
        return jsonReply(tokenPair(*account));
    }
    const QString email = body.value(QStringLiteral("email")).toString().trimmed();
    const QString password = body.value(QStringLiteral("password")).toString();
    if (kind == QLatin1String("register")) {
        if (email.isEmpty() || !email.contains(QLatin1Char('@')))
            return errorReply(400, QStringLiteral("invalid_email"));
        if (password.size() < 8)
            return errorReply(400, QStringLiteral("weak_password"));
        if (accountByEmail(email))
            return errorReply(409, QStringLiteral("email_taken"));
        Account a;
        a.id = QStringLiteral("acc-%1").arg(m_nextId++);
        a.email = email;
        a.password = password;
        a.emailVerified = false;
        a.verifyCode = randomCode(6);
        a.lastVerificationMail = nowLocked();
        Account &stored = *m_accounts.insert(a.id, a);
        return jsonReply(tokenPair(stored), 201);
    }
    Account *account = accountByEmail(email);
    // The empty test keeps an account without a password from being opened by a request that sends
    // none, as the two empty strings would compare equal.
    if (!account || account->password.isEmpty() || account->password != password)
        return errorReply(401, QStringLiteral("invalid_credentials"));
    return jsonReply(tokenPair(*account));
}

FakeReply FakeTavoroBackend::refresh(const FakeRequest &request)
{
    const QString token = bodyObject(request).value(QStringLiteral("refresh_token")).toString();
    auto it = m_tokens.find(token);
    if (it == m_tokens.end() || !it->refresh || it->revoked || it->expiresAt <= nowLocked())
        return errorReply(401, QStringLiteral("invalid_refresh_token"));
    Account *account = accountById(it->accountId);
    if (!account)
        return errorReply(401, QStringLiteral("invalid_refresh_token"));
    // Rotation: the refresh token just used stops working.
    it->revoked = true;
    // The old token is marked before this call, because tokenPair inserts into m_tokens and the
    // iterator should not be used after that. The access token issued with the old one works until
    // its own expiry.
    return jsonReply(tokenPair(*account));
}

// The first four routes work without a token, as their callers may have none; past them each path
// needs one, so an unknown /auth/ path without a token gets 401, not 404.
FakeReply FakeTavoroBackend::accountRoute(const FakeRequest &request)
{
    const QString &path = request.path;
    const QJsonObject body = bodyObject(request);
    const QDateTime t = nowLocked();

    if (path == QLatin1String("/auth/forgot-password") && request.method == "POST") {
        Account *account = accountByEmail(body.value(QStringLiteral("email")).toString());
        if (account) {
            if (account->lastResetMail.isValid() && account->lastResetMail.secsTo(t) < 60)
                return errorReply(429, QStringLiteral("rate_limited"));
            account->resetCode = randomCode(6);
            account->lastResetMail = t;
        }
        // the same answer for unknown addresses, so accounts cannot be probed
        return okReply();
    }
    if (path == QLatin1String("/auth/reset-password") && request.method == "POST") {
        Account *account = accountByEmail(body.value(QStringLiteral("email")).toString());
        const QString code = body.value(QStringLiteral("code")).toString();
        const QString next = body.value(QStringLiteral("new_password")).toString();
        // Without the empty test, a request with no code would pass for an account that has no
        // reset pending. A weak password returns before the code is cleared, so the same code can
        // be tried again.
        if (!account || account->resetCode.isEmpty() || code != account->resetCode)
            return errorReply(400, QStringLiteral("invalid_code"));
        if (next.size() < 8)
            return errorReply(400, QStringLiteral("weak_password"));
        account->password = next;
        account->resetCode.clear();
        for (auto &tok : m_tokens) {
            if (tok.accountId == account->id)
                tok.revoked = true;
        }
        return okReply();
    }
    if (path == QLatin1String("/auth/verify-email")) {
        Account *account = accountByEmail(request.param(QStringLiteral("email")));
        // Answers as a page, since it is reached through a link. The code is cleared on success,
        // so a second visit gets 400; a resend replaces it, which ends older links.
        if (!account || account->verifyCode.isEmpty() || request.param(QStringLiteral("code")) != account->verifyCode)
            return htmlReply(QStringLiteral("Verification"), QStringLiteral("<p>This link is not valid.</p>"), 400);
        account->emailVerified = true;
        account->verifyCode.clear();
        return htmlReply(QStringLiteral("Verification"), QStringLiteral("<p>Your e-mail address is confirmed.</p>"));
    }
    if (path == QLatin1String("/_fake/mailbox")) {
        const Account *account = accountByEmail(request.param(QStringLiteral("email")));
        const bool reset = request.param(QStringLiteral("purpose")) == QLatin1String("reset");
        return jsonReply(QJsonObject{{QStringLiteral("code"), account ? (reset ? account->resetCode : account->verifyCode) : QString()}});
    }

    FakeReply refusal;
    Account *account = authorised(request, refusal);
    if (!account)
        return refusal;
    if (path == QLatin1String("/api/me") && request.method == "GET") {
        return jsonReply(QJsonObject{{QStringLiteral("user_id"), account->id},
                                     {QStringLiteral("email"), account->email},
                                     {QStringLiteral("account"), accountFlags(*account)}});
    }
    if (path == QLatin1String("/auth/resend-verification") && request.method == "POST") {
        if (account->emailVerified)
            return okReply();
        // At 59 seconds after the last mail this refuses, at 60 it passes; a test can get there
        // with advance().
        if (account->lastVerificationMail.isValid() && account->lastVerificationMail.secsTo(t) < 60)
            return errorReply(429, QStringLiteral("rate_limited"));
        account->verifyCode = randomCode(6);
        account->lastVerificationMail = t;
        return okReply();
    }
    if (path == QLatin1String("/auth/password") && request.method == "PATCH") {
        const QString next = body.value(QStringLiteral("new_password")).toString();
        // An account made by a provider sign-in has no password to confirm, so it may set its
        // first one without current_password. Unlike a reset, the change leaves the tokens in
        // force.
        if (!account->password.isEmpty() && body.value(QStringLiteral("current_password")).toString() != account->password)
            return errorReply(403, QStringLiteral("invalid_current_password"));
        if (next.size() < 8)
            return errorReply(400, QStringLiteral("weak_password"));
        account->password = next;
        return okReply();
    }
    if (path == QLatin1String("/auth/account") && request.method == "DELETE") {
        // A copy is needed because account points into the map that remove() changes below.
        // Profiles and tokens go too, so the token that made this request is refused as
        // invalid_token from now on.
        const QString id = account->id;
        for (auto it = m_profiles.begin(); it != m_profiles.end();)
            it = it->accountId == id ? m_profiles.erase(it) : std::next(it);
        for (auto it = m_tokens.begin(); it != m_tokens.end();)
            it = it->accountId == id ? m_tokens.erase(it) : std::next(it);
        m_accounts.remove(id);
        return FakeReply::text({}, 204);
    }
    return errorReply(404, QStringLiteral("not_found"));
}

} // namespace tavoro::fakes
