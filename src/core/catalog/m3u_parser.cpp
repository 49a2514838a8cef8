#include "m3u_parser.h"

#include "es_regex.h"
#include "text_utils.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavoro {

namespace {

enum class M3uEntryKind { live, movie, series };

struct M3uPendingEntry {
    QString name;
    std::optional<QString> guideId;
    std::optional<QString> logo;
    std::optional<QString> type;
};

// A group name and its category id per kind, each registered on its first use.
struct M3uGroupIds {
    QString name;
    std::array<QString, 3> ids;
};

const EsRegex &m3uSxxExxRegExp()
{
    static const EsRegex re(u"[sS](\\d{1,2})[ ._-]*[eE](\\d{1,3})");
    return re;
}

const EsRegex &m3uNumXNumRegExp()
{
    static const EsRegex re(u"(?<![\\dxX])(\\d{1,2})[xX](\\d{1,3})(?![\\dxX])");
    return re;
}

std::optional<QString> m3uNullIfEmpty(QStringView text)
{
    const QStringView t = textutil::trimmed(text);
    if (t.isEmpty())
        return std::nullopt;
    return t.toString();
}

// The playlist is read as UTF-8 bytes or as UTF-16 units. Every mark the reader looks for is
// ASCII, so both give the same slices; only white space and the decoding of a kept field differ.
template <typename Unit>
struct M3uUnits;

template <>
struct M3uUnits<char16_t> {
    using View = std::u16string_view;
    static qsizetype spaceAtStart(View s) { return isEsWhiteSpace(s.front()) ? 1 : 0; }
    static qsizetype spaceAtEnd(View s) { return isEsWhiteSpace(s.back()) ? 1 : 0; }
    static qsizetype charLength(View) { return 1; }
    static QString decode(View s) { return QString(reinterpret_cast<const QChar *>(s.data()), qsizetype(s.size())); }
    static const char16_t *lineEnd(const char16_t *p, const char16_t *end, const char16_t *&)
    {
        while (p < end && *p != u'\n' && *p != u'\r')
            ++p;
        return p;
    }
};

char16_t m3uThreeByteChar(const char *p)
{
    return char16_t(((uchar(p[0]) & 0x0F) << 12) | ((uchar(p[1]) & 0x3F) << 6) | (uchar(p[2]) & 0x3F));
}

// Only well-formed UTF-8 is read this way, so a slice never starts or ends inside a character.
// White space beyond ASCII is U+00A0 (two bytes) or a three-byte character.
template <>
struct M3uUnits<char> {
    using View = std::string_view;
    static qsizetype spaceAtStart(View s)
    {
        const uchar lead = uchar(s.front());
        if (lead < 0x80)
            return isEsWhiteSpace(lead) ? 1 : 0;
        if (lead == 0xC2)
            return s.size() >= 2 && uchar(s[1]) == 0xA0 ? 2 : 0;
        if ((lead & 0xF0) == 0xE0 && s.size() >= 3)
            return isEsWhiteSpace(m3uThreeByteChar(s.data())) ? 3 : 0;
        return 0;
    }
    static qsizetype spaceAtEnd(View s)
    {
        const std::size_t n = s.size();
        const uchar last = uchar(s.back());
        if (last < 0x80)
            return isEsWhiteSpace(last) ? 1 : 0;
        if (n >= 2 && uchar(s[n - 2]) == 0xC2)
            return last == 0xA0 ? 2 : 0;
        if (n >= 3 && (uchar(s[n - 3]) & 0xF0) == 0xE0)
            return isEsWhiteSpace(m3uThreeByteChar(s.data() + n - 3)) ? 3 : 0;
        return 0;
    }
    static qsizetype charLength(View s)
    {
        const uchar lead = uchar(s.front());
        return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    static QString decode(View s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
    // nextLf keeps the next "\n" (or the end) between calls, so a playlist split by "\r" alone is
    // not searched to its end for every line.
    static const char *lineEnd(const char *p, const char *end, const char *&nextLf)
    {
        if (p == end)
            return end;
        if (!nextLf || nextLf < p) {
            const auto *lf = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
            nextLf = lf ? lf : end;
        }
        const auto *cr = static_cast<const char *>(std::memchr(p, '\r', std::size_t(nextLf - p)));
        return cr ? cr : nextLf;
    }
};

template <typename Unit>
std::basic_string_view<Unit> m3uTrimmed(std::basic_string_view<Unit> s)
{
    using U = M3uUnits<Unit>;
    while (!s.empty()) {
        const qsizetype k = U::spaceAtStart(s);
        if (k == 0)
            break;
        s.remove_prefix(std::size_t(k));
    }
    while (!s.empty()) {
        const qsizetype k = U::spaceAtEnd(s);
        if (k == 0)
            break;
        s.remove_suffix(std::size_t(k));
    }
    return s;
}

template <typename Unit>
bool m3uStartsWith(std::basic_string_view<Unit> s, std::string_view ascii)
{
    if (s.size() < ascii.size())
        return false;
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        if (s[i] != Unit(ascii[i]))
            return false;
    }
    return true;
}

template <typename Unit>
Unit m3uAsciiLower(Unit c)
{
    return (c >= Unit('A') && c <= Unit('Z')) ? Unit(c - Unit('A') + Unit('a')) : c;
}

// s equal to the lower-case ASCII word, ignoring ASCII case.
template <typename Unit>
bool m3uEqualsFolded(std::basic_string_view<Unit> s, std::string_view lower)
{
    if (s.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (m3uAsciiLower(s[i]) != Unit(lower[i]))
            return false;
    }
    return true;
}

template <typename Unit>
bool m3uIsWordOrDash(Unit c)
{
    return (c >= Unit('a') && c <= Unit('z')) || (c >= Unit('A') && c <= Unit('Z')) || (c >= Unit('0') && c <= Unit('9')) ||
           c == Unit('_') || c == Unit('-');
}

template <typename Unit>
bool m3uIsAsciiLetter(Unit c)
{
    return (c >= Unit('a') && c <= Unit('z')) || (c >= Unit('A') && c <= Unit('Z'));
}

template <typename Unit>
std::optional<qsizetype> m3uSchemeEnd(std::basic_string_view<Unit> url)
{
    if (url.empty() || !m3uIsAsciiLetter(url[0]))
        return std::nullopt;
    for (std::size_t i = 1; i < url.size(); ++i) {
        const Unit c = url[i];
        if (c == Unit(':'))
            return qsizetype(i);
        if (!(m3uIsAsciiLetter(c) || (c >= Unit('0') && c <= Unit('9')) || c == Unit('+') || c == Unit('-') || c == Unit('.')))
            return std::nullopt;
    }
    return std::nullopt;
}

std::u16string_view m3uUnitsOf(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}

template <typename Unit>
bool m3uIsNetworkScheme(std::basic_string_view<Unit> url)
{
    static constexpr std::string_view kSchemes[] = {"http", "https", "rtmp", "rtmps", "rtsp", "rtp", "udp", "mms", "srt"};
    const auto end = m3uSchemeEnd(url);
    if (!end || !m3uStartsWith(url.substr(std::size_t(*end)), "://"))
        return false;
    const auto scheme = url.substr(0, std::size_t(*end));
    return std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](std::string_view s) { return m3uEqualsFolded(scheme, s); });
}

