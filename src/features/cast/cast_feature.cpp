/*
 * Builds the "cast" registration, whose provide step offers other features a way to ask whether a
 * cast is active and to end it.
 */
#include "cast_feature.h"

#include "core/cast/cast_notifier.h"
#include "shared/feature_services.h"

namespace tavoro {

FeatureRegistration castFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("cast");
    f.provide = [](FeatureContext &context) {
        // The service's lambdas keep this pointer, so the container must outlive them.
        fw::ProviderContainer *cells = &context.cells;
        context.services.provide(CastSessionService{
            .isActive = [cells] { return cells->read(cast::castProvider.notifier()).isActive(); },
            .disconnect = [cells]() -> QCoro::Task<> { co_await cells->read(cast::castProvider.notifier()).disconnect(); },
        });
    };
    return f;
}

} // namespace tavoro
