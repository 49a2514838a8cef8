/*
 * Builds the addresses of the legal documents from the configured backend address and shortens an
 * address for display.
 */
#include "legal_links.h"

#include "core/backend/backend_configuration.h"

#include <QUrlQuery>

namespace tavoro {

namespace {
QUrl documentUrl(const QString &baseUrl, const QString &path, const QString &languageCode)
{
    // the document path joins the base address's path, so a configured query stays a query
    QUrl url(baseUrl.trimmed());
    QString basePath = url.path();
    // One trailing slash is dropped because the document path brings its own: "/app/" and "/terms"
    // give "/app/terms", not "/app//terms".
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    static const QStringList siteLanguages{QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("es")};
    // The match is exact: "en" adds lang=en, while "de" or "en-GB" adds nothing and leaves the
    // language to the site.
    if (siteLanguages.contains(languageCode)) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("lang"), languageCode);
        url.setQuery(query);
    }
    return url;
}
} // namespace

QUrl LegalLinks::terms(const QString &languageCode) const
{
    return documentUrl(baseUrl, QStringLiteral("/terms"), languageCode);
}

QUrl LegalLinks::privacy(const QString &languageCode) const
{
    return documentUrl(baseUrl, QStringLiteral("/privacy"), languageCode);
}

QString legalLinkSubtitle(const QUrl &url)
{
    QString text = url.toString();
    // The two prefixes exclude each other, so the order of the list does not matter; an address
    // with another scheme is returned whole.
    for (const QLatin1String prefix : {QLatin1String("https://"), QLatin1String("http://")}) {
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            return text.mid(prefix.size());
    }
    return text;
}

LegalLinks buildLegalLinks(fw::Ref &ref)
{
    return LegalLinks{ref.watch(tavoroBackendBaseUrlProvider)};
}

} // namespace tavoro
