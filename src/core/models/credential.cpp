/*
 * Turns typed addresses into credentials and credentials into request URLs. Each factory sends its
 * input through credentialParseAddress, which checks and splits it, and throws
 * CredentialFormatError when nothing usable comes back. From then on baseUrl is the common root:
 * panel requests take it apart again and add an encoded query, while stream addresses append
 * encoded path segments to it. Query text and path text follow different encoding rules, so their
 * helpers are not interchangeable.
 */
#include "credential.h"

#include <QRegularExpression>
#include <QUrl>

#include <map>

namespace tavoro {

namespace {

// An address that has passed the checks: the scheme is lower case, the host is in encoded form
// with brackets around IPv6, and the port is set only when it differs from the scheme's default.
struct CredentialParsedAddress {
    QUrl url;
    QString scheme;
    QString host;
    std::optional<int> port;
};

// The limits of a DNS name (253 characters, 63 a label), so an address that no resolver can
// look up is refused where it is typed or synced, not sent out.
bool credentialHostNameFits(const QString &host)
{
    if (host.contains(QLatin1Char(':')))
        return true; // an IPv6 address, checked by QUrl
    if (host.size() > 253)
        return false;
    for (const QStringView label : QStringView(host).split(QLatin1Char('.'))) {
        if (label.size() > 63)
            return false;
    }
    return true;
}

std::optional<CredentialParsedAddress> credentialParseAddress(const QString &input)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Without the prefix, "tv.example:8080" would be read as a URL whose scheme is "tv.example".
    // The test asks for "://", so a host followed by a port still counts as having no scheme.
    static const QRegularExpression schemePrefix(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*://"));
    if (!schemePrefix.match(text).hasMatch())
        text.prepend(QStringLiteral("http://"));
    // Strict mode refuses malformed text where the tolerant mode would try to repair it.
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    // The encoded host is ASCII, with international names in their "xn--" form, and that is the
    // form the length limits apply to.
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty() || !credentialHostNameFits(host))
        return std::nullopt;
    std::optional<int> port;
    const int p = url.port(-1);
    // A default port is dropped, so http with ":80" and http with no port give the same base URL
    // and fingerprint. With https, ":80" is kept.
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (p >= 0 && p != defaultPort)
        port = p;
    // an IPv6 address keeps its brackets, or the port could not be told from it
    return CredentialParsedAddress{url, scheme, host.contains(QLatin1Char(':')) ? u'[' + host + u']' : host, port};
}

// Form encoding: RFC 3986 unreserved characters stay, space becomes "+", the rest %XX.
QString credentialFormEncode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QString out;
    // Each UTF-8 byte becomes at most three characters, so this is the largest size the result can
    // reach; "é" is two bytes and gives "%C3%A9".
    out.reserve(utf8.size() * 3);
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : utf8) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.append(QLatin1Char(char(c)));
        } else if (c == ' ') {
            out.append(QLatin1Char('+'));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[c >> 4]));
            out.append(QLatin1Char(hex[c & 0xF]));
        }
    }
    return out;
}

// One path segment: unreserved characters and ":" stay, everything else %XX of its UTF-8 bytes.
QString credentialPathSegment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral(":")));
}

QString credentialFormDecode(QString component)
{
    // Plus signs are replaced before the percent decoding. The other way round, "a%2Bb" would
    // first become "a+b" and then wrongly "a b".
    component.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(component.toUtf8());
}

QString credentialStripOneSlash(QString text)
{
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// Scheme, user info, host and port of base with the given path and encoded query.
QString credentialPanelUrl(const QString &base, const QString &path,
                           const std::vector<std::pair<QString, QString>> &query)
{
    const QUrl url(credentialStripOneSlash(base));
    QString out = url.scheme() + QStringLiteral("://");
    const QString userInfo = url.userInfo(QUrl::FullyEncoded);
    if (!userInfo.isEmpty())
        out += userInfo + QLatin1Char('@');
    out += url.host(QUrl::FullyEncoded);
    const int defaultPort = url.scheme().toLower() == QLatin1String("https") ? 443 : 80;
    if (url.port(-1) >= 0 && url.port() != defaultPort)
        out += QLatin1Char(':') + QString::number(url.port());
    out += path;
    QStringList parts;
    // Name and value are encoded separately before they are joined, so a "&" or "=" inside a
    // password cannot split the query.
    for (const auto &[name, value] : query)
        parts.append(credentialFormEncode(name) + QLatin1Char('=') + credentialFormEncode(value));
    out += QLatin1Char('?') + parts.join(QLatin1Char('&'));
    return out;
}

} // namespace

QString playlistKindText(PlaylistKind kind)
{
    return kind == PlaylistKind::m3u ? QStringLiteral("PlaylistKind.m3u") : QStringLiteral("PlaylistKind.xtream");
}

Credential Credential::fromXtreamInput(const QString &serverAddress, const QString &username, const QString &password)
{
    auto parsed = credentialParseAddress(serverAddress);
    if (!parsed)
        throw CredentialFormatError(QStringLiteral("Invalid Xtream URL: ") + serverAddress);
    Credential c;
    // Only scheme, host and port are kept. A path, query or user info in the typed address is
    // dropped, so a pasted panel link names the same server as the bare host.
    c.serverUrl = parsed->scheme + QStringLiteral("://") + parsed->host;
    c.username = username.trimmed();
    c.password = password.trimmed();
    c.port = parsed->port;
    return c;
}

