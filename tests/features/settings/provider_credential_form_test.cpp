// Reading the provider form into a credential: typed addresses, pasted panel links, plain M3U
// links, and when a read credential is the one the dialog was opened with.
#include "features/settings/provider_credential_form.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

TEST(ProviderCredentialForm, TypedServerAddressesAreNormalisedOrRefused)
{
    struct Case {
        QString server;
        std::optional<QString> baseUrl; // none: refused
    };
    const std::vector<Case> cases{
        {QStringLiteral("panel.example.net:8080/"), QStringLiteral("http://panel.example.net:8080")},
        {QStringLiteral("  https://panel.example.net/ "), QStringLiteral("https://panel.example.net")},
        {QStringLiteral("HTTP://Panel.example.net:25461"), QStringLiteral("http://panel.example.net:25461")},
        {QStringLiteral("ftp://panel.example.net"), std::nullopt},
        {QStringLiteral("rtmp://panel.example.net:1935"), std::nullopt},
        {QStringLiteral("http://"), std::nullopt},
    };
    for (const Case &c : cases) {
        const auto read = readProviderCredential(ProviderInputMode::xtream,
                                                 {c.server, QStringLiteral(" anna "), QStringLiteral(" pw "), {}});
        ASSERT_EQ(read.has_value(), c.baseUrl.has_value()) << c.server.toStdString();
        if (!read)
            continue;
        EXPECT_EQ(read->baseUrl(), *c.baseUrl) << c.server.toStdString();
        EXPECT_FALSE(read->isM3u());
        EXPECT_EQ(read->username, QStringLiteral("anna"));
        EXPECT_EQ(read->password, QStringLiteral("pw"));
    }
}

TEST(ProviderCredentialForm, PanelLinksBecomeXtreamAndOtherLinksStayM3u)
{
    const auto panel = readProviderCredential(
        ProviderInputMode::m3u,
        {{}, {}, {}, QStringLiteral("http://panel.example.net:8080/get.php?USERNAME=anna&Password=%20pw%20&type=m3u_plus")});
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isM3u());
    EXPECT_EQ(panel->baseUrl(), QStringLiteral("http://panel.example.net:8080"));
    EXPECT_EQ(panel->username, QStringLiteral("anna"));
    EXPECT_EQ(panel->password, QStringLiteral("pw"));

    for (const QString &link : {QStringLiteral("http://cdn.example.net/lists/family.m3u"),
                               QStringLiteral("http://panel.example.net/get.php?username=anna&password=")}) {
        const auto plain = readProviderCredential(ProviderInputMode::m3u, {{}, {}, {}, link});
        ASSERT_TRUE(plain) << link.toStdString();
        EXPECT_TRUE(plain->isM3u());
        EXPECT_EQ(plain->m3uUrl, link);
    }
    EXPECT_FALSE(readProviderCredential(ProviderInputMode::m3u, {{}, {}, {}, QStringLiteral("ftp://cdn.example.net/a.m3u")}));
    // the other mode's texts are never read
    EXPECT_TRUE(readProviderCredential(ProviderInputMode::xtream,
                                       {QStringLiteral("panel.example.net"), QStringLiteral("a"), QStringLiteral("b"),
                                        QStringLiteral("not a link")}));
}

TEST(ProviderCredentialForm, AnXtreamCredentialReadsBackFromEitherMode)
{
    Credential edited;
    edited.serverUrl = QStringLiteral("http://panel.example.net/");
    edited.port = 8080;
    edited.username = QStringLiteral("anna k");
    edited.password = QStringLiteral("p&w/1");
    const ProviderFormTexts texts = providerFormTexts(edited);
    EXPECT_EQ(texts.server, QStringLiteral("http://panel.example.net:8080"));
    EXPECT_EQ(providerInputModeFor(edited), ProviderInputMode::xtream);
    for (const auto mode : {ProviderInputMode::xtream, ProviderInputMode::m3u}) {
        ProviderFormTexts submitted = texts;
        submitted.m3u = revealProviderM3uText(texts.m3u, edited);
        const auto read = readProviderCredential(mode, submitted);
        ASSERT_TRUE(read);
        EXPECT_TRUE(sameSavedCredential(edited, *read)) << int(mode);
    }
    const Credential m3u = Credential::m3uList(QStringLiteral("http://cdn.example.net/a.m3u"));
    EXPECT_EQ(providerInputModeFor(m3u), ProviderInputMode::m3u);
    EXPECT_EQ(providerFormTexts(m3u).m3u, QStringLiteral("http://cdn.example.net/a.m3u"));
    EXPECT_TRUE(providerFormTexts(std::nullopt).server.isEmpty());
}

