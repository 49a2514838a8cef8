#include "detail_feature.h"

#include "detail_card_menu_handler.h"
#include "shared/media_card_menu_actions.h"

namespace tavoro {

FeatureRegistration detailFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("detail");
    f.cellOverrides = [] {
        return std::vector<fw::Override>{mediaCardMenuHandlerProvider.overrideWithValue(makeDetailCardMenuHandler())};
    };
    return f;
}

} // namespace tavoro