template <typename Unit>
bool m3uIsAcceptedArtwork(std::basic_string_view<Unit> url)
{
    if (m3uSchemeEnd(url))
        return m3uIsNetworkScheme(url);
    // Relative references stay (a provider may resolve them); absolute local paths do not.
    return !(m3uStartsWith(url, "/") || m3uStartsWith(url, "\\") || m3uStartsWith(url, "~"));
}

// What one "#EXTINF" line announced, as trimmed slices of the line; empty means absent.
template <typename Unit>
struct M3uEntrySlices {
    std::basic_string_view<Unit> name;
    std::basic_string_view<Unit> guideId;
    std::basic_string_view<Unit> logo;
    std::basic_string_view<Unit> group;
    std::basic_string_view<Unit> type;
};

template <typename Unit>
struct M3uSliceHash {
    using is_transparent = void;
    std::size_t operator()(std::basic_string_view<Unit> s) const { return std::hash<std::basic_string_view<Unit>>{}(s); }
};

// Groups by their raw text, so a group met again is neither decoded nor looked up by name.
template <typename Unit>
using M3uGroupTable = std::unordered_map<std::basic_string<Unit>, M3uGroupIds, M3uSliceHash<Unit>, std::equal_to<>>;

// Every key="value" pair, as the pattern ([\w-]+)="([^"]*)" finds them left to right; a later
// key overwrites an earlier one. Only the keys an entry uses are kept.
template <typename Unit>
void m3uReadAttributes(std::basic_string_view<Unit> text, M3uEntrySlices<Unit> &entry, std::basic_string_view<Unit> &tvgName)
{
    // Jumps from one '="' to the next; the key is the run of word characters before it, never
    // reaching back into the previous value. Without a closing quote no later pair can match.
    constexpr auto npos = std::basic_string_view<Unit>::npos;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t eq = text.find(Unit('='), pos);
        if (eq == npos || eq + 1 >= text.size())
            return;
        std::size_t keyStart = eq;
        while (keyStart > pos && m3uIsWordOrDash(text[keyStart - 1]))
            --keyStart;
        if (text[eq + 1] != Unit('"') || keyStart == eq) {
            pos = eq + 1;
            continue;
        }
        const std::size_t close = text.find(Unit('"'), eq + 2);
        if (close == npos)
            return;
        const auto key = text.substr(keyStart, eq - keyStart);
        const auto value = m3uTrimmed(text.substr(eq + 2, close - eq - 2));
        if (m3uEqualsFolded(key, "tvg-id"))
            entry.guideId = value;
        else if (m3uEqualsFolded(key, "tvg-name"))
            tvgName = value;
        else if (m3uEqualsFolded(key, "tvg-logo"))
            entry.logo = value;
        else if (m3uEqualsFolded(key, "group-title"))
            entry.group = value;
        else if (m3uEqualsFolded(key, "type"))
            entry.type = value;
        pos = close + 1;
    }
}

