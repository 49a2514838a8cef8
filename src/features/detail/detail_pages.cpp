#include "detail_pages.h"

#include "detail_app_hooks.h"
#include "shared/feature_services.h"

namespace tavoro {

namespace {

const DetailAppHooks &hooks()
{
    return *fw::appContainer().read(detailAppHooksProvider);
}

} // namespace

QUrl DetailPages::moviePage() const
{
    return servedPageUrl(hooks().moviePage);
}

QUrl DetailPages::movieSheetPage() const
{
    return servedPageUrl(hooks().movieSheetPage);
}

QUrl DetailPages::seriesPage() const
{
    return servedPageUrl(hooks().seriesPage);
}

QUrl DetailPages::seriesSheetPage() const
{
    return servedPageUrl(hooks().seriesSheetPage);
}

} // namespace tavoro
