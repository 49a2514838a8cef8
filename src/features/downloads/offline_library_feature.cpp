/*
 * Builds the registration of the offline library: three nested routes, a service that opens the
 * episode picker for other features, and an install step that keeps the downloads provider
 * listened to. The function only fills in the structure; the two lambdas do their work when called
 * with a context.
 */
#include "offline_library_feature.h"

#include "episode_download_picker_view_model.h"
#include "core/offline/offline_downloads.h"
#include "framework/router_location.h"
#include "shared/episode_download_picker_opener.h"
#include "shared/feature_services.h"
#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration offlineLibraryFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("offline library");
    FeatureRoute library{.path = approutes::offlineLibrary, .page = QStringLiteral("OfflineLibrary/OfflineLibraryScreen.qml"),
                         .titleKey = QStringLiteral("offlineLibraryTitle")};
    FeatureRoute series{.path = approutes::offlineSeries, .page = QStringLiteral("OfflineLibrary/OfflineLibrarySeriesScreen.qml"),
                        .titleKey = QStringLiteral("offlineLibraryTitle")};
    series.parent = approutes::offlineLibrary;
    FeatureRoute season{.path = approutes::offlineSeason, .page = QStringLiteral("OfflineLibrary/OfflineLibrarySeasonScreen.qml"),
                        .titleKey = QStringLiteral("offlineLibraryTitle")};
    // The parent is given as the joined pattern of library and series, because the series page is
    // itself nested below the library.
    season.parent = fw::RoutePattern::join(approutes::offlineLibrary, approutes::offlineSeries);
    f.routes = {library, series, season};
    f.provide = [](FeatureContext &context) {
        context.services.provide(EpisodeDownloadPickerService{[](SeriesInfo info, QString poster, std::optional<qint64> initial) {
            openEpisodeDownloadPicker({std::move(info), std::move(poster), initial});
        }});
    };
    f.install = [](FeatureContext &context) -> std::function<void()> {
        // the downloads run for the whole session: a restart resumes the kept transfers as soon
        // as a profile opens, whether or not a downloads page is shown
        auto keep = std::make_shared<fw::Subscription>(
            context.cells.listen(offlineDownloadsProvider, [](const QList<OfflineDownloadRecord> &) {}));
        // std::function copies its callable, so the subscription sits behind a shared pointer. It
        // stays open until this returned function is called, or until the last copy of it is gone.
        return [keep] { keep->close(); };
    };
    return f;
}

} // namespace tavoro
