// Locations the router navigates between: a path plus ordered query values, with parsing,
// building and percent-encoding, and path patterns with ":name" parameters.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tavoro::fw {

using QueryItem = std::pair<QString, QString>;

// A location such as "/player/live/42?title=News%20HD". Path segments and query values are kept
// decoded; path() and toString() give the canonical encoded text, so two spellings of the same
// place compare equal.
class Location {
public:
    Location() = default;
    // "/a/b" style path (already encoded, as it appears in a location) and decoded query items.
    explicit Location(const QString &encodedPath, QList<QueryItem> query = {});

    // Parses "path?query#fragment"; the fragment is dropped. Never fails: an empty text is "/",
    // a missing leading slash is added, a trailing slash is removed, "+" in the query is a blank.
    static Location parse(const QString &text);
    // Builds from decoded segments; each is percent-encoded, so a "/" inside stays in one segment.
    static Location fromSegments(const QStringList &segments, QList<QueryItem> query = {});

    QString path() const;                              // canonical encoded path, no query
    const QStringList &segments() const { return m_segments; } // decoded
    const QList<QueryItem> &queryItems() const { return m_query; }
    QString toString() const;                          // path plus "?query" when there is one

    bool hasQuery(const QString &name) const;
    // First value of name; a null QString when absent.
    QString queryValue(const QString &name) const;
    // Copy with name set to value: replaces the first occurrence in place and drops later ones,
    // or appends when absent.
    Location withQuery(const QString &name, const QString &value) const;
    Location withoutQuery(const QString &name) const;

    bool operator==(const Location &other) const { return m_segments == other.m_segments && m_query == other.m_query; }
    bool operator!=(const Location &other) const { return !(*this == other); }

    // Percent-encoding of one path segment or query component: everything except the unreserved
    // characters A-Z a-z 0-9 "-" "." "_" "~" is encoded (UTF-8), a blank as "%20".
    static QString encodeComponent(const QString &text);
    // Decodes %XX sequences (UTF-8); with plusIsBlank a "+" becomes a blank. Malformed escapes
    // are kept as they are.
    static QString decodeComponent(const QString &text, bool plusIsBlank = false);

private:
    QStringList m_segments;
    QList<QueryItem> m_query;
};

// A path pattern of a route: literal segments and ":name" parameters, e.g. "/player/:type/:id".
class RoutePattern {
public:
    RoutePattern() = default;
    explicit RoutePattern(const QString &pattern);

    const QString &text() const { return m_text; }
    const QStringList &parameterNames() const { return m_params; }
    int segmentCount() const { return int(m_segments.size()); }

    // Matches the whole location path; gives the decoded parameter values.
    std::optional<QHash<QString, QString>> match(const Location &location) const;
    // Matches the leading segments (for parent routes); gives values and the segments used.
    std::optional<QHash<QString, QString>> matchPrefix(const QStringList &segments, int offset) const;

    // Builds a location from the pattern; parameter values are percent-encoded. A parameter
    // missing from values gives an empty segment name (and so a location no route matches).
    Location build(const QHash<QString, QString> &values, QList<QueryItem> query = {}) const;

    // Joins a parent pattern and a relative child pattern ("/offline-library" + "series/:key").
    static QString join(const QString &parent, const QString &child);

private:
    QString m_text;
    QStringList m_segments; // raw pattern segments, ":name" for parameters
    QStringList m_params;
};

} // namespace tavoro::fw