Credential Credential::fromM3uPlaylistUrl(const QString &playlistUrl)
{
    auto parsed = credentialParseAddress(playlistUrl);
    if (!parsed)
        throw CredentialFormatError(QStringLiteral("Invalid M3U playlist URL: ") + playlistUrl);
    std::map<QString, QString> params;
    // The query is split while still encoded; decoding it first would let an encoded "&" or "="
    // within a password act as a separator.
    const QString query = parsed->url.query(QUrl::FullyEncoded);
    for (const QString &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // The cut is at the first "=", so later ones stay in the value. Names are lower-cased, so
        // "Username" is found too, and a repeated name keeps its last value.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString name = credentialFormDecode(eq < 0 ? pair : pair.left(eq)).toLower();
        const QString value = eq < 0 ? QString() : credentialFormDecode(pair.mid(eq + 1));
        params[name] = value.trimmed();
    }
    const QString user = params.count(QStringLiteral("username")) ? params[QStringLiteral("username")] : QString();
    const QString pass = params.count(QStringLiteral("password")) ? params[QStringLiteral("password")] : QString();
    // Both parts are required here, whereas fromXtreamInput accepts them empty.
    if (user.isEmpty() || pass.isEmpty())
        throw CredentialFormatError(QStringLiteral("M3U playlist URL is missing username or password"));
    Credential c;
    c.serverUrl = parsed->scheme + QStringLiteral("://") + parsed->host;
    c.username = user;
    c.password = pass;
    c.port = parsed->port;
    return c;
}

Credential Credential::m3uList(const QString &playlistUrl)
{
    auto parsed = credentialParseAddress(playlistUrl);
    if (!parsed)
        throw CredentialFormatError(QStringLiteral("Invalid M3U playlist URL: ") + playlistUrl);
    // User name and password stay empty; whatever account data the link carries remains inside
    // m3uUrl.
    Credential c;
    c.serverUrl = parsed->scheme + QStringLiteral("://") + parsed->host;
    c.port = parsed->port;
    c.type = QStringLiteral("m3u");
    c.m3uUrl = parsed->url.toString(QUrl::FullyEncoded);
    return c;
}

PlaylistKind Credential::kind() const
{
    // An absent type, or text other than exactly "m3u", counts as xtream.
    return type && *type == QLatin1String("m3u") ? PlaylistKind::m3u : PlaylistKind::xtream;
}

QString Credential::baseUrl() const
{
    QString base = credentialStripOneSlash(serverUrl);
    if (port)
        base += QLatin1Char(':') + QString::number(*port);
    return base;
}

QString Credential::playerApiUrl() const
{
    return credentialPanelUrl(baseUrl(), QStringLiteral("/player_api.php"),
                              {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}});
}

QString Credential::m3uPlusPlaylistUrl(const QString &output) const
{
    return credentialPanelUrl(baseUrl(), QStringLiteral("/get.php"),
                              {{QStringLiteral("username"), username},
                               {QStringLiteral("password"), password},
                               {QStringLiteral("type"), QStringLiteral("m3u_plus")},
                               {QStringLiteral("output"), output}});
}

// Appends to baseUrl as plain text, so a path held in serverUrl would stay in front, unlike in
// credentialPanelUrl. The id and extension form one segment: 42 and "ts" give "42.ts".
QString Credential::streamUrl(const QString &kind, qint64 streamId, const QString &extension) const
{
    return baseUrl() + QLatin1Char('/') + credentialPathSegment(kind) + QLatin1Char('/') +
           credentialPathSegment(username) + QLatin1Char('/') + credentialPathSegment(password) + QLatin1Char('/') +
           credentialPathSegment(QString::number(streamId) + QLatin1Char('.') + extension);
}

QString Credential::timeshiftUrl(int minutes, const QString &start, qint64 streamId, const QString &extension) const
{
    // A ":" in start is left as it is by the segment encoding, while a "/" becomes "%2F" and
    // cannot add a path level.
    return baseUrl() + QStringLiteral("/timeshift/") + credentialPathSegment(username) + QLatin1Char('/') +
           credentialPathSegment(password) + QLatin1Char('/') + QString::number(minutes) + QLatin1Char('/') +
           credentialPathSegment(start) + QLatin1Char('/') +
           credentialPathSegment(QString::number(streamId) + QLatin1Char('.') + extension);
}

QJsonObject Credential::toBackendCredentialsJson() const
{
    if (isM3u())
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("m3u")},
                           {QStringLiteral("m3u_url"), m3uUrl.value_or(QString())}};
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("xtream")},
                       {QStringLiteral("xtream_url"), baseUrl()},
                       {QStringLiteral("xtream_username"), username},
                       {QStringLiteral("xtream_password"), password}};
}

// Identifies the playlist by its account text. Nothing is hashed: the result holds the password or
// the full playlist address, so it must be kept as private as the credential. The "m3u|" prefix
// marks the kind, and one trailing slash on serverUrl makes no difference, because baseUrl removes
// it.
QString playlistCredentialFingerprint(const Credential &credential)
{
    if (credential.isM3u())
        return QStringLiteral("m3u|") + credential.m3uUrl.value_or(QString());
    return credential.baseUrl() + QLatin1Char('|') + credential.username + QLatin1Char('|') + credential.password;
}

} // namespace tavoro
