/*
 * Registers the detail family: it overrides the card menu handler and, on install, copies the
 * served page addresses into the shared hooks that DetailPages reads.
 */
#include "detail_feature.h"

#include "detail_app_hooks.h"
#include "detail_card_menu_handler.h"
#include "shared/feature_services.h"
#include "shared/media_card_menu_actions.h"

namespace tavoro {

FeatureRegistration detailFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("detail");
    f.cellOverrides = [] {
        return std::vector<fw::Override>{mediaCardMenuHandlerProvider.overrideWithValue(makeDetailCardMenuHandler())};
    };
    f.install = [](FeatureContext &context) -> std::function<void()> {
        // The four addresses are assigned by position, so their order must match the fields of
        // DetailAppHooks. The returned cleanup shares the object and empties it again.
        auto hooks = context.cells.read(detailAppHooksProvider);
        const auto movies = context.services.need<MovieDetailPagesService>();
        const auto series = context.services.need<SeriesDetailPagesService>();
        *hooks = {movies.page, movies.sheetPage, series.page, series.sheetPage};
        return [hooks] { *hooks = {}; };
    };
    return f;
}

} // namespace tavoro
