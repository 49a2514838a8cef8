#include "catalog_publication.h"

namespace tavoro {

void CatalogPublicationNotifier::published(const QSet<QString> &changedKinds, const QSet<QString> &coldDeliveredKinds)
{
    if (changedKinds.isEmpty())
        return;
    CatalogPublicationState next = state();
    for (const QString &kind : changedKinds) {
        ++next.files[kind];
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
