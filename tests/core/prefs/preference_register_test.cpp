// Every preference of the playback, appearance, refresh, catalogue and language families:
// its default, its scope, the word it is stored as, and a round trip.
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "core/prefs/playback_preferences.h"
#include "core/prefs/refresh_preferences.h"
#include "core/profiles/profile_session.h"
#include "local_storage_fixture.h"

#include <QDirIterator>

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;

namespace {

// Tells how the full key is formed: a device key is stored as it stands, a profile key behind
// "profile:", the profile id and another colon.
enum class KeyScope { device, profile };

// One row of the register. The functions take the storage as an argument, so a row holds no state
// and can be built before any storage exists.
struct PreferenceCase {
    // Becomes the last part of the test's name, so it has to be unique and limited to letters,
    // digits and underscores. That is why the sports row has a name that differs from its key,
    // which contains a colon.
    const char *name;
    // Given without the profile prefix. The sports key ends in p1 by itself although its scope is
    // device: the id is part of the key there, not a prefix.
    QString key;
    KeyScope scope;
    // Turns the value into text, so that booleans, numbers, words and optionals can share one
    // comparison.
    std::function<QString(LocalStorage &)> read;
    // Expected whenever nothing is stored: before the first write, after a write without a profile
    // for profile keys, and under another profile.
    QString shownByDefault;
    // Goes through the preference's own setter, apart from swipe_adjust, which writes its key
    // directly.
    std::function<void(LocalStorage &)> write;
    // What must lie in storage after write. It can differ from both the argument and the
    // enumerator: manualOnly is stored as "manual_only", hdMax as "hd_max".
    BoxValue stored;
    QString shownAfterWrite; // empty: the reader derives its value elsewhere
};

// Do not pass a string literal to these overloads: a pointer converts to bool more readily than to
// an optional QString, so this one would be chosen and give "true".
QString text(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
// A missing value gets a visible marker, which keeps it apart from a stored empty string.
QString text(const std::optional<QString> &s) { return s.value_or(QStringLiteral("<none>")); }
QString text(const std::optional<int> &n) { return n ? QString::number(*n) : QStringLiteral("<none>"); }

// The test body spells "profile:p1:" and the sports key ends in p1, so a change here has to be
// made in those places too.
const QString kActive = QStringLiteral("p1");
// A fixed list of system languages keeps the defaults independent of the machine running the test.
// en_US appears as "en-US" in the language rows.
const QStringList kEnglishSystem{QStringLiteral("en_US")};

// Builds the whole table. A new preference needs one more row here and no further test code.
std::vector<PreferenceCase> preferenceCases()
{
    using S = LocalStorage;
    // The fields follow the order of the struct. Each written value differs from the default, so a
    // lost write cannot pass as a round trip. Some rows also pin normalisation. Of de_AT, fr and
    // de, the first becomes de-DE, the second fr-FR, and the third maps to de-DE again and is
    // dropped. The download folder loses its outer blanks but keeps the one inside. In the tracks
    // row the missing subtitle is stored as an explicit null, and the quotes in the title are
    // escaped.
    return {
        {"live_stream_ext", "live_stream_ext", KeyScope::device, [](S &s) { return getDefaultLiveStreamExt(s); }, "ts",
         [](S &s) { setDefaultLiveStreamExt(s, "m3u8"); }, BoxValue("m3u8"), "m3u8"},
        {"playback_buffer_mb", "playback_buffer_mb", KeyScope::device, [](S &s) { return QString::number(getPlaybackBufferMegabytes(s)); }, "256",
         [](S &s) { setPlaybackBufferMegabytes(s, 128); }, BoxValue(128), "128"},
        {"playback_volume", "playback_volume", KeyScope::device, [](S &s) { return QString::number(getPlaybackVolume(s)); }, "100",
         [](S &s) { setPlaybackVolume(s, 42.5); }, BoxValue(42.5), "42.5"},
        {"skip_duration_seconds", "skip_duration_seconds", KeyScope::device, [](S &s) { return QString::number(getSkipDurationSeconds(s)); }, "10",
         [](S &s) { setSkipDurationSeconds(s, 30); }, BoxValue(30), "30"},
        {"subtitle_size", "subtitle_size", KeyScope::device, [](S &s) { return getSubtitleSizeValue(s); }, "medium",
         [](S &s) { setSubtitleSizeValue(s, "large"); }, BoxValue("large"), "large"},
        {"subtitles_always_off", "subtitles_always_off", KeyScope::device, [](S &s) { return text(getSubtitlesAlwaysOff(s)); }, "false",
         [](S &s) { setSubtitlesAlwaysOff(s, true); }, BoxValue(true), "true"},
        {"live_arrow_zap", "live_arrow_zap", KeyScope::device, [](S &s) { return text(isLiveArrowZapEnabled(s)); }, "false",
         [](S &s) { setLiveArrowZapEnabled(s, true); }, BoxValue(true), "true"},
        {"swipe_adjust", "swipe_adjust", KeyScope::device, [](S &s) { return text(isSwipeAdjustEnabled(s)); }, "true",
         [](S &s) { s.writePreference("swipe_adjust", BoxValue(false)); }, BoxValue(false), "false"},
        {"default_audio_preset", "default_audio_preset", KeyScope::profile,
         [](S &s) { return text(getDefaultAudioPresetValue(s, s.activeProfileId())); }, "<none>",
         [](S &s) { setDefaultAudioPresetValue(s, s.activeProfileId(), "clearVoice"); }, BoxValue("clearVoice"), "clearVoice"},
        {"preferred_playback_tracks", "preferred_playback_tracks", KeyScope::profile,
         [](S &s) { auto m = getPreferredPlaybackTracks(s); return m ? m->value("audioTitle").toString() : QStringLiteral("<none>"); }, "<none>",
         [](S &s) { setPreferredPlaybackTracks(s, QStringLiteral("en"), QStringLiteral("English \"5.1\""), std::nullopt, false); },
         BoxValue(R"({"audio":"en","audioTitle":"English \"5.1\"","sub":null,"subOff":false})"), "English \"5.1\""},
        {"player_video_aspect_live", "player_video_aspect_live", KeyScope::profile, [](S &s) { return text(getPlayerVideoAspect(s, "live")); }, "<none>",
         [](S &s) { setPlayerVideoAspect(s, "live", "zoom"); }, BoxValue("zoom"), "zoom"},
        {"player_video_fill_onDemand", "player_video_fill_onDemand", KeyScope::profile, [](S &s) { return text(getPlayerVideoFill(s, "onDemand")); }, "false",
         [](S &s) { setPlayerVideoFill(s, "onDemand", true); }, BoxValue(true), "true"},
        {"player_video_zoom_live", "player_video_zoom_live", KeyScope::profile, [](S &s) { return text(getPlayerVideoZoom(s, "live")); }, "<none>",
         [](S &s) { setPlayerVideoZoom(s, "live", 125); }, BoxValue(125), "125"},
        {"app_appearance_mode", "app_appearance_mode", KeyScope::device,
         [](S &s) { return appAppearanceModeStorageWord(getAppAppearanceMode(s)); }, "dark",
         [](S &s) { setAppAppearanceMode(s, AppAppearanceMode::light); }, BoxValue("light"), "light"},
        {"performance_mode", "performance_mode", KeyScope::device, [](S &s) { return performanceModeName(performanceMode(s)); }, "off",
         [](S &s) { setPerformanceMode(s, PerformanceMode::animationsAndMemory); }, BoxValue("animationsAndMemory"), "animationsAndMemory"},
        {"twelve_hour_clock", "twelve_hour_clock", KeyScope::device, [](S &s) { return text(isTwelveHourClockEnabled(s)); }, "false",
         [](S &s) { setTwelveHourClockEnabled(s, true); }, BoxValue(true), "true"},
        {"intro_sound", "intro_sound", KeyScope::device, [](S &s) { return text(isIntroSoundEnabled(s)); }, "true",
         [](S &s) { setIntroSoundEnabled(s, false); }, BoxValue(false), "false"},
        {"catalog_card_year_rating", "catalog_card_year_rating", KeyScope::device, [](S &s) { return text(isCatalogCardYearRatingEnabled(s)); }, "false",
         [](S &s) { setCatalogCardYearRatingEnabled(s, true); }, BoxValue(true), "true"},
        {"vod_category_sort", "vod_category_sort", KeyScope::profile,
         [](S &s) { return catalogSortModeName(catalogSortModeFromName(getCatalogSortMode(s, "vod"))); }, "provider",
         [](S &s) { setCatalogSortMode(s, "vod", "rating"); }, BoxValue("rating"), "rating"},
        {"release_notes_seen_version", "release_notes_seen_version", KeyScope::device, [](S &s) { return text(getReleaseNotesSeenVersion(s)); }, "<none>",
         [](S &s) { setReleaseNotesSeenVersion(s, "2.1.0"); }, BoxValue("2.1.0"), "2.1.0"},
        {"release_notes_muted", "release_notes_muted", KeyScope::device, [](S &s) { return text(getReleaseNotesMuted(s)); }, "false",
         [](S &s) { setReleaseNotesMuted(s); }, BoxValue(true), "true"},
        {"playlist_refresh_frequency", "playlist_refresh_frequency", KeyScope::profile,
         [](S &s) { return playlistRefreshFrequencyStorageWord(getPlaylistRefreshFrequency(s, s.activeProfileId())); }, "weekly",
         [](S &s) { setPlaylistRefreshFrequency(s, PlaylistRefreshFrequency::manualOnly, s.activeProfileId()); }, BoxValue("manual_only"), "manual_only"},
        {"startup_live_channel", "startup_live_channel", KeyScope::profile,
         [](S &s) { auto c = getStartupLiveChannel(s, s.activeProfileId()); return c ? c->toJsonText() : QStringLiteral("<none>"); }, "<none>",
         [](S &s) { setStartupLiveChannel(s, s.activeProfileId(), StartupLiveChannel::lastWatched()); }, BoxValue(R"({"mode":"last"})"),
         R"({"mode":"last"})"},
        {"startup_profile_id", "startup_profile_id", KeyScope::device, [](S &s) { return text(getStartupProfileId(s)); }, "<none>",
         [](S &s) { setStartupProfileId(s, QStringLiteral("p2")); }, BoxValue("p2"), "p2"},
        {"offline_download_dir", "offline_download_dir", KeyScope::device, [](S &s) { return text(getOfflineDownloadDirectory(s)); }, "<none>",
         [](S &s) { setOfflineDownloadDirectory(s, QStringLiteral("  /media/tv downloads  ")); }, BoxValue("/media/tv downloads"),
         "/media/tv downloads"},
        {"tv_download_volume", "tv_download_volume", KeyScope::device, [](S &s) { return text(getTvDownloadVolume(s)); }, "<none>",
         [](S &s) { setTvDownloadVolume(s, QStringLiteral("usb1")); }, BoxValue("usb1"), "usb1"},
        {"sports_entry_visible", "sports_entry_visible_nba:p1", KeyScope::device,
         [](S &s) { auto v = getSportsEntryVisible(s, kActive, "_nba"); return v ? text(*v) : QStringLiteral("<none>"); }, "<none>",
         [](S &s) { setSportsEntryVisible(s, kActive, true, "_nba"); }, BoxValue(true), "true"},
        {"genre_affinity", "genre_affinity", KeyScope::profile, [](S &s) { return text(getGenreAffinity(s)); }, "<none>",
         [](S &s) { setGenreAffinity(s, R"({"movieScores":[]})"); }, BoxValue(R"({"movieScores":[]})"), R"({"movieScores":[]})"},
        {"sports_watches", "sports_watches", KeyScope::profile, [](S &s) { return getSportsWatchesRaw(s); }, "",
         [](S &s) { setSportsWatchesRaw(s, R"({"w":[],"r":[]})"); }, BoxValue(R"({"w":[],"r":[]})"), R"({"w":[],"r":[]})"},
        {"catalog_preferred_languages", "catalog_preferred_languages", KeyScope::device,
         [](S &s) { return getCatalogProfilePreferences(s, kEnglishSystem).preferredLanguages.join(','); }, "en-US",
         [](S &s) { setCatalogPreferredLanguages(s, {"de_AT", "fr", "de"}); }, BoxValue(R"(["de-DE","fr-FR"])"), "de-DE,fr-FR"},
        {"catalog_audio_preference", "catalog_audio_preference", KeyScope::device,
         [](S &s) { return storageWord(getCatalogProfilePreferences(s, kEnglishSystem).audioPreference); }, "automatic",
         [](S &s) { setCatalogAudioPreference(s, CatalogAudioPreference::originalLanguage); }, BoxValue("original_language"), "original_language"},
        {"catalog_subtitle_preference", "catalog_subtitle_preference", KeyScope::device,
         [](S &s) { return storageWord(getCatalogProfilePreferences(s, kEnglishSystem).subtitlePreference); }, "automatic",
         [](S &s) { setCatalogSubtitlePreference(s, CatalogSubtitlePreference::english); }, BoxValue("english"), "english"},
        {"catalog_quality_preference", "catalog_quality_preference", KeyScope::device,
         [](S &s) { return storageWord(getCatalogProfilePreferences(s, kEnglishSystem).qualityPreference); }, "automatic",
         [](S &s) { setCatalogQualityPreference(s, CatalogQualityPreference::hdMax); }, BoxValue("hd_max"), "hd_max"},
        {"catalog_show_raw_iptv_sources", "catalog_show_raw_iptv_sources", KeyScope::device,
         [](S &s) { return text(getCatalogProfilePreferences(s, kEnglishSystem).showRawIptvSources); }, "false",
         [](S &s) { setCatalogShowRawIptvSources(s, true); }, BoxValue(true), "true"},
        {"app_language_mode", "app_language_mode", KeyScope::device, [](S &s) { return appLanguageModeStorageText(getAppLanguageMode(s)); }, "system",
         [](S &s) { setAppLanguageMode(s, AppLanguageMode::turkish); }, BoxValue("tr"), "tr"},
        {"tmdb_content_language", "tmdb_content_language", KeyScope::device, [](S &s) { return getTmdbContentLanguage(s, kEnglishSystem); }, "en-US",
         [](S &s) { setTmdbContentLanguage(s, " pt-PT "); }, BoxValue("pt-PT"), ""},
    };
}

// Runs as a separate test for every row, with a storage of its own, so no row sees what another
// has written.
class PreferenceRegister : public LocalStorageFixture, public ::testing::WithParamInterface<PreferenceCase> {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
    }
    // Takes a snapshot of the box files as a map from path to content. Comparing two snapshots
    // reveals a write under any key, even one the test would not think of reading.
    QMap<QString, QByteArray> storeBytes() const
    {
        QMap<QString, QByteArray> out;
        // Without a flag for subdirectories the iterator lists just the files directly in the
        // store folder.
        QDirIterator it(storeFolder(), QDir::Files);
        while (it.hasNext()) {
            // QFile's fileName is the path it was opened with, so it serves as a key that matches
            // between snapshots.
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                out.insert(f.fileName(), f.readAll());
        }
        return out;
    }
    LocalStorage storage;
};

} // namespace

