/*
 * Runs fixed texts through the four masking functions and compares the complete result, so a test
 * fails when a secret survives and also when harmless text is altered. scrubSensitiveText is
 * covered by a table whose rows pair an input with its exact output, and each row becomes one test
 * named from its input. The other three functions have their own tests below the table.
 */
#include "framework/scrubber.h"
#include "case_names.h"

#include <gtest/gtest.h>

#include <ostream>

using tavoro::fw::redactUrl;
using tavoro::fw::scrubSensitiveText;
using tavoro::fw::scrubUrlsInText;

namespace {
struct ScrubCase {
    const char *input;
    const char *expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScrubCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const ScrubCase &c, std::ostream *os)
{
    *os << c.input;
}
} // namespace

class ScrubSensitiveText : public ::testing::TestWithParam<ScrubCase> {};

TEST_P(ScrubSensitiveText, MasksSecretsAndKeepsTheRest)
{
    EXPECT_EQ(scrubSensitiveText(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

// Some rows mark where a rule stops: /live/anna/pw/123.ts loses both middle segments, while
// /live/anna/pw/news differs only in its last segment and stays whole.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScrubSensitiveText,
    ::testing::Values(
        ScrubCase{"http://h/get.php?username=anna&password=pw&type=m3u", "http://h/get.php?username=***&password=***&type=m3u"},
        ScrubCase{"password=pw&x=1", "password=***&x=1"},
        ScrubCase{"?ACCESS_TOKEN=abc def", "?ACCESS_TOKEN=*** def"},
        ScrubCase{"http://h:8080/live/anna/pw/123.ts", "http://h:8080/live/***/***/123.ts"},
        ScrubCase{"http://h/movie/anna/pw/55.mkv?x", "http://h/movie/***/***/55.mkv?x"},
        ScrubCase{"http://h/live/anna/pw/news", "http://h/live/anna/pw/news"},
        ScrubCase{"http://h/anna/pw/9.m3u8", "http://h/***/***/9.m3u8"},
        ScrubCase{"Authorization: bearer abc.DEF-_~+/==", "Authorization: bearer ***"},
        ScrubCase{R"({"password" : "pw", "refresh_token":"r1", "name":"x"})",
                  R"({"password" : "***", "refresh_token":"***", "name":"x"})"},
        ScrubCase{"http://h/timeshift/anna/pw/66/2026-07-15:21-59/101.ts", "http://h/timeshift/***/***/66/2026-07-15:21-59/101.ts"},
        ScrubCase{R"({"username":"anna","password":12345,"api_key":"k"})", R"({"username":"***","password":***,"api_key":"***"})"},
        ScrubCase{"http://anna:pw@h:8080/get.php?type=m3u", "http://***:***@h:8080/get.php?type=m3u"},
        ScrubCase{"rtmp://u:p@h/x and mailto-like a@b", "rtmp://***:***@h/x and mailto-like a@b"},
        ScrubCase{"Authorization: Basic YW5uYTpwdw==", "Authorization: Basic ***"},
        ScrubCase{"X-Api-Key: k123 next", "X-Api-Key: *** next"},
        ScrubCase{R"({"X-Api-Key": "k123", "Accept": "x"})", R"({"X-Api-Key": "***", "Accept": "x"})"},
        ScrubCase{R"({"password":"a\"b\"c","name":"n"})", R"({"password":"***","name":"n"})"},
        ScrubCase{R"({"token":"t","api_key":"k"})", R"({"token":"***","api_key":"***"})"},
        ScrubCase{R"(body: "{\"username\":\"anna\",\"password\":\"pw\"}")",
                  R"(body: "{\"username\":\"***\",\"password\":\"***\"}")"},
        ScrubCase{"http://h/timeshift/anna/pw/120/2026-01-01:10-00/7.m3u8", "http://h/timeshift/***/***/120/2026-01-01:10-00/7.m3u8"},
        ScrubCase{"", ""}),
    ::tavoro::testing::namedBy([](const ScrubCase &c) { return std::string(c.input); }));

TEST(ScrubSecretValues, MasksKnownValuesInPlainAndEncodedForms)
{
    // The secret "p w/x" has to be found in three spellings: as it is, percent-encoded as
    // p%20w%2Fx, and form-encoded as p+w%2Fx with a plus for the space.
    EXPECT_EQ(tavoro::fw::scrubSecretValues("login anna k failed for p w/x and p%20w%2Fx or p+w%2Fx",
                                            {"anna k", "p w/x"}),
              "login *** failed for *** and *** or ***");
    // Neither value may change the text: masking a one-letter secret would hit ordinary letters,
    // and an empty one would match at every position.
    EXPECT_EQ(tavoro::fw::scrubSecretValues("a b c", {"a", ""}), "a b c");
}

TEST(RedactUrl, DropsUserInfoQueryAndFragment)
{
    EXPECT_EQ(redactUrl(QUrl("https://anna:pw@example.org:8443/api/x?token=1#frag")), "https://example.org:8443/api/x");
}

TEST(ScrubUrlsInText, EveryUrlInATextLosesItsSecrets)
{
    const QString text = "Error transferring http://anna:pw@h:81/player_api.php?username=anna&password=pw "
                         "- server replied: Bad Gateway; next ftp://u:p@x/y?z=1";
    // The space ends the first URL, so the server's reply after it survives, and host, port and
    // path are kept for diagnosis.
    EXPECT_EQ(scrubUrlsInText(text),
              "Error transferring http://h:81/player_api.php - server replied: Bad Gateway; next ftp://x/y");
}