// A line too short to hold "#EXTINF:" announces nothing.
template <typename Unit>
std::optional<M3uEntrySlices<Unit>> m3uParseExtInf(std::basic_string_view<Unit> line)
{
    using U = M3uUnits<Unit>;
    constexpr std::size_t kDirective = 7;
    if (line.size() <= kDirective)
        return std::nullopt;
    // The directive and the one character after it (normally its colon).
    const auto rest = line.substr(kDirective + std::size_t(U::charLength(line.substr(kDirective))));
    // The title follows the last comma outside double quotes; quoted stretches are jumped over.
    constexpr auto npos = std::basic_string_view<Unit>::npos;
    std::size_t split = npos;
    bool quoted = false;
    for (std::size_t pos = 0;;) {
        const std::size_t quote = rest.find(Unit('"'), pos);
        if (!quoted) {
            const std::size_t stretchEnd = quote == npos ? rest.size() : quote;
            if (const std::size_t comma = rest.substr(pos, stretchEnd - pos).rfind(Unit(',')); comma != npos)
                split = pos + comma;
        }
        if (quote == npos)
            break;
        quoted = !quoted;
        pos = quote + 1;
    }
    const bool hasTitle = split != npos;
    const auto attrPart = hasTitle ? rest.substr(0, split) : rest;
    const auto title = hasTitle ? m3uTrimmed(rest.substr(split + 1)) : std::basic_string_view<Unit>();

    M3uEntrySlices<Unit> entry;
    std::basic_string_view<Unit> tvgName;
    m3uReadAttributes(attrPart, entry, tvgName);
    entry.name = title.empty() ? tvgName : title;
    return entry;
}

bool m3uIsVideoExtension(const QString &ext)
{
    static const QSet<QString> kVideo = {QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("mov"),
                                         QStringLiteral("m4v"), QStringLiteral("flv"), QStringLiteral("wmv"), QStringLiteral("webm")};
    return kVideo.contains(ext);
}

