// Every location of the app, written once: the route patterns the table is built from, and the
// builders screens use to make a location. Nothing else spells a path.
#pragma once

#include <optional>

#include <QLatin1String>
#include <QString>
#include <QStringView>

namespace tavoro {

namespace approutes {
inline constexpr QLatin1String signIn{"/tavoro-connect"};
inline constexpr QLatin1String profilePicker{"/select-profile"};
inline constexpr QLatin1String offlineLibrary{"/offline-library"};
// children of the offline library, relative to their parent
inline constexpr QLatin1String offlineSeries{"series/:seriesKey"};
inline constexpr QLatin1String offlineSeason{"season/:season"};

// the shell's four branches, in tab order
inline constexpr QLatin1String home{"/"};
inline constexpr QLatin1String live{"/live"};
inline constexpr QLatin1String vod{"/vod"};
inline constexpr QLatin1String series{"/series"};

inline constexpr QLatin1String aiSearch{"/ai-search"};
inline constexpr QLatin1String sports{"/sports"};
inline constexpr QLatin1String formula1{"/formula1"};
inline constexpr QLatin1String nba{"/nba"};
inline constexpr QLatin1String nhl{"/nhl"};
inline constexpr QLatin1String nfl{"/nfl"};
inline constexpr QLatin1String ufc{"/ufc"};
inline constexpr QLatin1String tennis{"/tennis"};
inline constexpr QLatin1String cricket{"/cricket"};
// a hub's whole standings table, pushed over the hub with the table and tint as its extra value
inline constexpr QLatin1String sportsTable{"/sports/table"};

inline constexpr QLatin1String settings{"/settings"};
inline constexpr QLatin1String hiddenCategories{"/settings/hidden-categories"};
inline constexpr QLatin1String hiddenLiveChannels{"/settings/hidden-live-channels"};
inline constexpr QLatin1String pageSections{"/settings/page-sections"};
inline constexpr QLatin1String profilesSettings{"/settings/profiles"};

inline constexpr QLatin1String player{"/player/:type/:id"};
} // namespace approutes

// The settings page, opened on one of its categories ("appearance", "playback", "catalog",
// "account", "subscription", "information", "storage"); empty: the first.
QString settingsLocation(const QString &category = {});
bool isSettingsCategory(const QString &category);
// The page sections page, opened on a tab ("sports"); empty: its first.
QString pageSectionsLocation(const QString &tab = {});

// "/offline-library/series/<key>" and its season page ".../season/<number or none>".
QString offlineSeriesLocation(const QString &seriesKey);
QString offlineSeasonLocation(const QString &seriesKey, std::optional<qint64> season);

// "/player/<type>/<id>" without a query; the player's own builders add theirs.
QString playerLocation(QStringView type, const QString &id);

} // namespace tavoro
