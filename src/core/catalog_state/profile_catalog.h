// The active profile's catalogue on disk, as every catalogue cell reads it. This is where the
// application opens a profile's catalogue: the first open of a profile in a run finishes any
// publish of derived files that a killed build left half done, before anything reads them.
#pragma once

#include "core/catalog_store/catalog_disk_store.h"
#include "framework/cells.h"

#include <QString>

#include <optional>

namespace tavoro {

struct ProfileCatalog {
    std::optional<CatalogDiskStore> store;
    // The active profile id as the profile cell holds it (may be absent or empty).
    std::optional<QString> profileId;

    // Store and a non-empty profile id: the profile's files can be looked for.
    bool onDisk() const { return store && profileId && !profileId->isEmpty(); }
    bool operator==(const ProfileCatalog &) const = default;
};

ProfileCatalog buildProfileCatalog(fw::Ref &ref);
// Follows the disk store and the active profile id.
inline const auto profileCatalogProvider =
    fw::Provider<ProfileCatalog>(&buildProfileCatalog, {.name = "profileCatalogProvider"});

// Finishes interrupted publishes of the profile's derived files once per store and profile in
// this run; later calls do nothing.
void openProfileCatalog(const CatalogDiskStore &store, const QString &profileId);

// The path of the profile's raw file of the kind (the canonical one when asked) when it exists;
// nothing without a store or a non-empty profile id.
std::optional<QString> _catalogDiskPathIfExists(const std::optional<CatalogDiskStore> &store,
                                                 const std::optional<QString> &profileId, const QString &kind,
                                                 bool canonical);
inline std::optional<QString> _catalogDiskPathIfExists(const ProfileCatalog &catalog, const QString &kind,
                                                       bool canonical)
{
    return _catalogDiskPathIfExists(catalog.store, catalog.profileId, kind, canonical);
}

} // namespace tavoro
