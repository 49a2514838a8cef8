#include "playlist_refresh_invalidation.h"

#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_state/source_variant_index.h"
#include "core/discovery/genre_browse_index.h"
#include "core/discovery/trending_cells.h"
#include "core/home/home_because_you_watched.h"
#include "core/home/home_genre_disk_result.h"
#include "core/home/home_genre_rows.h"

#include <QCoreApplication>
#include <QTimer>

namespace tavoro {

namespace {

AfterNextFrame &frameHook()
{
    static AfterNextFrame hook;
    return hook;
}

} // namespace

void setAfterNextFrameHook(AfterNextFrame hook)
{
    frameHook() = std::move(hook);
}

AfterNextFrame buildAfterNextFrame(fw::Ref &)
{
    return [](std::function<void()> fn) {
        if (frameHook())
            frameHook()(std::move(fn));
        else
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn));
    };
}

void _invalidateXtreamPlaylistProviders(fw::ProviderContainer &container, const QSet<QString> &kinds,
                                        const QSet<QString> &coldDeliveredKinds)
{
    if (kinds.isEmpty())
        return;
    // readers of the files (on-disk flags, variant indexes, watch history look-ups) and, for the
    // kinds the cold window had not delivered, the lists and everything built on them
    container.read(catalogPublicationProvider.notifier()).published(kinds, coldDeliveredKinds);
    // the search index files were rewritten with the catalogue
    invalidateHomeSearchIndexForWidget(container);
    const QSet<QString> rest = kinds - coldDeliveredKinds;
    if (rest.contains(catalogkind::movies) || rest.contains(catalogkind::series)) {
        // the genre rails and the because-you-watched rows are served from their stored copies,
        // which do not follow the lists: read again, they revalidate against the new files
        container.invalidate(cachedHomeGenreRowsProvider);
        invalidateHomeGenreDiskResultForWidget(container);
        invalidateHomeTrendingDiskResults(container);
        invalidateHomeBecauseYouWatchedForWidget(container);
    }
}

void invalidateXtreamPlaylistProvidersAfterFrame(fw::ProviderContainer &container, const QSet<QString> &kinds,
                                                 const QSet<QString> &coldDeliveredKinds,
                                                 std::function<bool()> stillWanted)
{
    if (kinds.isEmpty())
        return;
    const AfterNextFrame afterFrame = container.read(afterNextFrameProvider);
    afterFrame([&container, kinds, coldDeliveredKinds, stillWanted = std::move(stillWanted)] {
        if (stillWanted && !stillWanted())
            return;
        _invalidateXtreamPlaylistProviders(container, kinds, coldDeliveredKinds);
    });
}

void invalidateXtreamPlaylistViewProviders(fw::ProviderContainer &container)
{
    _invalidateXtreamPlaylistProviders(container, {catalogkind::live, catalogkind::movies, catalogkind::series});
}

} // namespace tavoro
