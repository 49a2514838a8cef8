// When a profile's catalogue settings or hidden categories change, only the kinds whose stored
// settings stamp is stale are rebuilt from the raw files on disk (no download); a kind whose raw
// file lacks categories the user now shows asks for a forced refresh instead. After refreshes the
// derived repair rebuilds, once per distinct input, a kind whose derived files came out empty.
#pragma once

#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/playlist_refresh_state.h"
#include "core/models/catalog_profile_preferences.h"
#include "playlist_content_signature.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro {

class CatalogComputeGate;

struct CatalogRebuildInputs {
    QString profileId;
    CatalogDiskStore store;
    CatalogProfilePreferences preferences;
    HiddenCategoriesByKind hidden;
    // the stored content signature is read and restamped through it
    PlaylistRefreshState *refreshState{nullptr};
    CatalogComputeGate *computeGate{nullptr};
    // false once the rebuild must stop (disposed, another profile, a refresh running)
    std::function<bool()> shouldContinue;
    // called before the first build of a run (the shell shows that a rebuild runs)
    std::function<void()> announce;
    // the raw file of a kind lacks categories that are shown now
    std::function<void()> requestForcedRefresh;
    // kinds delivered by refreshes since the last run; an empty result of theirs is not repaired
    QSet<QString> refreshedKinds;
};

struct CatalogRebuildOutcome {
    QSet<QString> rebuilt;
    QSet<QString> repaired;
    bool neededRefresh{false};
    bool announced{false};

    QSet<QString> changed() const { return rebuilt + repaired; }
};

// Rebuilds the stale kinds (none when repairOnly) in the order movies, series, live, restamps
// the stored signature, then repairs empty derived kinds.
QCoro::Task<CatalogRebuildOutcome> rebuildStaleCatalogKinds(CatalogRebuildInputs inputs, bool repairOnly);

// Raw file size and time, ":", and the hash of the settings and hidden ids: one repair per input.
std::optional<QString> derivedRepairStamp(const CatalogDiskStore &store, const QString &profileId,
                                          const QString &kind, const QSet<QString> &hidden,
                                          const CatalogProfilePreferences &preferences);

} // namespace tavoro
