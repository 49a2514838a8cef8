#include "provider_credential_form.h"

#include <QUrl>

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

// Where a link's text keeps its user info and its query items; the link grammar ends the
// authority at the first '/', '?' or '#', the query at the first '#'.
struct LinkParts {
    qsizetype authorityStart = 0;
    qsizetype authorityEnd = 0;
    QList<std::pair<qsizetype, qsizetype>> items; // each query item as start and length
};

LinkParts linkParts(const QString &text)
{
    static constexpr QStringView kAuthorityEnds = u"/?#";
    LinkParts out;
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    bool plainScheme = scheme > 0;
    for (qsizetype i = 0; plainScheme && i < scheme; ++i)
        plainScheme = !kAuthorityEnds.contains(text[i]);
    if (plainScheme) {
        out.authorityStart = out.authorityEnd = scheme + 3;
        while (out.authorityEnd < text.size() && !kAuthorityEnds.contains(text[out.authorityEnd]))
            ++out.authorityEnd;
    }
    const qsizetype fragment = text.indexOf(QLatin1Char('#'));
    const qsizetype end = fragment < 0 ? text.size() : fragment;
    const qsizetype query = text.left(end).indexOf(QLatin1Char('?'));
    if (query < 0)
        return out;
    for (qsizetype start = query + 1; start <= end;) {
        qsizetype stop = text.indexOf(QLatin1Char('&'), start);
        if (stop < 0 || stop > end)
            stop = end;
        out.items.append({start, stop - start});
        start = stop + 1;
    }
    return out;
}

// The password items are read from the link's own text, as swapLinkSecrets meets them there:
// QUrlQuery would hand a value holding '=' back encoded, and it would never be found.
LinkSecrets linkSecrets(const QString &link)
{
    LinkSecrets out;
    const QString trimmed = link.trimmed();
    out.userPassword = QUrl(trimmed).password(QUrl::FullyEncoded);
    static const QStringList names{QStringLiteral("password"), QStringLiteral("pass"), QStringLiteral("pwd")};
    for (const auto &[start, length] : linkParts(trimmed).items) {
        const QStringView item = QStringView(trimmed).sliced(start, length);
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = item.first(equals).toString();
        const QString value = item.sliced(equals + 1).toString();
        if (names.contains(name.toLower()) && !value.isEmpty())
            out.queryValues.append({name, value});
    }
    return out;
}

// The link with each password part hidden (reveal: false) or the hidden parts put back (true).
// Items are matched one by one in their order, so the same name given twice with different
// values keeps each value in its own place.
QString swapLinkSecrets(QString text, const QString &original, bool reveal)
{
    const LinkSecrets secrets = linkSecrets(original);
    const LinkParts parts = linkParts(text);
    QString out;
    qsizetype copied = 0;
    if (!secrets.userPassword.isEmpty()) {
        const QString shown = QLatin1Char(':') + secrets.userPassword + QLatin1Char('@');
        const QString hidden = QLatin1Char(':') + kHidden + QLatin1Char('@');
        const QString &from = reveal ? hidden : shown;
        const qsizetype at = QStringView(text).sliced(0, parts.authorityEnd).indexOf(from, parts.authorityStart);
        if (at >= 0) {
            out.append(QStringView(text).sliced(0, at)).append(reveal ? shown : hidden);
            copied = at + from.size();
        }
    }
    QList<bool> used(secrets.queryValues.size(), false);
    for (const auto &[start, length] : parts.items) {
        const QStringView item = QStringView(text).sliced(start, length);
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0 || start < copied)
            continue;
        const QStringView name = item.first(equals);
        const QStringView value = item.sliced(equals + 1);
        for (qsizetype i = 0; i < secrets.queryValues.size(); ++i) {
            const auto &[secretName, secretValue] = secrets.queryValues[i];
            if (used[i] || name != secretName || value != (reveal ? kHidden : secretValue))
                continue;
            used[i] = true;
            out.append(QStringView(text).sliced(copied, start + equals + 1 - copied)).append(reveal ? secretValue : kHidden);
            copied = start + length;
            break;
        }
    }
    out.append(QStringView(text).sliced(copied));
    return out;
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
