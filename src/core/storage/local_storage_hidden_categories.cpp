#include "local_storage_hidden_categories.h"

#include "core/storage/preference_keys.h"
#include "local_storage.h"

#include <QDebug>

namespace tavoro {

void migrateLegacyHiddenCategoriesIfNeeded(LocalStorage &storage, const std::optional<QString> &profileId)
{
    if (!profileId || profileId->isEmpty())
        return;
    try {
        if (storage.readPreference(prefkeys::hiddenCategoriesScopedMigratedV1) == std::optional<BoxValue>(BoxValue(true)))
            return;
        for (const QString &base : {prefkeys::vodHiddenCategoryIds, prefkeys::seriesHiddenCategoryIds, prefkeys::liveHiddenCategoryIds}) {
            const auto legacy = storage.readPreference(base);
            const auto text = legacy ? legacy->toText() : std::nullopt;
            if (text && !text->isEmpty() && !storage.readProfilePreferenceFor(profileId, base))
                storage.writeProfilePreferenceFor(profileId, base, BoxValue(*text));
            storage.deletePreference(base);
        }
        storage.writePreference(prefkeys::hiddenCategoriesScopedMigratedV1, BoxValue(true));
    } catch (const std::exception &e) {
        // Left unflagged: the next activation tries again with whatever legacy keys remain.
        qWarning().noquote() << "[Storage] moving legacy hidden categories failed:" << e.what();
    }
}

} // namespace tavoro