// Which telling folder the path names, by the same case-insensitive search a text search does.
std::optional<M3uEntryKind> m3uKindByFolder(QStringView path)
{
    const bool ascii = std::all_of(path.begin(), path.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        // Case folding beyond ASCII (such as U+017F for 's') is left to Qt.
        if (path.contains(u"/series/", Qt::CaseInsensitive))
            return M3uEntryKind::series;
        if (path.contains(u"/movie/", Qt::CaseInsensitive) || path.contains(u"/vod/", Qt::CaseInsensitive))
            return M3uEntryKind::movie;
        if (path.contains(u"/live/", Qt::CaseInsensitive))
            return M3uEntryKind::live;
        return std::nullopt;
    }
    const std::u16string_view units = m3uUnitsOf(path);
    const auto namesFolder = [&](std::size_t slash, std::string_view name) {
        const std::size_t close = slash + 1 + name.size();
        return close < units.size() && units[close] == u'/' && m3uEqualsFolded(units.substr(slash + 1, name.size()), name);
    };
    bool series = false;
    bool movie = false;
    bool live = false;
    for (std::size_t i = units.find(u'/'); i != std::u16string_view::npos; i = units.find(u'/', i + 1)) {
        series = series || namesFolder(i, "series");
        movie = movie || namesFolder(i, "movie") || namesFolder(i, "vod");
        live = live || namesFolder(i, "live");
    }
    if (series)
        return M3uEntryKind::series;
    if (movie)
        return M3uEntryKind::movie;
    if (live)
        return M3uEntryKind::live;
    return std::nullopt;
}

M3uEntryKind m3uClassify(QStringView url, QStringView name, const std::optional<QString> &type)
{
    if (const auto byFolder = m3uKindByFolder(m3u::pathOf(url)))
        return *byFolder;
    if (type != QStringLiteral("video")) {
        const auto ext = m3u::extractExtension(url);
        if (!ext || !m3uIsVideoExtension(*ext))
            return M3uEntryKind::live;
    }
    return m3u::hasEpisodePattern(name) ? M3uEntryKind::series : M3uEntryKind::movie;
}

bool m3uIsSeriesJunk(QChar c)
{
    return isEsWhiteSpace(c.unicode()) || c == u'.' || c == u'_' || c == u'-';
}

QString m3uCleanSeriesName(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && m3uIsSeriesJunk(text[b]))
        ++b;
    while (e > b && m3uIsSeriesJunk(text[e - 1]))
        --e;
    return textutil::trimmedString(text.sliced(b, e - b));
}

// Numeric file name of an episode path: "/(\d+)\.[A-Za-z0-9]+$".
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

// Hands out category ids for one kind.
class M3uCategoryAccumulator {
public:
    explicit M3uCategoryAccumulator(QString prefix) : m_prefix(std::move(prefix)) {}

    QString idFor(const QString &group)
    {
        const auto known = m_indexByName.constFind(group);
        if (known != m_indexByName.constEnd())
            return m_categories.at(known.value()).categoryId;
        const QString base = m_prefix + u':' + m3u::slug(group);
        QString id = base;
        // A name differing only in case or punctuation; further clashes get a counted suffix.
        for (int attempt = 0; m_handedOut.contains(id); ++attempt) {
            const QString hashed = attempt == 0 ? group : group + u'#' + QString::number(attempt);
            id = base + u'-' + QString::number(m3u::stableId(hashed), 36);
        }
        m_handedOut.insert(id);
        m_indexByName.insert(group, m_categories.size());
        m_categories.append(Category{id, group, std::nullopt});
        return id;
    }

    const QList<Category> &categories() const { return m_categories; }

private:
    QString m_prefix;
    QHash<QString, qsizetype> m_indexByName;
    QList<Category> m_categories;
    QSet<QString> m_handedOut;
};

struct M3uSeriesBucket {
    qint64 id{0};
    QString name;
    std::optional<QString> cover;
    QString categoryId;
    std::vector<std::pair<qint64, QList<Episode>>> seasons;

