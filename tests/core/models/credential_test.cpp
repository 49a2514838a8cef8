/*
 * Turns typed panel addresses and playlist links into credentials, then checks the URLs, JSON and
 * fingerprints built from them. Parsing splits an address into a server URL without port and an
 * optional port, and baseUrl() joins the two again for the panel and stream URLs. Plain playlists
 * take another path and keep their whole URL. The kind decides which form the JSON and the
 * fingerprint take, so both kinds are checked for each.
 */
#include "core/models/credential.h"
#include <QUrl>

#include <gtest/gtest.h>

using namespace tavoro;

struct AddressCase {
    const char *typed;
    const char *serverUrl;
    // Empty when no port was typed or when the typed one is the default of the scheme.
    std::optional<int> port;
    const char *baseUrl;
};

TEST(Credential, TypedAddressesKeepOnlySchemeHostAndExplicitPort)
{
    const std::vector<AddressCase> cases = {
        {"  panel.example:8080/  ", "http://panel.example", 8080, "http://panel.example:8080"},
        {"panel.example///", "http://panel.example", std::nullopt, "http://panel.example"},
        {"HTTPS://Panel.Example", "https://panel.example", std::nullopt, "https://panel.example"},
        {"https://panel.example/player_api.php?username=a&password=b", "https://panel.example", std::nullopt,
         "https://panel.example"},
        {"http://user:pw@panel.example:25461/c/", "http://panel.example", 25461, "http://panel.example:25461"},
        {"http://panel.example:80", "http://panel.example", std::nullopt, "http://panel.example"},
        {"https://panel.example:80", "https://panel.example", 80, "https://panel.example:80"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const Credential cred = Credential::fromXtreamInput(QString::fromUtf8(c.typed), " user ", " pass ");
        EXPECT_EQ(cred.serverUrl, QString::fromUtf8(c.serverUrl));
        EXPECT_EQ(cred.port, c.port);
        EXPECT_EQ(cred.baseUrl(), QString::fromUtf8(c.baseUrl));
        EXPECT_EQ(cred.username, QStringLiteral("user"));
        EXPECT_EQ(cred.password, QStringLiteral("pass"));
        EXPECT_EQ(cred.kind(), PlaylistKind::xtream);
    }
}

TEST(Credential, UnusableAddressesFailWithTheTypedText)
{
    for (const char *typed : {"", "   ", "ftp://panel.example", "http://", "mailto://x"}) {
        SCOPED_TRACE(typed);
        // Caught by hand because EXPECT_THROW cannot look at the message. Without the explicit
        // failure after the call, an accepted address would pass unnoticed.
        try {
            Credential::fromXtreamInput(QString::fromUtf8(typed), "u", "p");
            ADD_FAILURE() << "accepted";
        } catch (const CredentialFormatError &e) {
            // The message repeats the text untrimmed, so three blanks typed give three blanks
            // after the prefix.
            EXPECT_EQ(e.message(), QStringLiteral("Invalid Xtream URL: ") + QString::fromUtf8(typed));
        }
        EXPECT_THROW(Credential::m3uList(QString::fromUtf8(typed)), CredentialFormatError);
    }
}

TEST(Credential, PanelPlaylistLinkCarriesTheAccount)
{
    // Parameter names match in any letter case and the last one wins, so "password=final" replaces
    // "Password=a+b". The name is decoded first and trimmed afterwards, which turns "%20alice%20"
    // into "alice".
    const Credential c = Credential::fromM3uPlaylistUrl(
        "panel.example:8080/get.php?USERNAME=%20alice%20&Password=a+b&type=m3u_plus&password=final");
    EXPECT_EQ(c.serverUrl, QStringLiteral("http://panel.example"));
    EXPECT_EQ(c.port, 8080);
    EXPECT_EQ(c.username, QStringLiteral("alice"));
    EXPECT_EQ(c.password, QStringLiteral("final"));
    // The link is reduced to a panel account: neither the playlist type nor the link itself is
    // kept.
    EXPECT_FALSE(c.type.has_value());
    EXPECT_FALSE(c.m3uUrl.has_value());

    EXPECT_EQ(Credential::fromM3uPlaylistUrl("http://h.example/get.php?username=a+b&password=x").username,
              QStringLiteral("a b"));
    // An empty password counts as missing, just like an absent one, and each case gives the same
    // message.
    for (const char *url : {"http://h.example/get.php?username=a&password=", "http://h.example/list.m3u",
                            "http://h.example/get.php?password=x"}) {
        try {
            Credential::fromM3uPlaylistUrl(url);
            ADD_FAILURE() << url;
        } catch (const CredentialFormatError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("M3U playlist URL is missing username or password"));
        }
    }
}

