/*
 * Checks how a backend session, its account flags and the account info are read from JSON and
 * written back. Most cases feed small JSON texts to the fromJson functions and look at what
 * happens with other key spellings, null values and blank text. For the email, tokens are built
 * here as well, since it can come from their payload.
 */
#include "core/models/backend_session.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Joins header, payload and signature with dots, the first two in unpadded base64url as in a JWT.
// The signature is only the text "sig", so these tokens serve for reading the payload and would
// not pass a signature check.
QString jwtWithPayload(const QByteArray &payloadJson)
{
    const auto enc = [](const QByteArray &b) { return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals); };
    return QString::fromLatin1(enc(R"({"alg":"HS256"})") + '.' + enc(payloadJson) + ".sig");
}

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(BackendSession, CamelCaseKeysReadLikeSnakeCaseAndMissingSavedAtIsTheEpoch)
{
    const BackendSession camel = BackendSession::fromJson(parse(R"({"accessToken":"a","refreshToken":"r","accountEmail":" me@x.io "})"));
    const BackendSession snake = BackendSession::fromJson(parse(R"({"access_token":"a","refresh_token":"r","account_email":"me@x.io"})"));
    EXPECT_EQ(camel, snake);
    EXPECT_EQ(camel.accountEmail, QStringLiteral("me@x.io"));
    // Without a saved time the session gets the epoch, and savedAtKnown() tells that apart from a
    // real time.
    EXPECT_EQ(camel.savedAt.toMSecsSinceEpoch(), 0);
    EXPECT_FALSE(camel.savedAtKnown());
    EXPECT_TRUE(camel.isValid());
}

TEST(BackendSession, NullSnakeCaseKeyFallsBackToCamelCase)
{
    // A key that is present but null counts as missing, so the other spelling is used.
    const BackendSession s = BackendSession::fromJson(parse(R"({"access_token":null,"accessToken":"a","refresh_token":"r"})"));
    EXPECT_EQ(s.accessToken, QStringLiteral("a"));
}

TEST(BackendSession, EmailComesFromTheTokensWhenNoKeyHasOne)
{
    struct Case {
        const char *name;
        QString access;
        QString refresh;
        std::optional<QString> email;
    };
    // The access token's payload can give the email, and so can the refresh token's when the
    // access token is unreadable. Inside a payload a null value passes on to the next key. Text
    // without an at sign, a token with one part or a payload that is not JSON gives no email, but
    // the session is still read.
    const std::vector<Case> cases{
        {"access payload", jwtWithPayload(R"({"email":" jo@ex.com "})"), QStringLiteral("r"), QStringLiteral("jo@ex.com")},
        {"refresh payload", QStringLiteral("opaque"), jwtWithPayload(R"({"user_email":"r@ex.com"})"), QStringLiteral("r@ex.com")},
        {"account_email when email is null", jwtWithPayload(R"({"email":null,"account_email":"a@ex.com"})"), QStringLiteral("r"),
         QStringLiteral("a@ex.com")},
        {"no at sign", jwtWithPayload(R"({"email":"nobody"})"), QStringLiteral("r"), std::nullopt},
        {"one part", QStringLiteral("single"), QStringLiteral("r"), std::nullopt},
        {"not json", QStringLiteral("a.bm90IGpzb24.c"), QStringLiteral("r"), std::nullopt},
    };
    for (const Case &c : cases) {
        QJsonObject json{{"access_token", c.access}, {"refresh_token", c.refresh}};
        EXPECT_EQ(BackendSession::fromJson(json).accountEmail, c.email) << c.name;
    }
}

TEST(BackendSession, StoredJsonRoundTripsWithFlagsAndUtcTime)
{
    BackendSession s = BackendSession::fromTokens(QStringLiteral("a"), QStringLiteral("r"), BackendAccountFlags{false, true},
                                                  QDateTime(QDate(2026, 3, 1), QTime(8, 30, 15, 250), Qt::UTC),
                                                  QStringLiteral("  me@x.io "));
    const QJsonObject json = s.toJson();
    EXPECT_EQ(json.value("saved_at").toString(), QStringLiteral("2026-03-01T08:30:15.250Z"));
    // Comparing with QJsonValue(false) also fails when the key is missing, which toBool() would
    // hide by returning false.
    EXPECT_EQ(json.value("account").toObject().value("email_verified"), QJsonValue(false));
    // The five keys are the two tokens, the saved time, the account and the email.
    EXPECT_EQ(json.keys().size(), 5);
    EXPECT_EQ(BackendSession::fromJson(json), s);

    // Values that are not set are left out of the JSON altogether and not written as null.
    BackendSession bare;
    bare.accessToken = QStringLiteral("a");
    bare.refreshToken = QStringLiteral("r");
    EXPECT_FALSE(bare.toJson().contains("account_email"));
    EXPECT_FALSE(bare.toJson().contains("account"));
}

TEST(BackendSession, CopyWithKeepsTheEmailForBlankAndReplacesFlags)
{
    BackendSession s;
    s.accountEmail = QStringLiteral("old@x.io");
    // Blank text means no change, so the email in place is kept; other text is trimmed and
    // replaces it.
    EXPECT_EQ(s.copyWith({.accountEmail = QStringLiteral("   ")}).accountEmail, QStringLiteral("old@x.io"));
    EXPECT_EQ(s.copyWith({.accountEmail = QStringLiteral(" new@x.io ")}).accountEmail, QStringLiteral("new@x.io"));
    EXPECT_EQ(s.copyWith({.account = BackendAccountFlags{true, false}}).account, (BackendAccountFlags{true, false}));
}

TEST(BackendAccountFlags, OnlyAnExactFalseClearsAFlag)
{
    // The number 0 is not the value false, so hasPassword stays true. A missing flag is true as
    // well.
    EXPECT_EQ(BackendAccountFlags::fromJson(parse(R"({"email_verified":false,"hasPassword":0})")), (BackendAccountFlags{false, true}));
    EXPECT_EQ(BackendAccountFlags::fromJson(parse(R"({})")), (BackendAccountFlags{true, true}));
    // An account that is an array and not an object gives no flags.
    EXPECT_FALSE(BackendAccountFlags::fromResponse(parse(R"({"account":[1]})")).has_value());
    EXPECT_FALSE(sameAccountFlags(BackendAccountFlags{}, std::nullopt));
    // Two unknown sets of flags do not count as the same; only two known and equal ones do.
    EXPECT_FALSE(sameAccountFlags(std::nullopt, std::nullopt));
    EXPECT_TRUE(sameAccountFlags(BackendAccountFlags{}, BackendAccountFlags{}));
}

TEST(BackendAccountInfo, ReadsIdsOfAnyKindAndAlternativeKeys)
{
    // The null userId passes on to id, and the number 42 becomes text. An empty account object
    // still counts as an account.
    const auto info = BackendAccountInfo::fromJson(parse(R"({"userId":null,"id":42,"account_email":" a@b.c ","account":{}})"));
    EXPECT_EQ(info.userId, QStringLiteral("42"));
    EXPECT_EQ(info.email, QStringLiteral("a@b.c"));
    EXPECT_TRUE(info.account.has_value());
    EXPECT_EQ(BackendAccountInfo::fromJson(parse(R"({"email":"  "})")).email, std::nullopt);
}

} // namespace
} // namespace tavoro
