// What a profile's derived catalogue was built from, as one stored text ("playlist_content_signature"):
// a content half (what the provider delivered) and a settings stamp (catalogue preferences and
// hidden categories), so a refresh can skip an unchanged kind and a settings change can tell which
// kinds are stale without re-reading the raw files. Pure functions: no storage is read here.
#pragma once

#include "core/catalog_store/catalog_disk_store.h"
#include "core/models/catalog_profile_preferences.h"
#include "core/models/category.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavoro {

// The kinds in the order of a refresh and of the signatures: live, movies, series.
inline const QStringList playlistRefreshKinds{catalogkind::live, catalogkind::movies, catalogkind::series};

// Hidden category ids by kind ("movies" holds the hidden VOD set).
using HiddenCategoriesByKind = QMap<QString, QSet<QString>>;

// Per-kind signatures in their stored order.
using PlaylistKindSignatures = std::vector<std::pair<QString, QString>>;

// The 64-bit FNV-1a fold over parts, each part's UTF-16 units followed by a line feed.
std::uint64_t playlistPartHash(const QStringList &parts);
// The kind's categories as a compact JSON array of {category_id, category_name, parent_id}.
QString playlistCategoryListText(const QList<Category> &categories);
// The kind's hidden ids sorted by code unit, joined with ",".
QString playlistHiddenKey(const QSet<QString> &hidden);
// The hidden keys of live, movies and series joined with "|".
QString playlistGlobalHiddenKey(const HiddenCategoriesByKind &hidden);

struct PlaylistKindDigest {
    std::uint64_t contentHash{0};
    qint64 lineCount{0};
};

// The whole-playlist "v24:" signature of an M3U refresh.
QString playlistContentSignature(const QString &credentialFingerprint, const HiddenCategoriesByKind &hidden,
                                 const QList<Category> &liveCategories, const QList<Category> &vodCategories,
                                 const QList<Category> &seriesCategories, PlaylistKindDigest live,
                                 PlaylistKindDigest movies, PlaylistKindDigest series,
                                 const CatalogProfilePreferences &preferences);

// The "v28:" signature of one kind of an Xtream refresh.
QString playlistKindContentSignature(const QList<Category> &categories, std::uint64_t contentHash, qint64 lineCount,
                                     const QString &credentialFingerprint, const QSet<QString> &hidden,
                                     const QString &kind, const CatalogProfilePreferences &preferences);

// The stored per-kind signatures; a whole signature, bad JSON or entries without "v28:" give
// nothing for them.
PlaylistKindSignatures decodePlaylistContentSignatures(const std::optional<QString> &stored);
// The JSON object text of per-kind signatures, in the given order.
QString encodePlaylistContentSignatures(const PlaylistKindSignatures &signatures);
std::optional<QString> playlistKindSignature(const PlaylistKindSignatures &signatures, const QString &kind);

// True when both hold the same per-kind signature for every kind.
bool playlistContentSignaturesMatch(const std::optional<QString> &a, const std::optional<QString> &b);

// The text to store after a settings-driven rebuild of `rebuiltKinds`.
std::optional<QString> restampPlaylistContentSignature(const std::optional<QString> &stored,
                                                       const QSet<QString> &rebuiltKinds,
                                                       const CatalogProfilePreferences &preferences,
                                                       const HiddenCategoriesByKind &hidden);

// Kinds whose stored stamp differs from the current settings.
QSet<QString> playlistKindsBuiltWithOtherSettings(const std::optional<QString> &stored,
                                                  const CatalogProfilePreferences &preferences,
                                                  const HiddenCategoriesByKind &hidden);

} // namespace tavoro
