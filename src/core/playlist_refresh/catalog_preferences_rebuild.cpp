/*
 * Builds derived catalogue files again from the raw ones on disk, one kind after another.
 * rebuildStaleCatalogKinds first treats the kinds whose settings differ from the stored signature
 * and restamps those it built, then passes the kinds it did not handle to repairEmptyDerivedKinds.
 * Both phases add to the same outcome and ask the same callbacks whether to go on. Repair attempts
 * are remembered in the store by stamp, which is what keeps an input that yields nothing from
 * being built again and again.
 */
#include "catalog_preferences_rebuild.h"

#include "core/catalog_build/catalog_disk_pipeline.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_hash.h"
#include "core/observability/report_error.h"
#include "refresh_request_pacing.h"

#include <QElapsedTimer>

namespace tavoro {

namespace {

const QString kRebuildContext = QStringLiteral("catalog preferences rebuild");
const QString kRepairContext = QStringLiteral("catalog derived repair");

QCoro::Task<int> buildKind(CatalogDiskPipeline &pipeline, const CatalogRebuildInputs &in, const QString &kind)
{
    const QSet<QString> hidden = in.hidden.value(kind);
    if (kind == catalogkind::movies)
        co_return co_await pipeline.buildCanonicalMovies(hidden, in.preferences, in.profileId);
    if (kind == catalogkind::series)
        co_return co_await pipeline.buildCanonicalSeries(hidden, in.preferences, in.profileId);
    // Whatever is neither movies nor series is built as live.
    co_return co_await pipeline.buildCanonicalLive(hidden, in.preferences, in.profileId);
}

// Without a callback the run is never told to stop.
bool goesOn(const CatalogRebuildInputs &in)
{
    return !in.shouldContinue || in.shouldContinue();
}

// Both phases share the outcome, so the announcement is made at most once in a run, before the
// first build of either.
void announceOnce(const CatalogRebuildInputs &in, CatalogRebuildOutcome &out)
{
    if (out.announced)
        return;
    out.announced = true;
    if (in.announce)
        in.announce();
}

// The reference parameters stay valid across the awaits because the caller awaits this coroutine
// in the frame that owns them.
QCoro::Task<> repairEmptyDerivedKinds(const CatalogRebuildInputs &in, CatalogDiskPipeline &pipeline,
                                      const QStringList &kinds, CatalogRebuildOutcome &out)
{
    QList<std::pair<QString, QString>> pending;
    for (const QString &kind : kinds) {
        if (!in.store.hasEmptyDerivedCatalog(in.profileId, kind))
            continue;
        // No stamp means there is no raw file to build from, so the kind cannot be repaired here.
        const auto stamp = derivedRepairStamp(in.store, in.profileId, kind, in.hidden.value(kind), in.preferences);
        if (!stamp)
            continue;
        // a refresh has just built it and it came out empty: remember, do not build it again
        if (in.refreshedKinds.contains(kind))
            in.store.setDerivedRepairAttempt(in.profileId, kind, *stamp);
        else if (in.store.derivedRepairAttempt(in.profileId, kind) != *stamp)
            pending.append({kind, *stamp});
    }
    // Leaving before the wait means a run without repairs does not have to queue for a quiet
    // moment.
    if (pending.isEmpty())
        co_return;
    co_await awaitCatalogIsolateQuiet();
    for (const auto &[kind, stamp] : pending) {
        // Asked before each build, since the profile or the refresh state may have changed during
        // the wait above or the previous build.
        if (!goesOn(in))
            break;
        announceOnce(in, out);
        std::exception_ptr failure;
        try {
            // recorded first: a build that fails or dies is not tried again for the same input
            in.store.setDerivedRepairAttempt(in.profileId, kind, stamp);
            QElapsedTimer stopwatch;
            stopwatch.start();
            const int count = co_await buildKind(pipeline, in, kind);
            logCatalogLine(QStringLiteral("derived repair ") + kind + QStringLiteral(": ") +
                           QString::number(stopwatch.elapsed()) + QStringLiteral("ms count=") + QString::number(count) +
                           QStringLiteral(" reason=empty"));
            // A result with entries clears the record, so the same input may be repaired again
            // should its files turn up empty later. An empty result keeps the record and blocks a
            // repeat.
            if (count > 0) {
                in.store.setDerivedRepairAttempt(in.profileId, kind, std::nullopt);
                out.repaired.insert(kind);
            }
        } catch (...) {
            // A failure ends only this kind: it is reported below and the loop moves on, while the
            // recorded attempt stays in place.
            failure = std::current_exception();
        }
        if (failure)
            reportError(refreshErrorText(failure), {}, kRepairContext);
    }
}

} // namespace

std::optional<QString> derivedRepairStamp(const CatalogDiskStore &store, const QString &profileId,
                                          const QString &kind, const QSet<QString> &hidden,
                                          const CatalogProfilePreferences &preferences)
{
    const auto raw = store.rawCatalogStamp(profileId, kind);
    if (!raw)
        return std::nullopt;
    // Preferences and hidden ids go into one hash, so changing either gives a new stamp and allows
    // another repair even when the raw file is the same.
    const std::uint64_t h =
        playlistPartHash({QString::fromUtf8(preferences.toJsonText()), playlistHiddenKey(hidden)});
    return *raw + u':' + signedHex64(h);
}

QCoro::Task<CatalogRebuildOutcome> rebuildStaleCatalogKinds(CatalogRebuildInputs in, bool repairOnly)
{
    CatalogRebuildOutcome out;
    CatalogDiskPipeline pipeline(in.store, in.computeGate);
    const std::optional<QString> stored =
        in.refreshState ? in.refreshState->getPlaylistContentSignature(in.profileId) : std::nullopt;
    // With repairOnly nothing counts as stale: the loop below skips each kind, and all of them go
    // to the repair phase.
    const QSet<QString> stale =
        repairOnly ? QSet<QString>() : playlistKindsBuiltWithOtherSettings(stored, in.preferences, in.hidden);
    QSet<QString> present;
    for (const QString &kind : catalogkind::all) {
        if (!stale.contains(kind))
            continue;
        if (!goesOn(in))
            break;
        // A stale kind without derived files or without a raw file is not rebuilt here; it stays
        // out of present and is left to the repair phase.
        if (!in.store.hasDerivedCatalogArtifactsForKind(in.profileId, kind) || !in.store.rawCatalogStamp(in.profileId, kind))
            continue;
        // Inserted before the outcome is known, so a kind that needs a download or whose build
        // fails is not built a second time by the repair phase of this run.
        present.insert(kind);
        const auto skipped = in.store.rawSkippedCategories(in.profileId, kind);
        // If categories 5 and 7 were skipped at download and only 5 is hidden now, 7 is left over
        // and a download is needed. With 5, 7 and 9 hidden nothing is left over and the raw file
        // suffices. An unknown skipped set also asks for a download.
        if (!skipped || !(*skipped - in.hidden.value(kind)).isEmpty()) {
            // downloaded without categories that are shown now: only a download can add them
            out.neededRefresh = true;
            continue;
        }
        announceOnce(in, out);
        std::exception_ptr failure;
        try {
            QElapsedTimer stopwatch;
            stopwatch.start();
            const int count = co_await buildKind(pipeline, in, kind);
            // Reached only when the build did not throw, so a failed kind is not restamped and is
            // still stale at the next run.
            out.rebuilt.insert(kind);
            logRefreshLine(QStringLiteral("[CATALOG] preferences rebuild ") + kind + QStringLiteral(": ") +
                           QString::number(stopwatch.elapsed()) + QStringLiteral("ms"));
            // An empty result is recorded as a repair attempt, otherwise the next repair run would
            // build the same input again.
            if (count == 0) {
                if (const auto stamp = derivedRepairStamp(in.store, in.profileId, kind, in.hidden.value(kind),
                                                          in.preferences))
                    in.store.setDerivedRepairAttempt(in.profileId, kind, *stamp);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            reportError(refreshErrorText(failure), {}, kRebuildContext);
    }
    // Asked once after the loop, however many kinds need it, and not when the run has been told to
    // stop.
    if (out.neededRefresh && goesOn(in) && in.requestForcedRefresh)
        in.requestForcedRefresh();
    // Only the rebuilt kinds take on the current settings in the signature; the others keep their
    // old part and are found stale again later.
    if (!out.rebuilt.isEmpty() && in.refreshState) {
        if (const auto restamped = restampPlaylistContentSignature(stored, out.rebuilt, in.preferences, in.hidden))
            in.refreshState->setPlaylistContentSignature(*restamped, in.profileId);
    }
    // Holds the kinds that were not stale as well as those the loop could not find on disk or did
    // not reach.
    QStringList missing;
    for (const QString &kind : catalogkind::all)
        if (!present.contains(kind))
            missing << kind;
    co_await repairEmptyDerivedKinds(in, pipeline, missing, out);
    co_return out;
}

} // namespace tavoro
