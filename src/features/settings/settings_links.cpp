/*
 * Builds the support mail draft, shortens addresses for display and lists the store entries. The
 * functions keep no state; the website constant supplies the Mac entry with both its subtitle,
 * through linkHostText, and the link to copy.
 */
#include "settings_links.h"

namespace tavoro {

QUrl supportMailUrl(const QString &address, const QString &subject)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed());
    // encoded by hand: QUrlQuery leaves spaces alone and QUrl's form encoding would write "+"
    url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)), QUrl::StrictMode);
    return url;
}

QString linkHostText(const QString &address)
{
    // Needs an address with a scheme: a bare host name parses as a path, and the host is then
    // empty.
    return QUrl(address).host();
}

QString linkWithoutScheme(const QString &address)
{
    const QUrl url(address);
    return url.toString(QUrl::RemoveScheme).mid(2);
}

QList<PlatformStore> platformStores(const QString &fireTvLine)
{
    const QString site = QString::fromLatin1(settingslinks::kWebsite);
    // An entry that ends before the logo leaves it empty, and its glyph is shown instead.
    return {
        {QStringLiteral("App Store"), QStringLiteral("iPhone, iPad, Apple TV"), QStringLiteral("phone_iphone"),
         QStringLiteral("https://apps.apple.com/app/tavorotv/id6478312950"), QStringLiteral("apple_logo.svg")},
        {QStringLiteral("Google Play"), QStringLiteral("Android, Google TV"), QStringLiteral("shop"),
         QStringLiteral("https://play.google.com/store/apps/details?id=tv.tavoro.app"), QStringLiteral("google_play_logo.svg")},
        {QStringLiteral("Microsoft Store"), QStringLiteral("Windows"), QStringLiteral("window"),
         QStringLiteral("https://apps.microsoft.com/detail/9NTAVOROTV01"), QStringLiteral("microsoft_store_logo.svg")},
        {QStringLiteral("Amazon Appstore"), QStringLiteral("Fire TV · ") + fireTvLine, QStringLiteral("tv"),
         QStringLiteral("https://www.amazon.com/dp/B0TAVOROTV")},
        {QStringLiteral("Mac"), linkHostText(site), QStringLiteral("laptop_mac"), site},
    };
}

} // namespace tavoro
