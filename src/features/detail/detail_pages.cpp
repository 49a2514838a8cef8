/*
 * Looks up the page addresses in the shared hooks and turns them into URLs for QML. The properties
 * are constant, so the hooks must be filled before QML first reads them.
 */
#include "detail_pages.h"

#include "detail_app_hooks.h"
#include "framework/qml_container.h"
#include "shared/feature_services.h"

namespace tavoro {

namespace {

const DetailAppHooks &hooks(const QObject *pages)
{
    return *fw::requireContainerOf(pages).read(detailAppHooksProvider);
}

} // namespace

QUrl DetailPages::moviePage() const
{
    return servedPageUrl(hooks(this).moviePage);
}

QUrl DetailPages::movieSheetPage() const
{
    return servedPageUrl(hooks(this).movieSheetPage);
}

QUrl DetailPages::seriesPage() const
{
    return servedPageUrl(hooks(this).seriesPage);
}

QUrl DetailPages::seriesSheetPage() const
{
    return servedPageUrl(hooks(this).seriesSheetPage);
}

} // namespace tavoro
