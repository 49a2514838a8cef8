#include "provider_credential_form.h"

#include <QUrl>
#include <QUrlQuery>

namespace tavoro {

namespace {
const QString kHidden = QString::fromUtf16(kProviderHiddenSecret);
// a stand-in that survives the link's encoding untouched
const QString kStandIn = QStringLiteral("TavoroHiddenSecret7f3a");

// The parts of a plain M3U link that hold a password, as written in the link.
struct LinkSecrets {
    QString userPassword;                           // of "user:password@host"
    QList<std::pair<QString, QString>> queryValues; // "password=..." items: name, value
};

LinkSecrets linkSecrets(const QString &link)
{
    LinkSecrets out;
    const QUrl url(link.trimmed());
    out.userPassword = url.password(QUrl::FullyEncoded);
    static const QStringList names{QStringLiteral("password"), QStringLiteral("pass"), QStringLiteral("pwd")};
    for (const auto &[name, value] : QUrlQuery(url).queryItems(QUrl::FullyEncoded)) {
        if (names.contains(name.toLower()) && !value.isEmpty())
            out.queryValues.append({name, value});
    }
    return out;
}

// The link with each password part hidden (reveal: false) or the hidden parts put back (true).
QString swapLinkSecrets(QString text, const QString &original, bool reveal)
{
    const LinkSecrets secrets = linkSecrets(original);
    if (!secrets.userPassword.isEmpty()) {
        const QString shown = QLatin1Char(':') + secrets.userPassword + QLatin1Char('@');
        const QString hidden = QLatin1Char(':') + kHidden + QLatin1Char('@');
        text.replace(reveal ? hidden : shown, reveal ? shown : hidden);
    }
    for (const auto &[name, value] : secrets.queryValues) {
        const QString shown = name + QLatin1Char('=') + value;
        const QString hidden = name + QLatin1Char('=') + kHidden;
        text.replace(reveal ? hidden : shown, reveal ? shown : hidden);
    }
    return text;
}
} // namespace

ProviderFormTexts providerFormTexts(const std::optional<Credential> &credential)
{
    if (!credential)
        return {};
    ProviderFormTexts texts{credential->baseUrl(), credential->username, credential->password, {}};
    if (credential->isM3u()) {
        const QString link = credential->m3uUrl.value_or(QString());
        texts.m3u = swapLinkSecrets(link, link, false);
    } else {
        Credential shown = *credential;
        shown.password = kStandIn;
        texts.m3u = shown.m3uPlusPlaylistUrl().replace(kStandIn, kHidden);
    }
    return texts;
}

QString revealProviderM3uText(const QString &text, const std::optional<Credential> &edited)
{
    if (!edited || !text.contains(kHidden))
        return text;
    if (edited->isM3u())
        return swapLinkSecrets(text, edited->m3uUrl.value_or(QString()), true);
    QString revealed = text;
    return revealed.replace(kHidden, QString::fromLatin1(QUrl::toPercentEncoding(edited->password)));
}

ProviderInputMode providerInputModeFor(const std::optional<Credential> &credential)
{
    return credential && credential->isM3u() ? ProviderInputMode::m3u : ProviderInputMode::xtream;
}

std::optional<Credential> readProviderCredential(ProviderInputMode mode, const ProviderFormTexts &texts)
{
    try {
        if (mode == ProviderInputMode::xtream)
            return Credential::fromXtreamInput(texts.server, texts.username, texts.password);
        try {
            return Credential::fromM3uPlaylistUrl(texts.m3u);
        } catch (const CredentialFormatError &) {
            return Credential::m3uList(texts.m3u);
        }
    } catch (const CredentialFormatError &) {
        return std::nullopt;
    }
}

std::optional<QString> providerM3uFallbackLink(const QString &m3uText)
{
    try {
        return Credential::m3uList(m3uText).m3uUrl;
    } catch (const CredentialFormatError &) {
        return std::nullopt;
    }
}

bool sameSavedCredential(const Credential &a, const Credential &b)
{
    if (a.isM3u() != b.isM3u())
        return false;
    if (a.isM3u())
        return a.m3uUrl == b.m3uUrl;
    return a.baseUrl() == b.baseUrl() && a.username == b.username && a.password == b.password;
}

} // namespace tavoro
