#include "m3u_parser.h"

#include "es_regex.h"
#include "text_utils.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavoro {

namespace {

enum class M3uEntryKind { live, movie, series };

struct M3uPendingEntry {
    QString name;
    std::optional<QString> guideId;
    std::optional<QString> logo;
    std::optional<QString> group;
    std::optional<QString> type;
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

bool m3uIsWordOrDash(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}

// Every key="value" pair, as the pattern ([\w-]+)="([^"]*)" finds them left to right.
std::vector<std::pair<QString, QString>> m3uAttributes(QStringView text)
{
    std::vector<std::pair<QString, QString>> attrs;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!m3uIsWordOrDash(text[i])) {
            ++i;
            continue;
        }
        qsizetype runEnd = i;
        while (runEnd < n && m3uIsWordOrDash(text[runEnd]))
            ++runEnd;
        if (runEnd + 1 < n && text[runEnd] == u'=' && text[runEnd + 1] == u'"') {
            const qsizetype valueStart = runEnd + 2;
            const qsizetype close = text.indexOf(u'"', valueStart);
            if (close >= 0) {
                QString key = text.sliced(i, runEnd - i).toString().toLower();
                QString value = textutil::trimmedString(text.sliced(valueStart, close - valueStart));
                auto same = std::find_if(attrs.begin(), attrs.end(), [&](const auto &kv) { return kv.first == key; });
                if (same != attrs.end())
                    same->second = std::move(value);
                else
                    attrs.emplace_back(std::move(key), std::move(value));
                i = close + 1;
                continue;
            }
        }
        i = runEnd;
    }
    return attrs;
}

std::optional<QString> m3uAttribute(const std::vector<std::pair<QString, QString>> &attrs, QStringView key)
{
    for (const auto &kv : attrs) {
        if (kv.first == key)
            return m3uNullIfEmpty(kv.second);
    }
    return std::nullopt;
}

// A line too short to hold "#EXTINF:" announces nothing.
std::optional<M3uPendingEntry> m3uParseExtInf(QStringView line)
{
    constexpr qsizetype kPrefix = 8;
    if (line.size() < kPrefix)
        return std::nullopt;
    const QStringView rest = line.sliced(kPrefix);
    qsizetype split = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted)
            split = i;
    }
    const QStringView attrPart = split < 0 ? rest : rest.first(split);
    const QStringView title = split < 0 ? QStringView() : rest.sliced(split + 1);
    const auto attrs = m3uAttributes(attrPart);

    M3uPendingEntry entry;
    if (!textutil::trimmed(title).isEmpty())
        entry.name = textutil::trimmedString(title);
    else if (auto tvgName = m3uAttribute(attrs, u"tvg-name"))
        entry.name = *tvgName;
    entry.guideId = m3uAttribute(attrs, u"tvg-id");
    entry.logo = m3uAttribute(attrs, u"tvg-logo");
    entry.group = m3uAttribute(attrs, u"group-title");
    if (auto type = m3uAttribute(attrs, u"type"))
        entry.type = type->toLower();
    return entry;
}

bool m3uIsVideoExtension(const QString &ext)
{
    static const QSet<QString> kVideo = {QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("mov"),
                                         QStringLiteral("m4v"), QStringLiteral("flv"), QStringLiteral("wmv"), QStringLiteral("webm")};
    return kVideo.contains(ext);
}