    void addEpisode(qint64 season, Episode episode)
    {
        auto it = std::find_if(seasons.begin(), seasons.end(), [season](const auto &s) { return s.first == season; });
        if (it == seasons.end()) {
            seasons.emplace_back(season, QList<Episode>{});
            it = std::prev(seasons.end());
        }
        it->second.append(std::move(episode));
    }

    SeriesInfo toSeriesInfo() &&
    {
        std::sort(seasons.begin(), seasons.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        SeriesInfo info;
        info.series.seriesId = id;
        info.series.name = name;
        info.series.cover = cover;
        info.series.categoryId = categoryId;
        for (auto &[number, episodes] : seasons) {
            std::stable_sort(episodes.begin(), episodes.end(),
                             [](const Episode &a, const Episode &b) { return a.episodeNum < b.episodeNum; });
            info.seasons.append(Season{number, std::move(episodes)});
        }
        return info;
    }
};

// The ids handed out, in one open-addressed table: a playlist claims one id per entry, and a
// node per id would cost an allocation each.
class M3uUsedIds {
public:
    void reserve(qsizetype count)
    {
        if (count * 2 > qsizetype(m_slots.size()))
            rehash(count);
    }

    // False when the id was taken already.
    bool insert(qint64 id)
    {
        if (id == kFree) {
            const bool fresh = !m_hasFreeMarker;
            m_hasFreeMarker = true;
            return fresh;
        }
        if ((m_count + 1) * 2 > qsizetype(m_slots.size()))
            rehash(m_count + 1);
        if (!place(id))
            return false;
        ++m_count;
        return true;
    }

private:
    static constexpr qint64 kFree = -1;

    bool place(qint64 id)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = std::size_t((quint64(id) * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (m_slots[at] != kFree) {
            if (m_slots[at] == id)
                return false;
            at = (at + 1) & mask;
        }
        m_slots[at] = id;
        return true;
    }

    void rehash(qsizetype count)
    {
        std::size_t size = 16;
        while (size < std::size_t(count) * 2)
            size *= 2;
        size = std::max(size, m_slots.size() * 2);
        std::vector<qint64> old(size, kFree);
        old.swap(m_slots);
        for (const qint64 id : old) {
            if (id != kFree)
                place(id);
        }
    }

    std::vector<qint64> m_slots;
    qsizetype m_count{0};
    bool m_hasFreeMarker{false};
};

// One id space per record kind; an id already handed out moves on to the hash of the text with
// "#1", "#2", ... so entries never shadow each other and a re-parse gives the same ids.
class M3uIdSpace {
public:
    explicit M3uIdSpace(int *collisions) : m_collisions(collisions) {}

    qint64 claim(const QString &text)
    {
        qint64 id = m3u::stableId(text);
        for (int n = 1; !take(id); ++n) {
            if (n == 1)
                ++*m_collisions;
            id = m3u::stableId(text + u'#' + QString::number(n));
        }
        return id;
    }

    void reserve(qsizetype size) { m_used.reserve(size); }

    bool take(qint64 id) { return m_used.insert(id); }

private:
    M3uUsedIds m_used;
    int *m_collisions;
};

class M3uParse {
public:
    template <typename Unit>
    M3uCatalog run(std::basic_string_view<Unit> text);

private:
    template <typename Unit>
    void onLine(std::basic_string_view<Unit> line, std::optional<M3uEntrySlices<Unit>> &pending, M3uGroupTable<Unit> &groups);
    template <typename Unit>
    void onUrlLine(std::basic_string_view<Unit> url, const M3uEntrySlices<Unit> &slices, M3uGroupTable<Unit> &groups);
    void onUrl(const QString &url, M3uPendingEntry entry, M3uGroupIds &group);
    const QString &categoryIdFor(M3uEntryKind kind, M3uGroupIds &group);
    void addSeriesEpisode(const QString &url, M3uPendingEntry &entry, const QString &categoryId);
    M3uCatalog finish();

