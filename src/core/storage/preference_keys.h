// The register of keys in the box "app_preferences": exact key texts and whether each key is
// device-wide or belongs to one viewer profile ("profile:" + id + ":" + key).
#pragma once

#include <QString>

namespace tavoro::prefkeys {

// The scope decides the key text in the box. A device key is stored as it stands, such as
// playback_volume; a profile key of profile 7 becomes profile:7:genre_affinity. Changing a key's
// scope, or its text, leaves old values under the old key, where reads no longer find them unless
// they are moved.
enum class Scope { device, profile };

// Playback.
inline const QString liveStreamExt = QStringLiteral("live_stream_ext");                       // device
// Start-up deletes a stored 48 or 96 once, so that the default applies; see
// playbackBufferDefaultMigratedV1. Other values are left alone.
inline const QString playbackBufferMb = QStringLiteral("playback_buffer_mb");                 // device
inline const QString playbackVolume = QStringLiteral("playback_volume");                      // device
inline const QString skipDurationSeconds = QStringLiteral("skip_duration_seconds");           // device
inline const QString subtitleSize = QStringLiteral("subtitle_size");                          // device
inline const QString subtitlesAlwaysOff = QStringLiteral("subtitles_always_off");             // device
inline const QString liveArrowZap = QStringLiteral("live_arrow_zap");                         // device
inline const QString swipeAdjust = QStringLiteral("swipe_adjust");                            // device
inline const QString defaultAudioPreset = QStringLiteral("default_audio_preset");             // profile (named)
inline const QString preferredPlaybackTracks = QStringLiteral("preferred_playback_tracks");   // profile
// Not a complete key: the context is appended and the profile scope goes in front. For profile 7
// and a context c the entry is profile:7:player_video_aspect_c.
inline const QString playerVideoAspect = QStringLiteral("player_video_aspect");               // profile, + "_" + context
// Takes the same suffix as the aspect key but is an entry of its own, so clearing one for a
// context leaves the other in place.
inline const QString playerVideoFill = QStringLiteral("player_video_fill");                   // profile, + "_" + context
// The third entry of the same context; a full reset of one context has to cover all three keys.
inline const QString playerVideoZoom = QStringLiteral("player_video_zoom");                   // profile, + "_" + context

// Appearance, performance, general.
inline const QString appAppearanceMode = QStringLiteral("app_appearance_mode");               // device
inline const QString performanceMode = QStringLiteral("performance_mode");                    // device
inline const QString ambientBackgroundHover = QStringLiteral("ambient_background_hover");     // device, read only
inline const QString twelveHourClock = QStringLiteral("twelve_hour_clock");                   // device
inline const QString introSound = QStringLiteral("intro_sound");                              // device
inline const QString catalogCardYearRating = QStringLiteral("catalog_card_year_rating");      // device
// The only constant here that is the end of a key: the kind comes first. A kind k gives
// k_category_sort, and the profile scope goes before that.
inline const QString categorySortSuffix = QStringLiteral("_category_sort");                   // profile, kind + suffix
inline const QString releaseNotesSeenVersion = QStringLiteral("release_notes_seen_version");  // device
inline const QString releaseNotesMuted = QStringLiteral("release_notes_muted");               // device

// Refresh, start-up, storage.
inline const QString playlistRefreshFrequency = QStringLiteral("playlist_refresh_frequency"); // profile (named)
inline const QString startupLiveChannel = QStringLiteral("startup_live_channel");             // profile (named)
inline const QString startupProfileId = QStringLiteral("startup_profile_id");                 // device
inline const QString startupProfileAccount = QStringLiteral("startup_profile_account");       // device, who chose it
inline const QString offlineDownloadDir = QStringLiteral("offline_download_dir");             // device
inline const QString tvDownloadVolume = QStringLiteral("tv_download_volume");                 // device
// A family of keys, one per entry. The sport and id are part of the key text, so looking up the
// bare constant does not find them.
inline const QString sportsEntryVisible = QStringLiteral("sports_entry_visible");             // device, + sport + ":" + id
inline const QString genreAffinity = QStringLiteral("genre_affinity");                        // profile
inline const QString sportsWatches = QStringLiteral("sports_watches");                        // profile

// Owned by the storage gateway and other operation families.
inline const QString backendSessionJson = QStringLiteral("tavoro_backend_session_json");      // device
inline const QString remoteDeviceId = QStringLiteral("remote_device_id");                     // device
// True once the old buffer defaults have been handled. The flag stops that step for good, so a
// further migration needs a key of its own.
inline const QString playbackBufferDefaultMigratedV1 = QStringLiteral("playback_buffer_default_migrated_v1");
// Start-up deletes this key through retiredKeys at the end of this header. That array copies the
// string, so this constant must stay declared before it. Using the text for a new setting would
// lose the setting at every start while it is listed there.
inline const QString epgVisibleForLive = QStringLiteral("epg_visible_for_live");              // retired
inline const QString viewerProfilesJson = QStringLiteral("viewer_profiles_json");             // device
inline const QString viewerProfilesLastActiveId = QStringLiteral("viewer_profiles_last_active_id");
inline const QString viewerProfilesUsageOrderIds = QStringLiteral("viewer_profiles_usage_order_ids");
inline const QString playlistLastSuccessfulRefreshAt = QStringLiteral("playlist_last_successful_refresh_at"); // profile
inline const QString playlistCacheInvalidated = QStringLiteral("playlist_cache_invalidated");  // profile
inline const QString playlistContentSignature = QStringLiteral("playlist_content_signature");  // profile
inline const QString playlistArchiveFingerprintHash = QStringLiteral("playlist_archive_fingerprint_hash");
// The account key follows without a separator, since the text already ends in an underscore:
// account a gives xtream_paused_until_a. The code that reads and writes the pause builds the key
// from a constant of its own with the same text, so the two must stay equal.
inline const QString xtreamPausedUntilPrefix = QStringLiteral("xtream_paused_until_");        // device, + account key
// Joined with the id and the kind: id 7 and kind k give sig|7|k. Such a key cannot be mistaken for
// a profile-scoped one, because those begin with "profile:".
inline const QString homeSignaturePrefix = QStringLiteral("sig|");                            // device, + id + "|" + kind
// The entry's presence carries meaning. No entry means no key is set; an empty text means the key
// is in the secure store; any other text is a key still waiting to be moved there. Deleting an
// empty entry as useless would therefore make the key read as unset. The text is also part of the
// secure-store item's name.
inline const QString tmdbApiKey = QStringLiteral("tmdb_api_key");                             // device, value in secure store
inline const QString liveRecentStreamIds = QStringLiteral("live_recent_stream_ids");          // profile
inline const QString liveRecentWatchedAt = QStringLiteral("live_recent_watched_at");          // profile
inline const QString liveRecentCategoryIds = QStringLiteral("live_recent_category_ids");      // profile
inline const QString vodRecentCategoryIds = QStringLiteral("vod_recent_category_ids");        // profile
inline const QString seriesRecentCategoryIds = QStringLiteral("series_recent_category_ids");  // profile
inline const QString historyTombstones = QStringLiteral("history_tombstones");                // profile
inline const QString historyRemoteSeen = QStringLiteral("history_remote_seen");               // profile
inline const QString favoritesSyncedBase = QStringLiteral("favorites_synced_base");           // profile
inline const QString preferenceSyncState = QStringLiteral("preference_sync_state");           // profile
// Device-wide although it concerns profiles: one list under one key, which does not change with
// the active profile.
inline const QString dirtyRemoteProfileIds = QStringLiteral("tavoro_dirty_remote_profile_ids"); // device
inline const QString catalogPreferredLanguages = QStringLiteral("catalog_preferred_languages");
inline const QString catalogAudioPreference = QStringLiteral("catalog_audio_preference");
inline const QString catalogSubtitlePreference = QStringLiteral("catalog_subtitle_preference");
inline const QString catalogQualityPreference = QStringLiteral("catalog_quality_preference");
inline const QString catalogShowRawIptvSources = QStringLiteral("catalog_show_raw_iptv_sources");
inline const QString liveChannelArrangement = QStringLiteral("live_channel_arrangement");      // profile
inline const QString liveFavoriteFolders = QStringLiteral("live_favorite_folders");            // profile
// The hidden lists of the three kinds are separate entries in each profile's scope, so hiding a
// category in one profile does not hide it in another.
inline const QString liveHiddenCategoryIds = QStringLiteral("live_hidden_category_ids");       // profile
inline const QString vodHiddenCategoryIds = QStringLiteral("vod_hidden_category_ids");         // profile
inline const QString seriesHiddenCategoryIds = QStringLiteral("series_hidden_category_ids");   // profile
// Unlike the hidden lists above, the category orders are device-wide: all profiles on the device
// share them, and a new order set in one shows in the others.
inline const QString liveCategoryOrderIds = QStringLiteral("live_category_order_ids");         // device
inline const QString vodCategoryOrderIds = QStringLiteral("vod_category_order_ids");           // device
inline const QString seriesCategoryOrderIds = QStringLiteral("series_category_order_ids");     // device
inline const QString hiddenCategoriesScopedMigratedV1 = QStringLiteral("hidden_categories_scoped_migrated_v1");
inline const QString homeSectionLayout = QStringLiteral("home_section_layout");                // profile
inline const QString movieDiscoverySectionLayout = QStringLiteral("movie_discovery_section_layout");
inline const QString seriesDiscoverySectionLayout = QStringLiteral("series_discovery_section_layout");
inline const QString liveDiscoverySectionLayout = QStringLiteral("live_discovery_section_layout");
inline const QString sportsEntryLayout = QStringLiteral("sports_entry_layout");                // profile
inline const QString appLanguageMode = QStringLiteral("app_language_mode");                   // device
inline const QString tmdbContentLanguage = QStringLiteral("tmdb_content_language");           // device

// Keys deleted at every start when present.
inline const QString retiredKeys[] = {epgVisibleForLive};

} // namespace tavoro::prefkeys
