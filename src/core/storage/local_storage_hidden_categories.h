// The one-time move of hidden-category sets kept before profiles existed into the first
// profile that becomes the active scope.
#pragma once

#include <QString>

#include <optional>

namespace tavoro {

class LocalStorage;

// Each copy is written before its legacy key is deleted, and the done flag is set only after
// every step succeeded; a failure leaves the remaining legacy sets and no flag.
void migrateLegacyHiddenCategoriesIfNeeded(LocalStorage &storage, const std::optional<QString> &profileId);

} // namespace tavoro