    M3uCatalog m_out;
    M3uCategoryAccumulator m_liveCats{QStringLiteral("live")};
    M3uCategoryAccumulator m_vodCats{QStringLiteral("vod")};
    M3uCategoryAccumulator m_seriesCats{QStringLiteral("series")};
    M3uIdSpace m_streamIds{&m_out.resolvedIdCollisions};
    M3uIdSpace m_seriesIds{&m_out.resolvedIdCollisions};
    M3uIdSpace m_episodeIds{&m_out.resolvedIdCollisions};
    QHash<QString, qsizetype> m_bucketByKey;
    std::vector<M3uSeriesBucket> m_buckets;
    qint64 m_fallbackEpisode{0};
    const QString m_defaultGroup{QString::fromUtf16(kM3uDefaultGroupName)};
};

template <typename Unit>
qsizetype m3uCountAnnounced(std::basic_string_view<Unit> text)
{
    qsizetype count = 0;
    for (std::size_t at = text.find(Unit('#')); at != std::basic_string_view<Unit>::npos; at = text.find(Unit('#'), at + 1)) {
        if (m3uStartsWith(text.substr(at), "#EXTINF"))
            ++count;
    }
    return count;
}

template <typename Unit>
M3uCatalog M3uParse::run(std::basic_string_view<Unit> text)
{
    using View = std::basic_string_view<Unit>;
    // Records never move while the lists grow; untouched capacity costs no memory pages.
    const qsizetype announced = m3uCountAnnounced(text);
    m_out.live.reserve(announced);
    m_out.movies.reserve(announced);
    m_streamIds.reserve(announced);

    std::optional<M3uEntrySlices<Unit>> pending;
    M3uGroupTable<Unit> groups;
    const Unit *pos = text.data();
    const Unit *const end = pos + text.size();
    const Unit *nextLf = nullptr;
    for (;;) {
        const Unit *lineEnd = M3uUnits<Unit>::lineEnd(pos, end, nextLf);
        onLine(m3uTrimmed(View(pos, std::size_t(lineEnd - pos))), pending, groups);
        if (lineEnd == end)
            break;
        if (*lineEnd == Unit('\r') && lineEnd + 1 < end && lineEnd[1] == Unit('\n'))
            ++lineEnd;
        pos = lineEnd + 1;
    }
    return finish();
}

template <typename Unit>
void M3uParse::onLine(std::basic_string_view<Unit> line, std::optional<M3uEntrySlices<Unit>> &pending, M3uGroupTable<Unit> &groups)
{
    if (line.empty())
        return;
    if (m3uStartsWith(line, "#EXTINF")) {
        pending = m3uParseExtInf(line);
    } else if (m3uStartsWith(line, "#EXTGRP:")) {
        const auto group = m3uTrimmed(line.substr(8));
        if (pending && !group.empty() && pending->group.empty())
            pending->group = group;
    } else if (line.front() == Unit('#')) {
        return;
    } else if (pending) {
        onUrlLine(line, *pending, groups);
        pending.reset();
    }
}

// Fields are decoded only for an entry that is kept.
template <typename Unit>
void M3uParse::onUrlLine(std::basic_string_view<Unit> url, const M3uEntrySlices<Unit> &slices, M3uGroupTable<Unit> &groups)
{
    using U = M3uUnits<Unit>;
    if (!m3uIsNetworkScheme(url)) {
        ++m_out.rejectedStreams;
        return;
    }
    M3uPendingEntry entry;
    if (!slices.name.empty())
        entry.name = U::decode(slices.name);
    if (!slices.guideId.empty())
        entry.guideId = U::decode(slices.guideId);
    if (!slices.logo.empty()) {
        if (m3uIsAcceptedArtwork(slices.logo))
            entry.logo = U::decode(slices.logo);
        else
            ++m_out.rejectedArtwork;
    }
    if (!slices.type.empty())
        entry.type = U::decode(slices.type).toLower();
    // An entry without a group is keyed by the empty text, which no named group has.
    auto group = groups.find(slices.group);
    if (group == groups.end()) {
        M3uGroupIds ids;
        ids.name = slices.group.empty() ? m_defaultGroup : U::decode(slices.group);
        group = groups.emplace(std::basic_string<Unit>(slices.group), std::move(ids)).first;
    }
    onUrl(U::decode(url), std::move(entry), group->second);
}

M3uCatalog M3uParse::finish()
{
    m_out.series.reserve(qsizetype(m_buckets.size()));
    for (M3uSeriesBucket &bucket : m_buckets)
        m_out.series.append(std::move(bucket).toSeriesInfo());
    m_out.liveCategories = m_liveCats.categories();
    m_out.movieCategories = m_vodCats.categories();
    m_out.seriesCategories = m_seriesCats.categories();
    if (m_out.rejectedStreams > 0 || m_out.rejectedArtwork > 0 || m_out.resolvedIdCollisions > 0) {
        qInfo().noquote() << "[M3U] dropped" << m_out.rejectedStreams << "entries with a non-network address,"
                          << m_out.rejectedArtwork << "artwork addresses; moved" << m_out.resolvedIdCollisions
                          << "colliding ids";
    }
    return std::move(m_out);
}

const QString &M3uParse::categoryIdFor(M3uEntryKind kind, M3uGroupIds &group)
{
    QString &id = group.ids[std::size_t(kind)];
    if (id.isNull()) {
        M3uCategoryAccumulator &cats = kind == M3uEntryKind::live ? m_liveCats : kind == M3uEntryKind::movie ? m_vodCats : m_seriesCats;
        id = cats.idFor(group.name);
    }
    return id;
}

void M3uParse::onUrl(const QString &url, M3uPendingEntry entry, M3uGroupIds &group)
{
    const M3uEntryKind kind = m3uClassify(url, entry.name, entry.type);
    const QString &categoryId = categoryIdFor(kind, group);
    switch (kind) {
    case M3uEntryKind::live: {
        StreamItem &item = m_out.live.emplaceBack();
        item.streamId = m_streamIds.claim(url);
        item.name = std::move(entry.name);
        item.streamIcon = std::move(entry.logo);
        item.epgChannelId = std::move(entry.guideId);
        item.categoryId = categoryId;
        item.directUrl = url;
        break;
    }
    case M3uEntryKind::movie: {
        Movie &movie = m_out.movies.emplaceBack();
        movie.streamId = m_streamIds.claim(url);
        movie.name = std::move(entry.name);
        movie.streamIcon = std::move(entry.logo);
        movie.categoryId = categoryId;
        movie.containerExtension = m3u::extractExtension(url);
        movie.directUrl = url;
        break;
    }
    case M3uEntryKind::series:
        addSeriesEpisode(url, entry, categoryId);
        break;
    }
}

void M3uParse::addSeriesEpisode(const QString &url, M3uPendingEntry &entry, const QString &categoryId)
{
    m3u::ParsedEpisode parsed = m3u::parseEpisodeName(entry.name);
    const QString key = parsed.seriesName.toLower();
    auto found = m_bucketByKey.constFind(key);
    if (found == m_bucketByKey.constEnd()) {
        M3uSeriesBucket bucket;
        bucket.id = m_seriesIds.claim(QStringLiteral("series:") + key);
        bucket.name = parsed.seriesName;
        bucket.cover = entry.logo;
        bucket.categoryId = categoryId;
        found = m_bucketByKey.insert(key, qsizetype(m_buckets.size()));
        m_buckets.push_back(std::move(bucket));
    }
    const qint64 episodeNum = parsed.episode ? *parsed.episode : ++m_fallbackEpisode;

    QString episodeId;
    if (auto numeric = m3uNumericFileName(m3u::pathOf(url)); numeric && m_episodeIds.take(numeric->toLongLong()))
        episodeId = *numeric;
    else
        episodeId = QString::number(m_episodeIds.claim(url));

    Episode episode;
    episode.id = episodeId;
    episode.episodeNum = episodeNum;
    episode.title = parsed.episodeTitle ? *parsed.episodeTitle
                                        : QString::fromUtf16(kM3uEpisodeTitlePrefix) + QString::number(episodeNum);
    episode.containerExtension = m3u::extractExtension(url);
    episode.image = entry.logo;
    episode.season = parsed.season.value_or(1);
    episode.directUrl = url;
    m_buckets[found.value()].addEpisode(*episode.season, std::move(episode));
}

}  // namespace

M3uCatalog parseM3uPlaylist(QStringView text)
{
    M3uParse parse;
    return parse.run(m3uUnitsOf(text));
}

M3uCatalog parseM3uPlaylistUtf8(QByteArrayView utf8)
{
    // Broken bytes read as the decoder's replacement characters, exactly as in decoded text.
    if (!utf8.isValidUtf8())
        return parseM3uPlaylist(QString::fromUtf8(utf8));
    M3uParse parse;
    return parse.run(std::string_view(utf8.data(), std::size_t(utf8.size())));
}

namespace m3u {

qint64 stableId(QStringView text)
{
    std::uint32_t hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= std::uint32_t(c.unicode() & 0xFF);
        hash *= 16777619u;
    }
    return qint64(hash & 0x7FFFFFFFu);
}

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
        if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0)
            authority = authority.sliced(at + 1);
        const qsizetype bracket = authority.lastIndexOf(u']');
        const qsizetype colon = authority.lastIndexOf(u':');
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
    path = path.sliced(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot == path.size() - 1)
        return std::nullopt;
    const QString ext = path.sliced(dot + 1).toString().toLower();
    if (ext.size() < 2 || ext.size() > 4)
        return std::nullopt;
    for (const QChar c : ext) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return std::nullopt;
    }
    return ext;
}

