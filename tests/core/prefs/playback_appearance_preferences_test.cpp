/*
 * Checks how playback and appearance preferences are read from storage, normalised, written back
 * and published through provider cells. The free getters and setters work straight on a
 * LocalStorage, and the cells in the container use that same object, so a write made on one side
 * can be checked on the other. A counting sync service records which setters ask for a push.
 * Profile-bound preferences need an active profile, set either through activeProfileIdProvider or
 * directly with setActiveProfileScope.
 */
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/playback_preferences.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "counting_pushes.h"
#include "local_storage_fixture.h"

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;

namespace {

using tavoro::testing::CountingPushes;

class PlaybackAppearance : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        // The shared_ptr gets a deleter that does nothing, because storage is a member of the
        // fixture and the container must not free it.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            tavoroRemoteSyncServiceProvider.overrideWithValue(sync)});
    }
    void TearDown() override
    {
        // The container goes first, since it holds a pointer to storage that does not keep it
        // alive.
        cells.reset();
        applyPerformanceMode(PerformanceMode::off);
        setDecodedImageCacheControl({});
        LocalStorageFixture::TearDown();
    }
    // Writes past the setters, so a test can plant values that a setter would have normalised or
    // refused.
    void put(const QString &key, const BoxValue &v) { storage.writePreference(key, v); }
    LocalStorage storage;
    std::shared_ptr<CountingPushes> sync = std::make_shared<CountingPushes>();
    std::unique_ptr<fw::ProviderContainer> cells;
};

} // namespace

TEST_F(PlaybackAppearance, BufferSizeOutsideTheChoicesReadsAsTheDefault)
{
    struct Case {
        BoxValue stored;
        int megabytes;
    };
    // The fraction is dropped before the value is looked up: 128.9 becomes 128 and is accepted,
    // while 300.5 becomes 300, which is no choice, and gives 256. Text is not parsed, so "64"
    // gives the default too.
    for (const auto &c : std::vector<Case>{{BoxValue(100), 256}, {BoxValue(300.5), 256}, {BoxValue(128.9), 128},
                                           {BoxValue("64"), 256}, {BoxValue(512), 512}}) {
        put(QStringLiteral("playback_buffer_mb"), c.stored);
        EXPECT_EQ(getPlaybackBufferMegabytes(storage), c.megabytes);
    }
    // The setter normalises as well, so 1000 never reaches storage. The byte getter then yields
    // 256 * 1024 * 1024 = 268435456.
    setPlaybackBufferMegabytes(storage, 1000);
    EXPECT_EQ(storage.readPreference(QStringLiteral("playback_buffer_mb")), std::optional<BoxValue>(BoxValue(256)));
    EXPECT_EQ(getPlaybackBufferBytes(storage), 268435456);
    // This mode overrides the chosen buffer size: the result is 16 * 1024 * 1024 bytes although
    // 256 was stored just above.
    setPerformanceMode(storage, PerformanceMode::animationsAndMemory);
    EXPECT_EQ(getPlaybackBufferBytes(storage), 16777216);
}

