/*
 * Checks how the terms and privacy links are built from a configured base address and how a link
 * is shortened for display.
 */
#include "core/updates/legal_links.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

TEST(LegalLinks, LanguageQueryOnlyForTheSiteLanguages)
{
    // The trailing slash must not turn into a double slash in the links.
    const LegalLinks links{QStringLiteral("https://api.tavoro.tv/")};
    EXPECT_EQ(links.terms(QStringLiteral("fr")).toString(), QStringLiteral("https://api.tavoro.tv/terms?lang=fr"));
    EXPECT_EQ(links.privacy(QStringLiteral("es")).toString(), QStringLiteral("https://api.tavoro.tv/privacy?lang=es"));
    for (const char *lang : {"de", "it", "pt", "ru", "tr", "ar"})
        EXPECT_EQ(links.terms(QString::fromLatin1(lang)).toString(), QStringLiteral("https://api.tavoro.tv/terms")) << lang;
}

TEST(LegalLinks, ConfiguredQueryIsReplacedOnlyWhenALanguageIsAdded)
{
    // Adding lang=en replaces the whole query, so tenant=x is lost; German adds nothing and keeps
    // it.
    const LegalLinks links{QStringLiteral("https://backend.example.org/v1?tenant=x")};
    EXPECT_EQ(links.terms(QStringLiteral("en")).toString(), QStringLiteral("https://backend.example.org/v1/terms?lang=en"));
    EXPECT_EQ(links.terms(QStringLiteral("de")).toString(), QStringLiteral("https://backend.example.org/v1/terms?tenant=x"));
    // The subtitle drops the scheme but keeps port, path and query.
    EXPECT_EQ(legalLinkSubtitle(QUrl(QStringLiteral("https://api.tavoro.tv/terms?lang=fr"))), QStringLiteral("api.tavoro.tv/terms?lang=fr"));
    EXPECT_EQ(legalLinkSubtitle(QUrl(QStringLiteral("http://127.0.0.1:8080/privacy"))), QStringLiteral("127.0.0.1:8080/privacy"));
}

} // namespace
} // namespace tavoro
