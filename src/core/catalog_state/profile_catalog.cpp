/*
 * Pairs the disk store with the active profile id and makes sure that profile's files are
 * recovered before the pair is handed out. Cells that take their store from this value therefore
 * find the recovery already run. The path lookup is separate: it only tests for a file and starts
 * no recovery itself.
 */
#include "profile_catalog.h"

#include "core/catalog_build/catalog_disk_pipeline.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/profiles/active_profile.h"

#include <QFileInfo>
#include <QSet>

namespace tavoro {

ProfileCatalog buildProfileCatalog(fw::Ref &ref)
{
    ProfileCatalog catalog{ref.watch(catalogDiskStoreProvider), ref.watch(activeProfileIdProvider)};
    if (catalog.onDisk())
        openProfileCatalog(*catalog.store, *catalog.profileId);
    return catalog;
}

void openProfileCatalog(const CatalogDiskStore &store, const QString &profileId)
{
    // Main thread only, like every cell.
    static QSet<QString> opened;
    // The root path is part of the key, so the same profile id under another store root gets its
    // own recovery.
    const QString key = store.rootPath() + QLatin1Char('\n') + profileId;
    if (opened.contains(key))
        return;
    opened.insert(key);
    // a refresh killed while publishing a kind finishes first: the builds read its raw list
    store.recoverShardPublishes(profileId);
    CatalogDiskPipeline::recoverInterruptedBuilds(store, profileId);
}

std::optional<QString> _catalogDiskPathIfExists(const std::optional<CatalogDiskStore> &store,
                                                 const std::optional<QString> &profileId, const QString &kind,
                                                 bool canonical)
{
    if (!store || !profileId || profileId->isEmpty())
        return std::nullopt;
    QString path = canonical ? store->canonicalPath(*profileId, kind) : store->_path(*profileId, kind);
    // isFile is false for a missing path and for a directory, so both give nothing.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

} // namespace tavoro
