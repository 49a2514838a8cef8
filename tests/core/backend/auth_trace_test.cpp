/*
 * Checks the short texts used to trace sign-in trouble: a token's fingerprint, its rough age and
 * the report of a lost session. The functions under test work on plain values, so no backend or
 * storage is needed. The report puts the age through the same buckets that are tested on their
 * own.
 */
#include "core/backend/auth_trace.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace tavoro {
namespace {

using namespace std::chrono;

// The fingerprint is the last six digits of the 64-bit hash, with a leading zero kept.
TEST(AuthTokenFingerprint, NoneForEmptyElseSixHexDigitsOfFnv1a)
{
    EXPECT_EQ(authTokenFingerprint(QString()), QStringLiteral("none"));
    // FNV-1a 64 of the single unit 'a' is 0xaf63dc4c8601ec8c.
    EXPECT_EQ(authTokenFingerprint(QStringLiteral("a")), QStringLiteral("01ec8c"));
    const QRegularExpression sixHex(QStringLiteral("^[0-9a-f]{6}$"));
    for (const QString &t : {QStringLiteral("x"), QStringLiteral("eyJhbGciOi.payload.sig"), QStringLiteral("€uro")})
        EXPECT_TRUE(sixHex.match(authTokenFingerprint(t)).hasMatch()) << t.toStdString();
    EXPECT_NE(authTokenFingerprint(QStringLiteral("token-1")), authTokenFingerprint(QStringLiteral("token-2")));
}

TEST(TokenAgeBucket, BoundsAreExclusiveOnTheirUnderSide)
{
    // An age equal to a limit falls into the next bucket: exactly one hour is already "<1d". A
    // negative age counts as unknown.
    const std::vector<std::pair<std::optional<milliseconds>, const char *>> cases{
        {std::nullopt, "unknown"}, {milliseconds(-1), "unknown"}, {milliseconds(0), "<1h"},
        {minutes(59), "<1h"},      {hours(1), "<1d"},             {hours(23), "<1d"},
        {hours(24), "<7d"},        {hours(24 * 7), "<30d"},       {hours(24 * 30) - milliseconds(1), "<30d"},
        {hours(24 * 30), ">=30d"}, {hours(24 * 400), ">=30d"},
    };
    for (const auto &[age, bucket] : cases)
        EXPECT_EQ(tokenAgeBucket(age), QString::fromLatin1(bucket));
}

TEST(SessionLossReport, TextAndTags)
{
    SessionLossReport r{401, hours(2)};
    EXPECT_EQ(r.text(), QStringLiteral("Session lost: refresh token rejected (status 401, token age <1d)"));
    EXPECT_EQ(r.reportTags().value(QStringLiteral("refresh_status")), QStringLiteral("401"));
    // Without status and age the report still gives a full text.
    SessionLossReport none;
    EXPECT_EQ(none.text(), QStringLiteral("Session lost: refresh token rejected (status none, token age unknown)"));
    EXPECT_EQ(none.reportTags().value(QStringLiteral("token_age")), QStringLiteral("unknown"));
}

} // namespace
} // namespace tavoro
