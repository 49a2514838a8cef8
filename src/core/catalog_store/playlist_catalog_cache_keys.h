// Keys and header fields of the catalogue cache box, shared by the cache's reading, writing
// and maintenance.
#pragma once

#include "playlist_catalog_cache.h"

#include <functional>
#include <optional>
#include <vector>

namespace tavoro::catalogcache {

// Joins a chunk prefix to its index. _deleteCatalogCacheEntry searches for the same text, so
// writer and sweep must share it.
inline const QString kChunkMarker = QStringLiteral("|chunk:");
// Has to match PlaylistRefreshState::kArchiveProfileId, or clearing all but the archive would
// delete the archive as well.
inline const QString kArchiveProfile = QStringLiteral("__playlist_archive__");

// An empty prefix counts as absent, so a caller can fall back to the header's own key.
inline std::optional<QString> catalogCacheChunkPrefix(const BoxValue &header)
{
    const auto v = header.member(QStringLiteral("chunkPrefix"));
    if (!v)
        return std::nullopt;
    const auto text = v->toText();
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

inline std::optional<qint64> catalogCacheInt(const std::optional<BoxValue> &v)
{
    return v ? v->toWholeNumber() : std::nullopt;
}

inline std::optional<qint64> catalogCacheChunkCount(const BoxValue &header)
{
    return catalogCacheInt(header.member(QStringLiteral("chunks")));
}

// "updatedAt" as the memo uses it: only a stored integer.
inline std::optional<qint64> catalogCacheMemoVersion(const BoxValue &header)
{
    const auto v = header.member(QStringLiteral("updatedAt"));
    return v ? v->toInt() : std::nullopt;
}

// Prefix "p1|live" and index 3 give "p1|live|chunk:3".
inline QString catalogCacheChunkKey(const QString &prefix, qint64 i)
{
    return prefix + kChunkMarker + QString::number(i);
}

// Returns copies of the matching text keys, so callers can remove entries or suspend while walking
// the result.
inline std::vector<QString> catalogCacheKeysWhere(const BoxEntries &box, const std::function<bool(const QString &)> &matches)
{
    std::vector<QString> out;
    for (const BoxKey &key : box.keys()) {
        if (key.isText() && matches(key.text()))
            out.push_back(key.text());
    }
    return out;
}

// Rebuilds the value through its JSON form.
inline BoxValue catalogCacheDeepCopy(const BoxValue &value)
{
    return catalogJsonToBox(catalogBoxToJson(value));
}

} // namespace tavoro::catalogcache