// The M3U field never shows a saved password in the clear, and a link left as shown reads back
// as the saved playlist (a new password typed over the hidden one wins).
TEST(ProviderCredentialForm, SavedPasswordsAreHiddenInTheM3uTextAndComeBackWhenRead)
{
    Credential panel;
    panel.serverUrl = QStringLiteral("http://panel.example.net");
    panel.username = QStringLiteral("anna");
    panel.password = QStringLiteral("S3cret&pw");
    const std::vector<Credential> saved{
        panel,
        Credential::m3uList(QStringLiteral("http://cdn.example.net/list.m3u?user=anna&password=S3cretPw&type=m3u")),
        Credential::m3uList(QStringLiteral("http://anna:S3cretPw@cdn.example.net/list.m3u")),
    };
    for (const Credential &credential : saved) {
        const QString shown = providerFormTexts(credential).m3u;
        EXPECT_FALSE(shown.contains(QStringLiteral("S3cret"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf16(kProviderHiddenSecret))) << shown.toStdString();
        const auto read = readProviderCredential(ProviderInputMode::m3u, {{}, {}, {}, revealProviderM3uText(shown, credential)});
        ASSERT_TRUE(read) << shown.toStdString();
        EXPECT_TRUE(sameSavedCredential(credential, *read)) << shown.toStdString();
    }
    QString retyped = providerFormTexts(saved[1]).m3u;
    retyped.replace(QString::fromUtf16(kProviderHiddenSecret), QStringLiteral("NewPw"));
    EXPECT_TRUE(revealProviderM3uText(retyped, saved[1]).contains(QStringLiteral("password=NewPw")));
    // a link without a password is shown as it is
    EXPECT_EQ(providerFormTexts(Credential::m3uList(QStringLiteral("http://cdn.example.net/a.m3u"))).m3u,
              QStringLiteral("http://cdn.example.net/a.m3u"));
}

// Each password item is hidden and put back in its own place: the same name given twice with
// different values, one value the start of another, and a password that also shows up later in
// the link all read back as the saved link.
TEST(ProviderCredentialForm, EachHiddenPasswordComesBackInItsOwnPlace)
{
    const char *links[] = {
        "http://cdn.example.net/list.m3u?pass=one&pass=two",
        "http://cdn.example.net/list.m3u?pass=one1&pass=one",
        "http://cdn.example.net/list.m3u?pwd=b&user=x&PWD=a&pwd=a",
        "http://anna:pw@cdn.example.net/list.m3u?note=:pw@&pass=pw",
        "http://cdn.example.net/list.m3u?password=one&x=1#top",
        "http://cdn.example.net/list.m3u?pass=O=e&pass=two",
    };
    for (const char *text : links) {
        SCOPED_TRACE(text);
        const Credential saved = Credential::m3uList(QString::fromLatin1(text));
        const QString shown = providerFormTexts(saved).m3u;
        EXPECT_TRUE(shown.contains(QString::fromUtf16(kProviderHiddenSecret))) << shown.toStdString();
        const QString revealed = revealProviderM3uText(shown, saved);
        EXPECT_EQ(revealed, *saved.m3uUrl);
        const auto read = readProviderCredential(ProviderInputMode::m3u, {{}, {}, {}, revealed});
        ASSERT_TRUE(read);
        EXPECT_TRUE(sameSavedCredential(saved, *read));
    }
    // every one of a repeated item is hidden
    const Credential twice = Credential::m3uList(QStringLiteral("http://cdn.example.net/a.m3u?pass=one&pass=two"));
    const QString shown = providerFormTexts(twice).m3u;
    EXPECT_FALSE(shown.contains(QStringLiteral("one")) || shown.contains(QStringLiteral("two"))) << shown.toStdString();
    // a password holding '=' is hidden too
    EXPECT_FALSE(providerFormTexts(Credential::m3uList(QStringLiteral("http://cdn.example.net/a.m3u?pass=s3=cret"))).m3u.contains(QStringLiteral("s3=cret")));
}

TEST(ProviderCredentialForm, SameCredentialNeverAcrossKinds)
{
    Credential xtream;
    xtream.serverUrl = QStringLiteral("http://panel.example.net");
    xtream.username = QStringLiteral("anna");
    xtream.password = QStringLiteral("pw");
    Credential otherPassword = xtream;
    otherPassword.password = QStringLiteral("pw2");
    Credential otherPort = xtream;
    otherPort.port = 8080;
    const Credential asM3u = Credential::m3uList(xtream.m3uPlusPlaylistUrl());
    EXPECT_TRUE(sameSavedCredential(xtream, xtream));
    EXPECT_FALSE(sameSavedCredential(xtream, otherPassword));
    EXPECT_FALSE(sameSavedCredential(xtream, otherPort));
    EXPECT_FALSE(sameSavedCredential(xtream, asM3u));
    EXPECT_FALSE(sameSavedCredential(asM3u, xtream));
    EXPECT_TRUE(sameSavedCredential(asM3u, Credential::m3uList(xtream.m3uPlusPlaylistUrl())));
}

} // namespace
} // namespace tavoro
