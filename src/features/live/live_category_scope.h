// The live category ids beyond the provider's own: the favourites scopes (all favourites, one
// folder, favourites outside every folder) and the catch-up page id, and which ids can be sorted.
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

namespace livecategory {
inline const QString favorites = QStringLiteral("__favorites__");
inline const QString favoritesPrefix = QStringLiteral("__favorites__/");
inline const QString rootFolder = QStringLiteral("__root__");
inline const QString replay = QStringLiteral("__replay__");
} // namespace livecategory

// Pure functions of an id as given (not trimmed).
struct LiveFavoriteScope {
    static bool isFavorites(const std::optional<QString> &id);
    static bool isRoot(const std::optional<QString> &id);
    static std::optional<QString> folderIdOf(const std::optional<QString> &id);
    static QString categoryIdFor(const QString &folderId);
};

// A non-empty trimmed id that is neither the catch-up page nor a favourites scope.
bool isLiveSortableCategory(const std::optional<QString> &id);

} // namespace tavoro
