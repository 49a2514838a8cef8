// The services screen families serve one another through their registrations (see
// feature_registration.h): the family named beside each serves it, the others ask for it.
// Each names itself (kName) for the report of a service no family serves.
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/series_info.h"
#include "core/models/viewer_profile.h"
#include "framework/cells.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

class LibraryTileSource;

// Makes a listed profile the active one in place, without leaving the current page (profiles).
struct ProfileActivationService {
    static constexpr auto kName = "profile activation";
    std::function<QCoro::Task<>(QString profileId)> activate;
};

// The dialog that adds or edits a profile's playlist; ends when it is closed (settings).
struct PlaylistEditorService {
    static constexpr auto kName = "playlist editor";
    std::function<QCoro::Task<>(fw::ProviderContainer &cells, ViewerProfile profile)> edit;
};

// The running casting session, ended (at most 3 s) before the app quits (casting; optional).
struct CastSessionService {
    static constexpr auto kName = "casting session";
    std::function<bool()> isActive;
    std::function<QCoro::Task<>()> disconnect;
};

// Opens the episode download picker of a series over the current page; the initial episode
// chooses the season it opens on (downloads).
struct EpisodeDownloadPickerService {
    static constexpr auto kName = "episode download picker";
    std::function<void(SeriesInfo info, QString poster, std::optional<qint64> initialEpisodeId)> show;
};

// The profiles list with its actions, and this device's start-up choices (the profile opened at
// launch, the active profile's channel then), as pages under qrc:/TavoroTV/ that another page
// embeds. The list takes "embedded" (true: the editor and the confirmations open over the
// window); both take "vm", the profiles view model they may share (profiles).
struct ProfilesPanelService {
    static constexpr auto kName = "profiles panel";
    QString page;
    QString startupPage;
};

// The detail pages of a film (vod) or of a show (series), under qrc:/TavoroTV/: the
// television-style page the detail dialog hosts, and the page of the bottom sheet in a small
// window. The detail family opens them; it does not know the families that build them.
struct MovieDetailPagesService {
    static constexpr auto kName = "film detail pages";
    QString page;
    QString sheetPage;
};
struct SeriesDetailPagesService {
    static constexpr auto kName = "show detail pages";
    QString page;
    QString sheetPage;
};

// The account section the settings open first, under qrc:/TavoroTV/; it takes "router" (auth).
struct AccountSectionService {
    static constexpr auto kName = "account section";
    QString page;
};

// What the settings show of the app's updates, under qrc:/TavoroTV/: the release-notes button
// with the update line at the foot of the categories, and the legal document rows, which
// signal openFailed(message) (updates).
struct UpdatesSectionService {
    static constexpr auto kName = "updates section";
    QString updateLinePage;
    QString legalRowsPage;
};

// The sports hub's sections in the live discovery page (its sports row and "For you" rail),
// under qrc:/TavoroTV/; it takes "part" (the rail's kind), "width" and "keyboardActive" (sports).
struct SportsDiscoverySectionsService {
    static constexpr auto kName = "sports discovery sections";
    QString page;
};

// The libraries' tiles for a list of films (vod) or shows (series), as another screen shows
// them (the AI search's results): the same posters, official titles and detail requests.
struct MovieTilesService {
    static constexpr auto kName = "film tiles";
    std::function<std::shared_ptr<const LibraryTileSource>(fw::ProviderContainer &cells, QList<Movie> movies)> make;
};
struct SeriesTilesService {
    static constexpr auto kName = "show tiles";
    std::function<std::shared_ptr<const LibraryTileSource>(fw::ProviderContainer &cells, QList<Series> series)> make;
};

// A page a family serves, under qrc:/TavoroTV/; empty when none serves it.
inline QUrl servedPageUrl(const QString &page)
{
    return page.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc:/TavoroTV/") + page);
}

} // namespace tavoro