// Takes one row through its life: the default, a write, the stored form, reading back, a restart
// and, for profile keys, a second profile. The steps build on each other, so their order matters.
TEST_P(PreferenceRegister, DefaultScopeStorageWordAndRoundTrip)
{
    const PreferenceCase &c = GetParam();
    if (c.scope == KeyScope::profile) {
        // Without an active profile nothing reaches the box file.
        const auto before = storeBytes();
        // The snapshot was taken before this read, so the comparison below also fails if reading a
        // default stores it.
        EXPECT_EQ(c.read(storage), c.shownByDefault);
        c.write(storage);
        EXPECT_EQ(storeBytes(), before) << "a profile-scoped write without a profile changed a box file";
        // The files may be unchanged while the value lingers in memory. Reading once more rules
        // that out.
        EXPECT_EQ(c.read(storage), c.shownByDefault);
    }
    // Set for device rows as well. They must ignore the active profile, which the unprefixed key
    // checked below confirms.
    storage.setActiveProfileScope(kActive);
    EXPECT_EQ(c.read(storage), c.shownByDefault) << "default";

    c.write(storage);
    // For example, vod_category_sort is looked up as profile:p1:vod_category_sort, while
    // playback_volume stays as it is.
    const QString fullKey = c.scope == KeyScope::profile ? QStringLiteral("profile:p1:") + c.key : c.key;
    // Reads storage directly and not through the getter. A getter and setter sharing the same
    // wrong key or word would still agree with each other, and the round trip alone would not
    // notice.
    EXPECT_EQ(storage.readPreference(fullKey), std::optional<BoxValue>(c.stored)) << "stored under " << fullKey.toStdString();
    // A value under the bare key would be shared by all profiles.
    if (c.scope == KeyScope::profile)
        EXPECT_FALSE(storage.readPreference(c.key)) << "a profile key leaked to the device-wide key";
    // The row for tmdb_content_language leaves this field empty, so just its default and its
    // stored value are checked.
    if (!c.shownAfterWrite.isEmpty())
        EXPECT_EQ(c.read(storage), c.shownAfterWrite) << "round trip";

    // It survives a restart, and a profile key is not seen by another profile.
    restart();
    // The scope is chosen again after the restart, so the reads below look under p1 whatever the
    // restart did to it.
    storage.setActiveProfileScope(kActive);
    if (!c.shownAfterWrite.isEmpty())
        EXPECT_EQ(c.read(storage), c.shownAfterWrite) << "after restart";
    if (c.scope == KeyScope::profile) {
        // p1's value is still stored at this point, so seeing the default shows that the key
        // depends on the profile active at the time of reading.
        storage.setActiveProfileScope(QStringLiteral("p2"));
        EXPECT_EQ(c.read(storage), c.shownByDefault) << "another profile sees its own default";
    }
}

// The row's name is appended to the test's name, as in
// AllKeys/PreferenceRegister.DefaultScopeStorageWordAndRoundTrip/playback_volume, so a single
// preference can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(AllKeys, PreferenceRegister, ::testing::ValuesIn(preferenceCases()),
                         [](const ::testing::TestParamInfo<PreferenceCase> &info) { return std::string(info.param.name); });
