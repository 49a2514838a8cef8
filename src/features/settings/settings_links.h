// The maker's addresses the settings show or open: the web site, the community server, the support
// mail and the store listings of the other platforms, and how the support mail draft is written.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace tavoro {

namespace settingslinks {
inline constexpr auto kWebsite = "https://tavoro.tv";
inline constexpr auto kDiscordInvite = "https://discord.gg/tavorotv";
inline constexpr auto kSupportEmail = "support@tavoro.tv";
inline constexpr auto kSupportMailSubject = "Support TavoroTV";
inline constexpr auto kDownloaderCode = "7263514";
} // namespace settingslinks

// mailto:<address>?subject=<subject>, the subject percent-encoded: mail programs read the query
// of a mailto address as percent-encoding, where "+" stays a plus sign.
QUrl supportMailUrl(const QString &address = QString::fromLatin1(settingslinks::kSupportEmail),
                    const QString &subject = QString::fromLatin1(settingslinks::kSupportMailSubject));

// The host of an address, as a row's subtitle shows it ("tavoro.tv").
QString linkHostText(const QString &address);
// An address without its scheme ("discord.gg/tavorotv").
QString linkWithoutScheme(const QString &address);

// One store of the platforms banner: its logo, what it serves, and the link a click copies.
struct PlatformStore {
    QString name;
    QString devices;
    QString glyph; // a Material icon name
    QString copyText;
    QString logo; // a file of the settings' branding assets; empty: the glyph
};
// App Store, Google Play, Microsoft Store, Amazon Appstore, Mac; `fireTvLine` is the translated
// Downloader line of the Amazon entry.
QList<PlatformStore> platformStores(const QString &fireTvLine);

} // namespace tavoro