bool hasEpisodePattern(QStringView name)
{
    return m3uSxxExxRegExp().matches(name) || m3uNumXNumRegExp().matches(name);
}

ParsedEpisode parseEpisodeName(QStringView name)
{
    auto match = m3uSxxExxRegExp().match(name);
    if (!match)
        match = m3uNumXNumRegExp().match(name);
    ParsedEpisode out;
    if (!match) {
        out.seriesName = m3uCleanSeriesName(name);
        return out;
    }
    out.season = match->view(1).toLongLong();
    out.episode = match->view(2).toLongLong();
    out.seriesName = m3uCleanSeriesName(name.first(match->start()));
    if (out.seriesName.isEmpty())
        out.seriesName = m3uCleanSeriesName(name);
    out.episodeTitle = m3uNullIfEmpty(m3uCleanSeriesName(name.sliced(match->end())));
    return out;
}

QString slug(QStringView text)
{
    const QString lower = text.toString().toLower();
    QString out;
    out.reserve(lower.size());
    bool lastWasDash = false;
    for (const char32_t cp : lower.toUcs4()) {
        if (QChar::isLetterOrNumber(cp)) {
            if (QChar::requiresSurrogates(cp)) {
                out.append(QChar(QChar::highSurrogate(cp)));
                out.append(QChar(QChar::lowSurrogate(cp)));
            } else {
                out.append(QChar(char16_t(cp)));
            }
            lastWasDash = false;
        } else if (!lastWasDash) {
            out.append(u'-');
            lastWasDash = true;
        }
    }
    qsizetype b = 0;
    qsizetype e = out.size();
    while (b < e && out[b] == u'-')
        ++b;
    while (e > b && out[e - 1] == u'-')
        --e;
    out = out.sliced(b, e - b);
    return out.isEmpty() ? QStringLiteral("x") : out;
}

bool isDefaultGroupName(QStringView categoryName)
{
    return categoryName == QStringView(kM3uDefaultGroupName);
}

std::optional<qint64> fallbackEpisodeNumber(QStringView episodeTitle)
{
    const QStringView prefix(kM3uEpisodeTitlePrefix);
    if (!episodeTitle.startsWith(prefix))
        return std::nullopt;
    const QStringView digits = episodeTitle.sliced(prefix.size());
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return digits.toLongLong();
}

}  // namespace m3u

}  // namespace tavoro
