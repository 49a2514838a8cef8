// The live category (or favourites scope) the live-TV screen shows; none shows its discovery
// view. Set from outside the screen, e.g. by the start-up live channel before it opens "/live".
#pragma once

#include "framework/cells.h"

#include <QString>

#include <optional>

namespace tavoro {

// The favourites scopes: all favourite channels, or those of one folder.
namespace livescope {
inline const QString favorites = QStringLiteral("__favorites__");
inline QString favoritesFolder(const QString &folderId)
{
    return favorites + QLatin1Char('/') + folderId;
}
} // namespace livescope

class SelectedLiveCategoryNotifier : public fw::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return std::nullopt; }
    void select(const std::optional<QString> &scope) { setState(scope); }
};
inline const auto selectedLiveCategoryProvider =
    fw::NotifierProvider<SelectedLiveCategoryNotifier>({.name = "selectedLiveCategoryProvider"});

} // namespace tavoro