M3uEntryKind m3uClassify(QStringView url, QStringView name, const std::optional<QString> &type)
{
    const QStringView path = m3u::pathOf(url);
    if (path.contains(u"/series/", Qt::CaseInsensitive))
        return M3uEntryKind::series;
    if (path.contains(u"/movie/", Qt::CaseInsensitive) || path.contains(u"/vod/", Qt::CaseInsensitive))
        return M3uEntryKind::movie;
    if (path.contains(u"/live/", Qt::CaseInsensitive))
        return M3uEntryKind::live;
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

std::optional<qsizetype> m3uSchemeEnd(QStringView url)
{
    if (url.isEmpty() || !textutil::isAsciiLetter(url[0]))
        return std::nullopt;
    for (qsizetype i = 1; i < url.size(); ++i) {
        const QChar c = url[i];
        if (c == u':')
            return i;
        if (!(textutil::isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))
            return std::nullopt;
    }
    return std::nullopt;
}

bool m3uIsNetworkScheme(QStringView url)
{
    static const QSet<QString> kSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("rtmp"), QStringLiteral("rtmps"), QStringLiteral("rtsp"),
                                           QStringLiteral("rtp"),  QStringLiteral("udp"),   QStringLiteral("mms"),  QStringLiteral("srt")};
    const auto end = m3uSchemeEnd(url);
    if (!end)
        return false;
    return url.sliced(*end).startsWith(u"://") && kSchemes.contains(url.first(*end).toString().toLower());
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

// One id space per record kind; an id already handed out moves on to the hash of the text with
// "#1", "#2", ... so entries never shadow each other and a re-parse gives the same ids.
class M3uIdSpace {
public:
    explicit M3uIdSpace(int *collisions) : m_collisions(collisions) {}

    qint64 claim(const QString &text)
    {
        qint64 id = m3u::stableId(text);
        for (int n = 1; m_used.contains(id); ++n) {
            if (n == 1)
                ++*m_collisions;
            id = m3u::stableId(text + u'#' + QString::number(n));
        }
        m_used.insert(id);
        return id;
    }

    bool take(qint64 id)
    {
        if (m_used.contains(id))
            return false;
        m_used.insert(id);
        return true;
    }

private:
    QSet<qint64> m_used;
    int *m_collisions;
};

class M3uParse {
public:
    M3uCatalog run(QStringView text);

private:
    void onUrl(QStringView url, M3uPendingEntry entry);
    void addSeriesEpisode(const QString &url, M3uPendingEntry &entry, const QString &categoryId);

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
};

M3uCatalog M3uParse::run(QStringView text)
{
    std::optional<M3uPendingEntry> pending;
    const qsizetype n = text.size();
    // Records never move while the lists grow; untouched capacity costs no memory pages.
    const qsizetype announced = text.count(u"#EXTINF");
    m_out.live.reserve(announced);
    m_out.movies.reserve(announced);
    qsizetype pos = 0;
    while (pos <= n) {
        qsizetype end = pos;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView line = textutil::trimmed(text.sliced(pos, end - pos));
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        pos = end + 1;

        if (line.isEmpty())
            continue;
        if (line.startsWith(u"#EXTINF")) {
            pending = m3uParseExtInf(line);
        } else if (line.startsWith(u"#EXTGRP:")) {
            const QStringView group = textutil::trimmed(line.sliced(8));
            if (pending && !group.isEmpty() && !pending->group)
                pending->group = group.toString();
        } else if (line.startsWith(u'#')) {
            continue;
        } else if (pending) {
            onUrl(line, std::move(*pending));
            pending.reset();
        }
    }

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

void M3uParse::onUrl(QStringView urlView, M3uPendingEntry entry)
{
    if (!m3u::isAcceptedStreamUrl(urlView)) {
        ++m_out.rejectedStreams;
        return;
    }
    if (entry.logo && !m3u::isAcceptedArtworkUrl(*entry.logo)) {
        ++m_out.rejectedArtwork;
        entry.logo.reset();
    }
    const QString url = urlView.toString();
    const QString group = entry.group.value_or(QString::fromUtf16(kM3uDefaultGroupName));
    switch (m3uClassify(urlView, entry.name, entry.type)) {
    case M3uEntryKind::live: {
        StreamItem &item = m_out.live.emplaceBack();
        item.streamId = m_streamIds.claim(url);
        item.name = std::move(entry.name);
        item.streamIcon = std::move(entry.logo);
        item.epgChannelId = std::move(entry.guideId);
        item.categoryId = m_liveCats.idFor(group);
        item.directUrl = url;
        break;
    }
    case M3uEntryKind::movie: {
        Movie &movie = m_out.movies.emplaceBack();
        movie.streamId = m_streamIds.claim(url);
        movie.name = std::move(entry.name);
        movie.streamIcon = std::move(entry.logo);
        movie.categoryId = m_vodCats.idFor(group);
        movie.containerExtension = m3u::extractExtension(url);
        movie.directUrl = url;
        break;
    }
    case M3uEntryKind::series:
        addSeriesEpisode(url, entry, m_seriesCats.idFor(group));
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
    return parse.run(text);
}

M3uCatalog parseM3uPlaylistUtf8(QByteArrayView utf8)
{
    const QString text = QString::fromUtf8(utf8);
    return parseM3uPlaylist(text);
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
    return m3uIsNetworkScheme(url);
}

bool isAcceptedArtworkUrl(QStringView url)
{
    if (m3uSchemeEnd(url))
        return m3uIsNetworkScheme(url);
    // Relative references stay (a provider may resolve them); absolute local paths do not.
    return !(url.startsWith(u'/') || url.startsWith(u'\\') || url.startsWith(u'~'));
}

QStringView pathOf(QStringView url)
{
    qsizetype pos = 0;
    if (const auto schemeEnd = m3uSchemeEnd(url))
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
