/*
 * Loads the source variant index of films or series from the profile's files and hands out the
 * member ids recorded for an item. One shared coroutine does the work for both kinds: it finds the
 * file, parses it on a worker and turns absence or a read error into an empty optional. The
 * invalidate functions drop the cell's value from inside another cell or from a container.
 */
#include "source_variant_index.h"

#include "profile_catalog.h"

#include "core/catalog_store/catalog_file_readers.h"
#include "core/catalog_store/catalog_publication.h"
#include "framework/background_job.h"

#include <QFileInfo>

namespace tavoro {

namespace {

QCoro::Task<std::optional<SourceVariantIndex>> buildVariantIndex(fw::Ref &ref, const QString &kind)
{
    // Both watches come before the early returns, so a cell that found no index still depends on
    // the files and the profile and is rebuilt when they change.
    watchCatalogFiles(ref, kind);
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    if (!catalog.onDisk())
        co_return std::nullopt;
    const QString path = catalog.store->variantIndexPath(*catalog.profileId, kind);
    if (!QFileInfo(path).isFile())
        co_return std::nullopt;
    try {
        // The co_await has to stay inside the try: an exception from the worker is rethrown here,
        // and returning the task unawaited would carry it past the catch.
        co_return co_await fw::runInBackground(fw::WorkerPool::shared(), path, &readCatalogVariantIndex);
    } catch (const std::exception &e) {
        qDebug().noquote() << "[CATALOG] variant index of" << kind << "unreadable:" << e.what();
        // An unreadable index looks like a missing one to callers; the cell doesn't end in an
        // error, and the reason is only in the debug log.
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<std::optional<SourceVariantIndex>> buildMovieSourceVariantIndex(fw::Ref &ref)
{
    return buildVariantIndex(ref, catalogkind::movies);
}

QCoro::Task<std::optional<SourceVariantIndex>> buildSeriesSourceVariantIndex(fw::Ref &ref)
{
    return buildVariantIndex(ref, catalogkind::series);
}

QList<qint64> sourceVariantIds(const SourceVariantIndex &index, qint64 itemId)
{
    return index.memberIds(itemId);
}

void invalidateMovieSourceVariantIndex(fw::Ref &ref)
{
    ref.invalidate(movieSourceVariantIndexProvider);
}

void invalidateSeriesSourceVariantIndex(fw::Ref &ref)
{
    ref.invalidate(seriesSourceVariantIndexProvider);
}

void invalidateMovieSourceVariantIndexForWidget(fw::ProviderContainer &container)
{
    container.invalidate(movieSourceVariantIndexProvider);
}

void invalidateSeriesSourceVariantIndexForWidget(fw::ProviderContainer &container)
{
    container.invalidate(seriesSourceVariantIndexProvider);
}

// Explicit instantiations compile the node templates for this value type in this translation unit.
// Film and series builds return the same type, so one set covers both.
template class fw::detail::ValueNode<fw::AsyncValue<std::optional<SourceVariantIndex>>>;
template class fw::detail::AsyncNodeBase<std::optional<SourceVariantIndex>>;
template class fw::detail::FutureNode<std::optional<SourceVariantIndex>, void>;
template class fw::detail::SingleProvider<fw::detail::FutureNode<std::optional<SourceVariantIndex>, void>>;

} // namespace tavoro
