/*
 * Turns events of the catalogue store into counter changes that cells can watch. A publication
 * raises per-kind counters, and the watch functions select one counter each, so a cell is tied to
 * a single kind and layer. In the other direction, a report of an unreadable file marks the
 * playlist cache as invalidated and raises a report counter, both on a later turn of the event
 * loop.
 */
#include "catalog_publication.h"

#include "catalog_store_cells.h"
#include "playlist_refresh_state.h"

#include "core/storage/local_storage_provider.h"
#include "framework/caught.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>

namespace tavoro {

void CatalogUnreadableNotifier::report(const QString &path, const std::optional<QString> &profileId)
{
    const QFileInfo info(path);
    // Size and modification time are part of the key, so a rewritten file that is unreadable again
    // is reported again, while repeated reads of the same one stay silent.
    const QString version = path + u'|' + QString::number(info.size()) + u'|' +
                            QString::number(info.lastModified().toMSecsSinceEpoch());
    if (m_told.contains(version))
        return;
    m_told.insert(version);
    qWarning().noquote() << "[CATALOG] a catalogue file could not be read: a refresh writes it again";
    // The queued call may run after the notifier is gone; the weak pointer and the mounted check
    // make it a no-op then.
    std::weak_ptr<fw::detail::NotifierBase> weak = retainSelf();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, weak, profileId] {
            const auto self = weak.lock();
            if (!self || !mounted())
                return;
            try {
                PlaylistRefreshState(*ref().read(localStorageProvider), *ref().read(playlistCatalogCacheProvider))
                    .setPlaylistCacheInvalidated(true, profileId);
            } catch (const std::exception &) {
                fw::logCaught("tavoro.catalog", "marking an unreadable catalogue for a refresh");
            }
            // The counter moves even when the marking above threw, since that failure is only
            // logged.
            CatalogUnreadableState next = state();
            ++next.reports;
            setState(next);
        },
        Qt::QueuedConnection);
}

void CatalogPublicationNotifier::published(const QSet<QString> &changedKinds, const QSet<QString> &coldDeliveredKinds)
{
    if (changedKinds.isEmpty())
        return;
    CatalogPublicationState next = state();
    for (const QString &kind : changedKinds) {
        ++next.files[kind];
        // With movies and series changed and movies already delivered, both file counters rise,
        // but the list and category counters rise for series only.
        if (coldDeliveredKinds.contains(kind))
            continue;
        ++next.lists[kind];
        ++next.categories[kind];
    }
    setState(std::move(next));
}

void CatalogPublicationNotifier::categoriesPublished(const QString &kind)
{
    CatalogPublicationState next = state();
    ++next.categories[kind];
    setState(std::move(next));
}

quint64 watchCatalogFiles(fw::Ref &ref, const QString &kind)
{
    return ref.select(catalogPublicationProvider, [kind](const CatalogPublicationState &s) { return s.filesOf(kind); });
}

quint64 watchCatalogLists(fw::Ref &ref, const QString &kind)
{
    return ref.select(catalogPublicationProvider, [kind](const CatalogPublicationState &s) { return s.listsOf(kind); });
}

quint64 watchCatalogCategories(fw::Ref &ref, const QString &kind)
{
    return ref.select(catalogPublicationProvider,
                      [kind](const CatalogPublicationState &s) { return s.categoriesOf(kind); });
}

} // namespace tavoro
