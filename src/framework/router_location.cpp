/*
 * Converts between location text and lists of decoded segments and query items, and matches those
 * lists against route patterns. Text is split at its separators before anything is decoded, and
 * encoded again only when it is written out. RoutePattern works on the decoded segments of a
 * Location, and build() turns parameter values back into one.
 */
#include "router_location.h"

#include "hex_digit.h"

#include <QByteArray>

namespace tavoro::fw {

namespace {

QStringList routerSplitPath(const QString &encodedPath)
{
    // Decoding comes after the split, so "/a%2Fb/c" gives the two segments "a/b" and "c". Skipping
    // empty parts makes leading, trailing and doubled slashes irrelevant.
    QStringList out;
    const auto parts = encodedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    out.reserve(parts.size());
    for (const auto &part : parts)
        out.append(Location::decodeComponent(part));
    return out;
}

QString routerJoinEncoded(const QStringList &segments)
{
    // Without this case the root would come out as an empty text, since the loop adds a slash only
    // per segment.
    if (segments.isEmpty())
        return QStringLiteral("/");
    QString out;
    for (const auto &segment : segments) {
        out += QLatin1Char('/');
        out += Location::encodeComponent(segment);
    }
    return out;
}

bool routerIsParam(const QString &segment)
{
    // A lone ":" has no name and counts as a literal segment.
    return segment.size() > 1 && segment.front() == QLatin1Char(':');
}

} // namespace

Location::Location(const QString &encodedPath, QList<QueryItem> query)
    : m_segments(routerSplitPath(encodedPath))
    , m_query(std::move(query))
{
}

Location Location::parse(const QString &text)
{
    QString rest = text.trimmed();
    // The fragment is cut first, so a "?" behind the "#" does not start a query.
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.truncate(hash);
    QString pathPart = rest;
    QString queryPart;
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        pathPart = rest.left(question);
        queryPart = rest.mid(question + 1);
    }
    QList<QueryItem> query;
    const auto pairs = queryPart.split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const auto &pair : pairs) {
        // Only the first "=" separates: "a=b=c" is name "a" with value "b=c". A pair without "="
        // gets a null value. Decoding each half afterwards keeps an encoded "&" or "=" as plain
        // data.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString name = eq >= 0 ? pair.left(eq) : pair;
        const QString value = eq >= 0 ? pair.mid(eq + 1) : QString();
        query.append({decodeComponent(name, true), decodeComponent(value, true)});
    }
    return Location(pathPart, std::move(query));
}

Location Location::fromSegments(const QStringList &segments, QList<QueryItem> query)
{
    Location location;
    location.m_segments = segments;
    location.m_query = std::move(query);
    return location;
}

QString Location::path() const
{
    return routerJoinEncoded(m_segments);
}

QString Location::toString() const
{
    QString out = path();
    if (m_query.isEmpty())
        return out;
    out += QLatin1Char('?');
    bool first = true;
    for (const auto &[name, value] : m_query) {
        if (!first)
            out += QLatin1Char('&');
        first = false;
        out += encodeComponent(name);
        // The "=" is written even for an empty value, so "?a" parses and comes back as "?a=".
        out += QLatin1Char('=');
        out += encodeComponent(value);
    }
    return out;
}

bool Location::hasQuery(const QString &name) const
{
    for (const auto &item : m_query) {
        if (item.first == name)
            return true;
    }
    return false;
}

QString Location::queryValue(const QString &name) const
{
    for (const auto &item : m_query) {
        // A null result is reserved for an absent name, so a present item with a null value is
        // returned as an empty, non-null string.
        if (item.first == name)
            return item.second.isNull() ? QStringLiteral("") : item.second;
    }
    return {};
}

Location Location::withQuery(const QString &name, const QString &value) const
{
    Location copy = *this;
    copy.m_query.clear();
    // With a=1, b=2, a=3, setting a to 9 gives a=9, b=2: the first hit is replaced, the later one
    // skipped.
    bool placed = false;
    for (const auto &item : m_query) {
        if (item.first != name) {
            copy.m_query.append(item);
        } else if (!placed) {
            copy.m_query.append({name, value});
            placed = true;
        }
    }
    if (!placed)
        copy.m_query.append({name, value});
    return copy;
}

Location Location::withoutQuery(const QString &name) const
{
    Location copy = *this;
    copy.m_query.removeIf([&name](const QueryItem &item) { return item.first == name; });
    return copy;
}

QString Location::encodeComponent(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

QString Location::decodeComponent(const QString &text, bool plusIsBlank)
{
    // Text with nothing to decode is returned unchanged, without the trip through UTF-8.
    if (!text.contains(QLatin1Char('%')) && !(plusIsBlank && text.contains(QLatin1Char('+'))))
        return text;
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // Both digits must exist; a "%" too close to the end falls through and is copied as it is.
        if (c == '%' && i + 2 < utf8.size()) {
            const int hi = hexDigitValue(utf8[i + 1]);
            const int lo = hexDigitValue(utf8[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // Collects raw bytes, because one character may span several escapes: "%C3%A9"
                // becomes a single letter only when the whole array is read as UTF-8 at the end.
                out.append(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        // Tests the source byte, so an escaped plus, "%2B", has been handled above and stays a
        // plus.
        out.append(plusIsBlank && c == '+' ? ' ' : c);
    }
    return QString::fromUtf8(out);
}

RoutePattern::RoutePattern(const QString &pattern)
    : m_text(pattern)
{
    const auto parts = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const auto &part : parts) {
        // Pattern segments are not decoded, yet they are compared with decoded ones, so a literal
        // must be written in its decoded form.
        m_segments.append(part);
        if (routerIsParam(part))
            m_params.append(part.mid(1));
    }
}

std::optional<QHash<QString, QString>> RoutePattern::matchPrefix(const QStringList &segments, int offset) const
{
    // Keeps segments[offset + i] within the list for the whole loop; offset itself must not be
    // negative.
    if (offset + m_segments.size() > segments.size())
        return std::nullopt;
    QHash<QString, QString> values;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const QString &want = m_segments[i];
        const QString &have = segments[offset + i];
        if (routerIsParam(want)) {
            // Parsed paths hold no empty segments, but fromSegments() accepts them, and a
            // parameter does not match one.
            if (have.isEmpty())
                return std::nullopt;
            // If a pattern repeats a parameter name, the later segment's value replaces the
            // earlier one.
            values.insert(want.mid(1), have);
        } else if (want != have) {
            return std::nullopt;
        }
    }
    return values;
}

std::optional<QHash<QString, QString>> RoutePattern::match(const Location &location) const
{
    // The length check is what makes this a whole match, as matchPrefix() accepts further segments
    // after the pattern.
    if (location.segments().size() != m_segments.size())
        return std::nullopt;
    return matchPrefix(location.segments(), 0);
}

Location RoutePattern::build(const QHash<QString, QString> &values, QList<QueryItem> query) const
{
    QStringList segments;
    segments.reserve(m_segments.size());
    for (const auto &segment : m_segments)
        segments.append(routerIsParam(segment) ? values.value(segment.mid(1)) : segment);
    return Location::fromSegments(segments, std::move(query));
}

QString RoutePattern::join(const QString &parent, const QString &child)
{
    // A child with a leading slash is already absolute and ignores the parent.
    if (child.startsWith(QLatin1Char('/')))
        return child;
    QString base = parent;
    // Strips the parent's trailing slashes so that exactly one separates the two: "/" and "a" give
    // "/a", "/a/" and "b" give "/a/b".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + child;
}

} // namespace tavoro::fw
