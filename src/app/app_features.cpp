/*
 * Gathers the registrations of the app's features into one fixed list and turns that list into
 * what the app runs on: provider overrides, overlay descriptions for QML, and installed services
 * with their undo steps. The helper functions only read the registrations passed to them, while
 * InstalledFeatures also keeps state, running the features' hooks when constructed and their undo
 * steps when destroyed. List order matters throughout, as it sets the order of overrides, of hooks
 * and of overlays at equal height.
 */
#include "app_features.h"

#include "features/ai_search/ai_search_feature.h"
#include "features/auth/auth_feature.h"
#include "features/cast/cast_feature.h"
#include "features/detail/detail_feature.h"
#include "features/downloads/offline_library_feature.h"
#include "features/home/home_feature.h"
#include "features/live/live_feature.h"
#include "features/live/live_replay_cells.h"
#include "features/live/short_epg_cells.h"
#include "features/player/player_feature.h"
#include "features/profiles/profiles_feature.h"
#include "features/series/series_feature.h"
#include "features/settings/settings_feature.h"
#include "features/shell/shell_feature.h"
#include "features/sports/sports_feature.h"
#include "features/updates/updates_feature.h"
#include "features/vod/vod_feature.h"
#include "shared/toast_service.h"
#include "core/sports_data/sports_live_links.h"

#include <QVariantMap>

#include <algorithm>

namespace tavoro {

namespace {

// The sports screens read the live family's short guides (one request queue for both) and its
// catch-up sources; the two families do not use each other, so the app joins them.
FeatureRegistration sportsLiveLinks()
{
    FeatureRegistration f;
    f.name = QStringLiteral("sports live links");
    f.cellOverrides = [] {
        return std::vector<fw::Override>{
            sportsShortGuideProvider.overrideWith([](fw::Ref &ref, const qint64 &streamId) -> QCoro::Task<QList<ShortEpgListing>> {
                // A coroutine's frame keeps only the reference for a reference parameter, so the
                // id is copied into a local that outlives any suspension.
                const qint64 id = streamId;
                co_return co_await ref.watchAsync(shortEpgForStreamProvider(id));
            }),
            sportsCatchupSourceProvider.overrideWith([](fw::Ref &ref, const qint64 &streamId) -> QCoro::Task<std::optional<StreamItem>> {
                const qint64 id = streamId;
                co_return co_await ref.watchAsync(liveCatchupSourceProvider(id));
            })};
    };
    return f;
}

} // namespace

const std::vector<FeatureRegistration> &appFeatures()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until static destruction.
    static const std::vector<FeatureRegistration> features{
        authFeature(),   profilesFeature(),       homeFeature(),     liveFeature(),   vodFeature(),
        seriesFeature(), offlineLibraryFeature(), aiSearchFeature(), sportsFeature(), settingsFeature(),
        playerFeature(), shellFeature(),          detailFeature(),   updatesFeature(), castFeature(),
        sportsLiveLinks(),
    };
    return features;
}

std::vector<fw::Override> featureCellOverrides(const std::vector<FeatureRegistration> &features)
{
    std::vector<fw::Override> out;
    for (const FeatureRegistration &feature : features) {
        if (!feature.cellOverrides)
            continue;
        // The returned temporary lives until the loop ends, so its elements can be moved out.
        for (fw::Override &o : feature.cellOverrides())
            out.push_back(std::move(o));
    }
    return out;
}

QVariantList featureOverlays(const std::vector<FeatureRegistration> &features)
{
    std::vector<FeatureOverlay> overlays;
    for (const FeatureRegistration &feature : features)
        overlays.insert(overlays.end(), feature.overlays.cbegin(), feature.overlays.cend());
    // equal heights keep the list's order, which is the order they are stacked in
    std::stable_sort(overlays.begin(), overlays.end(), [](const FeatureOverlay &a, const FeatureOverlay &b) { return a.z < b.z; });
    QVariantList out;
    // Lowest z comes first: heights 5, 0, 5 come out as 0, 5, 5, with the two fives still in
    // feature order.
    for (const FeatureOverlay &overlay : overlays)
        out.append(QVariantMap{{QStringLiteral("url"), QStringLiteral("qrc:/TavoroTV/") + overlay.component}, {QStringLiteral("z"), overlay.z}});
    return out;
}

InstalledFeatures::InstalledFeatures(const std::vector<FeatureRegistration> &features, FeatureContext::Navigate go,
                                     FeatureContext::Navigate push, fw::ProviderContainer &cells)
{
    // a toast's action opens its location on top
    ToastService::instance()->setNavigator(push);
    // Moves push away, so the toast service has to be given its copy before this.
    FeatureContext context{cells, std::move(go), std::move(push), m_services};
    for (const FeatureRegistration &feature : features) {
        if (feature.provide)
            feature.provide(context);
    }
    // A second pass, so that an install step can count on what every feature has provided, even
    // one later in the list.
    for (const FeatureRegistration &feature : features) {
        if (feature.install)
            m_undo.push_back(feature.install(context));
    }
}

InstalledFeatures::~InstalledFeatures()
{
    // Cleared before the undo steps run, so a toast no longer navigates through features being
    // taken down.
    ToastService::instance()->setNavigator({});
    // Last installed goes first, so a feature is undone while those installed before it still
    // stand. An install step may return an empty undo, which is skipped.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
        if (*it)
            (*it)();
    }
}

} // namespace tavoro
