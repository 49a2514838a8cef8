/*
 * Picks the parts the parser needs out of a playlist address. pathOf() cuts scheme, authority,
 * query and fragment away and returns a slice of the caller's text, so that text must outlive it.
 * extractExtension() cuts the path itself, while m3uNumericFileName() expects a path that is
 * already cut.
 */
#include "m3u_address.h"

#include "m3u_parser.h"

namespace tavoro {

// Walks back from the end over extension, dot, digits and slash: "/u/1234.mkv" gives "1234", while
// "/a12.mkv" gives nothing because the digits do not reach the slash.
std::optional<QString> m3uNumericFileName(QStringView path)
{
    qsizetype i = path.size();
    const auto isAlnum = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    };
    const qsizetype extEnd = i;
    while (i > 0 && isAlnum(path[i - 1]))
        --i;
    if (i == extEnd || i == 0 || path[i - 1] != u'.')
        return std::nullopt;
    --i;
    const qsizetype digitsEnd = i;
    while (i > 0 && path[i - 1].unicode() >= '0' && path[i - 1].unicode() <= '9')
        --i;
    if (i == digitsEnd || i == 0 || path[i - 1] != u'/')
        return std::nullopt;
    return path.sliced(i, digitsEnd - i).toString();
}

namespace m3u {

bool isAcceptedStreamUrl(QStringView url)
{
    return m3uIsNetworkScheme(m3uUnitsOf(url));
}

bool isAcceptedArtworkUrl(QStringView url)
{
    return m3uIsAcceptedArtwork(m3uUnitsOf(url));
}

QStringView pathOf(QStringView url)
{
    qsizetype pos = 0;
    if (const auto schemeEnd = m3uSchemeEnd(m3uUnitsOf(url)))
        pos = *schemeEnd + 1;
    if (url.sliced(pos).startsWith(u"//")) {
        qsizetype authEnd = pos + 2;
        while (authEnd < url.size() && url[authEnd] != u'/' && url[authEnd] != u'?' && url[authEnd] != u'#')
            ++authEnd;
        // A port that is not a number makes the address unreadable as a URI.
        QStringView authority = url.sliced(pos + 2, authEnd - pos - 2);
        // User info may hold a colon of its own, so it goes before the port is looked for.
        if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0)
            authority = authority.sliced(at + 1);
        const qsizetype bracket = authority.lastIndexOf(u']');
        const qsizetype colon = authority.lastIndexOf(u':');
        // Colons of an IPv6 literal stand before its bracket, so "[::1]" has no port; without
        // either sign both are -1 and the check is skipped.
        if (colon > bracket) {
            for (const QChar c : authority.sliced(colon + 1)) {
                if (c < u'0' || c > u'9')
                    return url;
            }
        }
        pos = authEnd;
    }
    qsizetype end = pos;
    while (end < url.size() && url[end] != u'?' && url[end] != u'#')
        ++end;
    return url.sliced(pos, end - pos);
}

std::optional<QString> extractExtension(QStringView url)
{
    QStringView path = pathOf(url);
    // Without a slash lastIndexOf() gives -1, so the slice starts at 0 and keeps the whole path.
    path = path.sliced(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot == path.size() - 1)
        return std::nullopt;
    const QString ext = path.sliced(dot + 1).toString().toLower();
    // "ts" and "m3u8" pass; a longer tail is taken as part of the name.
    if (ext.size() < 2 || ext.size() > 4)
        return std::nullopt;
    for (const QChar c : ext) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return std::nullopt;
    }
    return ext;
}

}  // namespace m3u

}  // namespace tavoro
