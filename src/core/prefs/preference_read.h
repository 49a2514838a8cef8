// Small readers shared by the preference families: device-wide and named-profile reads give
// nothing instead of failing, so their callers fall back to the key's default.
#pragma once

#include "core/storage/box_value.h"
#include "core/storage/local_storage.h"

#include <QString>

#include <optional>

namespace tavoro::prefread {

inline std::optional<BoxValue> device(const LocalStorage &storage, const QString &key)
{
    try {
        return storage.readPreference(key);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

inline std::optional<BoxValue> namedProfile(const LocalStorage &storage, const std::optional<QString> &profileId,
                                            const QString &key)
{
    try {
        return storage.readProfilePreferenceFor(profileId, key);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

inline std::optional<bool> boolOf(const std::optional<BoxValue> &v) { return v ? v->toBool() : std::nullopt; }
inline std::optional<QString> textOf(const std::optional<BoxValue> &v) { return v ? v->toText() : std::nullopt; }

} // namespace tavoro::prefread
