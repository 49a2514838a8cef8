/*
 * Decides the kind of an entry by the strongest hint first: a telling folder in the path, then the
 * type or file extension, then an episode mark in the name. A folder settles it alone, so a name
 * like "Show S01E02" under "/movie/" is still a film.
 */
#include "m3u_entry_kind.h"

#include "m3u_parser.h"
#include "m3u_text_units.h"

#include <QSet>

#include <algorithm>

namespace tavoro {

namespace {

// Compares exactly, so the extension must be lower case, as extractExtension() returns it.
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
    // The closing slash is required: "/live/1" names the folder, a path ending in "/live" does
    // not.
    const auto namesFolder = [&](std::size_t slash, std::string_view name) {
        const std::size_t close = slash + 1 + name.size();
        return close < units.size() && units[close] == u'/' && m3uEqualsFolded(units.substr(slash + 1, name.size()), name);
    };
    // All folders are read before deciding, because rank counts and not position:
    // "/live/series/1.ts" is a series.
    bool series = false;
    bool movie = false;
    bool live = false;
    // The search goes on right after the opening slash, so the slash closing one folder can open
    // the next.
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

}  // namespace

M3uEntryKind m3uClassify(QStringView url, QStringView name, const std::optional<QString> &type)
{
    if (const auto byFolder = m3uKindByFolder(m3u::pathOf(url)))
        return *byFolder;
    // A missing type also differs from "video", so such an entry needs a video extension or it
    // counts as live. The type has to arrive in lower case.
    if (type != QStringLiteral("video")) {
        const auto ext = m3u::extractExtension(url);
        if (!ext || !m3uIsVideoExtension(*ext))
            return M3uEntryKind::live;
    }
    return m3u::hasEpisodePattern(name) ? M3uEntryKind::series : M3uEntryKind::movie;
}

}  // namespace tavoro