TEST(Credential, PlainPlaylistKeepsTheWholeUrl)
{
    // Only the blanks around the URL are removed and a missing scheme is added. The "%20" stays
    // encoded and the token stays in the query, since the list is fetched by this exact address.
    const Credential c = Credential::m3uList("  lists.example/my%20list.m3u?token=1  ");
    EXPECT_EQ(c.kind(), PlaylistKind::m3u);
    EXPECT_TRUE(c.isM3u());
    EXPECT_EQ(c.m3uUrl, QStringLiteral("http://lists.example/my%20list.m3u?token=1"));
    EXPECT_EQ(c.username, QString());
    EXPECT_EQ(c.password, QString());
    EXPECT_EQ(playlistCredentialFingerprint(c), QStringLiteral("m3u|http://lists.example/my%20list.m3u?token=1"));
    EXPECT_EQ(c.toBackendCredentialsJson().value("m3u_url").toString(), *c.m3uUrl);

    // A playlist without URL still writes the "m3u_url" key, with an empty string as value.
    Credential noUrl = c;
    noUrl.m3uUrl.reset();
    EXPECT_EQ(noUrl.toBackendCredentialsJson(), (QJsonObject{{"kind", "m3u"}, {"m3u_url", ""}}));
    EXPECT_EQ(playlistCredentialFingerprint(noUrl), QStringLiteral("m3u|"));

    // The type is compared exactly, so "M3U" in capitals is not a playlist and falls to the panel
    // kind.
    Credential upper = c;
    upper.type = QStringLiteral("M3U");
    EXPECT_EQ(upper.kind(), PlaylistKind::xtream);
    EXPECT_EQ(playlistKindText(upper.kind()), QStringLiteral("PlaylistKind.xtream"));
    EXPECT_EQ(playlistKindText(PlaylistKind::m3u), QStringLiteral("PlaylistKind.m3u"));
}

TEST(Credential, PanelUrlsFormEncodeAndStreamUrlsPercentEncodeSegments)
{
    Credential c;
    c.serverUrl = QStringLiteral("http://panel.example/");
    c.username = QStringLiteral("a b");
    c.password = QStringLiteral("p&q=é");
    c.port = 8080;
    EXPECT_EQ(c.baseUrl(), QStringLiteral("http://panel.example:8080"));
    EXPECT_EQ(c.playerApiUrl(), QStringLiteral("http://panel.example:8080/player_api.php?username=a+b&password=p%26q%3D%C3%A9"));
    EXPECT_EQ(c.m3uPlusPlaylistUrl(),
              QStringLiteral("http://panel.example:8080/get.php?username=a+b&password=p%26q%3D%C3%A9&type=m3u_plus&output=ts"));
    EXPECT_EQ(c.m3uPlusPlaylistUrl("hls"),
              QStringLiteral("http://panel.example:8080/get.php?username=a+b&password=p%26q%3D%C3%A9&type=m3u_plus&output=hls"));
    // In a path a plus sign is a literal plus, so the blank becomes "%20" here, whereas the query
    // strings above write it as "+".
    EXPECT_EQ(c.streamUrl("live", 42, "ts"), QStringLiteral("http://panel.example:8080/live/a%20b/p%26q%3D%C3%A9/42.ts"));
    EXPECT_EQ(c.streamUrl("movie", 7, "mkv"), QStringLiteral("http://panel.example:8080/movie/a%20b/p%26q%3D%C3%A9/7.mkv"));
    EXPECT_EQ(c.toBackendCredentialsJson(), (QJsonObject{{"kind", "xtream"},
                                                        {"xtream_url", "http://panel.example:8080"},
                                                        {"xtream_username", "a b"},
                                                        {"xtream_password", "p&q=é"}}));
    // The fingerprint joins the raw values without encoding them.
    EXPECT_EQ(playlistCredentialFingerprint(c), QStringLiteral("http://panel.example:8080|a b|p&q=é"));
}

TEST(Credential, ReservedCharactersInSecretsCannotReshapeStreamAddresses)
{
    Credential c;
    c.serverUrl = QStringLiteral("http://panel.example");
    c.username = QStringLiteral("an@na");
    c.password = QStringLiteral("p/w?x#y%z");
    const QString live = c.streamUrl("live", 5, "ts");
    EXPECT_EQ(live, QStringLiteral("http://panel.example/live/an%40na/p%2Fw%3Fx%23y%25z/5.ts"));
    // Strict mode keeps QUrl from repairing the address, so the checks below judge the text as it
    // was built.
    const QUrl url(live, QUrl::StrictMode);
    EXPECT_EQ(url.host(), QStringLiteral("panel.example"));
    EXPECT_FALSE(url.hasQuery());
    EXPECT_FALSE(url.hasFragment());
    // Counted on the encoded path, because decoding "%2F" would add a slash. The four belong to
    // "/live", the user, the password and "/5.ts".
    EXPECT_EQ(url.path(QUrl::FullyEncoded).count(QLatin1Char('/')), 4);
    EXPECT_EQ(c.timeshiftUrl(66, "2026-07-15:21-59", 5, "ts"),
              QStringLiteral("http://panel.example/timeshift/an%40na/p%2Fw%3Fx%23y%25z/66/2026-07-15:21-59/5.ts"));
}
