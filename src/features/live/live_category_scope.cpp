/*
 * Sorts live category ids by their text alone, with no state. An exact match or the prefix up to
 * the slash marks a favourites scope.
 */
#include "live_category_scope.h"

namespace tavoro {

bool LiveFavoriteScope::isFavorites(const std::optional<QString> &id)
{
    return id && (*id == livecategory::favorites || id->startsWith(livecategory::favoritesPrefix));
}

bool LiveFavoriteScope::isRoot(const std::optional<QString> &id)
{
    return id && *id == livecategory::favoritesPrefix + livecategory::rootFolder;
}

std::optional<QString> LiveFavoriteScope::folderIdOf(const std::optional<QString> &id)
{
    // "__favorites__/7" gives "7"; the bare prefix and the root scope give nothing.
    if (!id || !id->startsWith(livecategory::favoritesPrefix))
        return std::nullopt;
    const QString folder = id->mid(livecategory::favoritesPrefix.size());
    if (folder.isEmpty() || folder == livecategory::rootFolder)
        return std::nullopt;
    return folder;
}

QString LiveFavoriteScope::categoryIdFor(const QString &folderId)
{
    return livecategory::favoritesPrefix + folderId;
}

bool isLiveSortableCategory(const std::optional<QString> &id)
{
    if (!id)
        return false;
    // Trimming comes first, so a padded "__replay__" is refused too.
    const QString trimmed = id->trimmed();
    return !trimmed.isEmpty() && trimmed != livecategory::replay && !LiveFavoriteScope::isFavorites(trimmed);
}

} // namespace tavoro