TEST_F(PlaybackAppearance, StoredValuesAreNormalisedOnReading)
{
    struct VolumeCase {
        BoxValue stored;
        double volume;
    };
    // Numbers are clamped to 0..100, so 150 gives 100 and -5 gives 0. Unlike the buffer size,
    // numeric text is parsed; text that is no number, and a boolean, fall back to 100.
    for (const auto &c : std::vector<VolumeCase>{{BoxValue(150), 100}, {BoxValue(-5), 0}, {BoxValue("42.5"), 42.5},
                                                 {BoxValue("loud"), 100}, {BoxValue(true), 100}}) {
        put(QStringLiteral("playback_volume"), c.stored);
        EXPECT_DOUBLE_EQ(getPlaybackVolume(storage), c.volume);
    }
    // Comparisons with NaN are false, so a plain range clamp would let it through. The setter has
    // to replace it with the default before storing.
    setPlaybackVolume(storage, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(storage.readPreference(QStringLiteral("playback_volume")), std::optional<BoxValue>(BoxValue(100.0)));

    // 15 lies between accepted durations but is not one of them. It falls back to 10 and is not
    // rounded to a neighbour.
    put(QStringLiteral("skip_duration_seconds"), BoxValue(15));
    EXPECT_EQ(getSkipDurationSeconds(storage), 10);
    setDefaultLiveStreamExt(storage, QStringLiteral("HLS"));
    EXPECT_EQ(storage.readPreference(QStringLiteral("live_stream_ext")), std::optional<BoxValue>(BoxValue("ts")));
    put(QStringLiteral("subtitles_always_off"), BoxValue("true"));
    EXPECT_FALSE(getSubtitlesAlwaysOff(storage)) << "only a stored true counts";

    storage.setActiveProfileScope(QStringLiteral("p1"));
    // Valid JSON of the wrong shape: an array where an object is expected reads as no stored
    // choice.
    put(QStringLiteral("profile:p1:preferred_playback_tracks"), BoxValue("[]"));
    EXPECT_FALSE(getPreferredPlaybackTracks(storage));
    put(QStringLiteral("profile:p1:player_video_fill"), BoxValue(true));
    EXPECT_TRUE(getPlayerVideoFill(storage, QStringLiteral("live"))) << "the older single setting counts";
    // A false stored for the kind must win over the older true, which is still in storage.
    // Treating false like a missing value would bring the old setting back.
    setPlayerVideoFill(storage, QStringLiteral("live"), false);
    EXPECT_FALSE(getPlayerVideoFill(storage, QStringLiteral("live")));
}

TEST_F(PlaybackAppearance, PlaybackCellsReadBackAndPushOnlyTheSyncedOnes)
{
    // The cell publishes the normalised value, not its argument, so state and storage agree on
    // 256.
    cells->read(playbackBufferMbProvider.notifier()).setMegabytes(1000);
    EXPECT_EQ(cells->read(playbackBufferMbProvider), 256);
    cells->read(defaultLiveStreamExtProvider.notifier()).setExtension(QStringLiteral("m3u8"));
    EXPECT_EQ(cells->read(defaultLiveStreamExtProvider), QStringLiteral("m3u8"));
    // One push each for the buffer size and the stream extension. The count is still 2 at the end,
    // so the skip duration and the subtitle size stay on the device.
    EXPECT_EQ(sync->pushes, 2);
    cells->read(skipDurationSecondsProvider.notifier()).setSeconds(60);
    EXPECT_EQ(cells->read(skipDurationProvider), std::chrono::seconds(60));
    cells->read(subtitleSizeProvider.notifier()).setSize(SubtitleSize::large);
    EXPECT_EQ(storage.readPreference(QStringLiteral("subtitle_size")), std::optional<BoxValue>(BoxValue("large")));
    EXPECT_EQ(sync->pushes, 2);
}

TEST_F(PlaybackAppearance, AudioPresetFollowsTheActiveProfileAndNeedsOne)
{
    // With no profile active there is no key to store under, and the cell keeps showing the
    // default.
    cells->read(defaultAudioPresetProvider.notifier()).set(AudioPreset::moreBass);
    EXPECT_EQ(cells->read(defaultAudioPresetProvider), AudioPreset::original);
    auto &active = cells->read(activeProfileIdProvider.notifier());
    active.activate(QStringLiteral("p1"), storage);
    put(QStringLiteral("profile:p1:default_audio_preset"), BoxValue("megaBass"));
    // The line above wrote to storage without telling the cell, so it must be rebuilt to see the
    // value. The unknown word "megaBass" then reads as original.
    cells->invalidate(defaultAudioPresetProvider);
    EXPECT_EQ(cells->read(defaultAudioPresetProvider), AudioPreset::original);
    cells->read(defaultAudioPresetProvider.notifier()).set(AudioPreset::clearVoice);
    active.activate(QStringLiteral("p2"), storage);
    EXPECT_EQ(cells->read(defaultAudioPresetProvider), AudioPreset::original);
    // Switching back rebuilds the cell from p1's own key, which the visit to p2 left untouched.
    active.activate(QStringLiteral("p1"), storage);
    EXPECT_EQ(cells->read(defaultAudioPresetProvider), AudioPreset::clearVoice);
}

TEST_F(PlaybackAppearance, AppearanceAndPerformanceReadingRules)
{
    struct Case {
        BoxValue stored;
        AppAppearanceMode mode;
    };
    // Words are trimmed and compared without regard to case, and "clair" is accepted for light. A
    // stored number is no word and gives dark.
    for (const auto &c : std::vector<Case>{{BoxValue("  Clair "), AppAppearanceMode::light}, {BoxValue("LIGHT"), AppAppearanceMode::light},
                                           {BoxValue("dark"), AppAppearanceMode::dark}, {BoxValue(1), AppAppearanceMode::dark}}) {
        put(QStringLiteral("app_appearance_mode"), c.stored);
        EXPECT_EQ(getAppAppearanceMode(storage), c.mode);
    }
    EXPECT_EQ(performanceMode(storage), PerformanceMode::off);
    put(QStringLiteral("performance_mode"), BoxValue("Animations"));
    put(QStringLiteral("ambient_background_hover"), BoxValue(false));
    EXPECT_EQ(performanceMode(storage), PerformanceMode::animations);
    // The hover flag is still stored as false here, yet the exact mode name decides the result.
    put(QStringLiteral("performance_mode"), BoxValue("animationsAndMemory"));
    EXPECT_EQ(performanceMode(storage), PerformanceMode::animationsAndMemory);
}

TEST_F(PlaybackAppearance, PerformanceModeDrivesEffectsAndImageCache)
{
    std::vector<qint64> limits;
    int clears = 0;
    // The first callback receives each new cache limit in bytes, the second empties the cache.
    // Both capture locals of this test by reference.
    setDecodedImageCacheControl({[&](qint64 b) { limits.push_back(b); }, [&] { ++clears; }});
    cells->read(performanceModeProvider.notifier()).setMode(PerformanceMode::animationsAndMemory);
    EXPECT_FALSE(globalVisualEffectsEnabled());
    EXPECT_FALSE(cells->read(ambientBackgroundHoverEnabledProvider));
    releaseImageMemoryForPlayback(PerformanceMode::animationsAndMemory);
    // This mode leaves the image cache alone, so of the two release calls just the first is
    // counted.
    releaseImageMemoryForPlayback(PerformanceMode::animations);
    EXPECT_EQ(clears, 1);
    cells->read(performanceModeProvider.notifier()).setMode(PerformanceMode::off);
    EXPECT_TRUE(globalVisualEffectsEnabled());
    EXPECT_EQ(decodedImageCacheLimit(), 104857600);
    // 32 MiB while memory is being saved, then 100 MiB again. Two entries also mean that
    // installing the callbacks did not report a limit by itself.
    EXPECT_EQ(limits, (std::vector<qint64>{33554432, 104857600}));

    EXPECT_TRUE(cells->read(visualEffectsEnabledProvider));
    cells->read(catalogColdWindowProvider.notifier()).open();
    EXPECT_FALSE(cells->read(visualEffectsEnabledProvider)) << "off while a first catalogue is built, even in mode off";
    cells->read(catalogColdWindowProvider.notifier()).close();
    EXPECT_TRUE(cells->read(visualEffectsEnabledProvider));
}

TEST_F(PlaybackAppearance, SortSelectionSetsStateFirstAndSkipsTheSameMode)
{
    auto &active = cells->read(activeProfileIdProvider.notifier());
    cells->read(vodSortModeProvider.notifier()).select(CatalogSortMode::rating);
    EXPECT_EQ(cells->read(vodSortModeProvider), CatalogSortMode::rating) << "without a profile only the state changes";
    active.activate(QStringLiteral("p1"), storage);
    // Activation rebuilds the cell from p1's storage, so the rating chosen without a profile is
    // gone.
    EXPECT_EQ(cells->read(vodSortModeProvider), CatalogSortMode::provider);
    cells->read(vodSortModeProvider.notifier()).select(CatalogSortMode::newest);
    EXPECT_EQ(storage.readPreference(QStringLiteral("profile:p1:vod_category_sort")), std::optional<BoxValue>(BoxValue("newest")));
    // Removing the key behind the cell's back leaves its state at newest. If the next select wrote
    // anything, the key would reappear, which shows that the comparison is made with the state and
    // not with storage.
    storage.deletePreference(QStringLiteral("profile:p1:vod_category_sort"));
    cells->read(vodSortModeProvider.notifier()).select(CatalogSortMode::newest);
    EXPECT_FALSE(storage.readPreference(QStringLiteral("profile:p1:vod_category_sort"))) << "the mode shown is not stored again";
    EXPECT_EQ(cells->read(liveSortModeProvider), CatalogSortMode::provider) << "each kind has its own key";
    // Sort names are case-sensitive, unlike the appearance words, and an unknown name falls back
    // to provider.
    EXPECT_EQ(catalogSortModeFromName(QStringLiteral("Rating")), CatalogSortMode::provider);
}

TEST_F(PlaybackAppearance, IncognitoIsNeverStored)
{
    cells->read(incognitoModeProvider.notifier()).setEnabled(true);
    EXPECT_TRUE(cells->read(incognitoModeProvider));
    // A second container over the same storage acts as the next launch. Storage is the one thing
    // the two share, so false here means the flag was kept in memory alone.
    fw::ProviderContainer nextRun({localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
    EXPECT_FALSE(nextRun.read(incognitoModeProvider));
}
