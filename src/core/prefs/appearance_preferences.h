// Device-wide display settings (appearance, performance mode, clock, intro sound, card details),
// the per-profile catalogue sort, the session-only incognito mode and the release-notes values.
#pragma once

#include "core/catalog_store/catalog_cold_window.h"
#include "core/models/catalog_sort_mode.h"
#include "preference_cell.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavoro {

// A forward declaration is enough, since the type appears here only inside an optional taken by
// reference.
class BoxValue;

// Dark is the fallback in both directions: for unreadable stored values and for any mode other
// than light.
enum class AppAppearanceMode { light, dark };
QString appAppearanceModeStorageWord(AppAppearanceMode mode);
// Trimmed, lower-cased "light" or "clair" is light; anything else dark.
AppAppearanceMode appAppearanceModeFromStored(const std::optional<BoxValue> &stored);

// Each step saves more: off saves nothing and keeps visual effects, animations turns them off, and
// animationsAndMemory also lowers the image cache limit.
enum class PerformanceMode { off, animations, animationsAndMemory };
QString performanceModeName(PerformanceMode mode);

namespace performancelimits {
// 100 * 1024 * 1024 bytes, used for both off and animations.
inline constexpr qint64 kImageCacheBytes = 104857600;
// 32 * 1024 * 1024 bytes, a little under a third of the normal limit.
inline constexpr qint64 kImageCacheBytesSaving = 33554432;
} // namespace performancelimits

// The process-wide visual-effects flag.
bool globalVisualEffectsEnabled();
// Sets the flag directly, without storing anything. The next applyPerformanceMode call overwrites
// it, even when the cache limit stays the same.
void setGlobalVisualEffectsEnabled(bool on);
// The decoded image cache belongs to the view toolkit; the shell installs how its byte limit is
// set and how it is emptied.
struct DecodedImageCacheControl {
    // Called only when the limit differs from the last one recorded. Either member may be left
    // empty, and that action is then skipped.
    std::function<void(qint64 bytes)> setLimit;
    std::function<void()> clear;
};
void setDecodedImageCacheControl(DecodedImageCacheControl control);
// The limit last chosen by applyPerformanceMode, or the normal one before any call; it is not read
// back from the cache itself.
qint64 decodedImageCacheLimit();
// Changes process state only and stores nothing. Repeating the same mode is harmless, as the
// control is not called again for an equal limit.
void applyPerformanceMode(PerformanceMode mode);
void releaseImageMemoryForPlayback(PerformanceMode mode);

// ---- storage operations
AppAppearanceMode getAppAppearanceMode(const LocalStorage &storage);
void setAppAppearanceMode(LocalStorage &storage, AppAppearanceMode mode);
// Off is the result when neither the current key nor the older boolean holds a usable value.
PerformanceMode performanceMode(const LocalStorage &storage);
void setPerformanceMode(LocalStorage &storage, PerformanceMode mode);
bool isTwelveHourClockEnabled(const LocalStorage &storage);
void setTwelveHourClockEnabled(LocalStorage &storage, bool on);
bool isIntroSoundEnabled(const LocalStorage &storage);
void setIntroSoundEnabled(LocalStorage &storage, bool on);
bool isCatalogCardYearRatingEnabled(const LocalStorage &storage);
void setCatalogCardYearRatingEnabled(LocalStorage &storage, bool on);
// Returns the stored name unchecked; turning it into a CatalogSortMode is left to the notifier.
std::optional<QString> getCatalogSortMode(const LocalStorage &storage, const QString &kind);
void setCatalogSortMode(LocalStorage &storage, const QString &kind, const QString &modeName);
std::optional<QString> getReleaseNotesSeenVersion(const LocalStorage &storage);
void setReleaseNotesSeenVersion(LocalStorage &storage, const QString &version);
bool getReleaseNotesMuted(const LocalStorage &storage);
// Takes no value because it can only mute; no function here writes false.
void setReleaseNotesMuted(LocalStorage &storage);

// ---- cells
class AppAppearanceModeNotifier : public PreferenceNotifier<AppAppearanceMode> {
public:
    AppAppearanceMode build() override
    {
        // The value is read with the device reader, yet this cell also watches the active profile,
        // unlike the other device-wide cells below.
        watchActiveProfile();
        return getAppAppearanceMode(storage());
    }
    void setMode(AppAppearanceMode mode);
};
inline const auto appAppearanceModeProvider = fw::NotifierProvider<AppAppearanceModeNotifier>({.name = "appAppearanceModeProvider"});

class PerformanceModeNotifier : public PreferenceNotifier<PerformanceMode> {
public:
    // Only reads the stored mode. The process flag and cache limit follow when
    // applyPerformanceMode is called, which setMode does but this does not.
    PerformanceMode build() override { return performanceMode(storage()); }
    void setMode(PerformanceMode mode);
};
// Compiled once, in appearance_preferences.cpp: most screens read these two cells.
extern template class fw::detail::ValueNode<PerformanceMode>;
// An extern declaration stops each including file from instantiating the template itself, so every
// one listed here needs its matching definition in the source file.
extern template class fw::detail::NotifierNode<PerformanceModeNotifier, void>;
extern template class fw::detail::SingleProvider<fw::detail::NotifierNode<PerformanceModeNotifier, void>>;
inline const auto performanceModeProvider = fw::NotifierProvider<PerformanceModeNotifier>({.name = "performanceModeProvider"});

// Has no stored value or setter of its own: it is true for PerformanceMode::off and false for both
// saving modes, so it changes by way of performanceModeProvider.
class AmbientBackgroundHoverNotifier : public fw::Notifier<bool> {
public:
    bool build() override { return ref().watch(performanceModeProvider) == PerformanceMode::off; }
};
extern template class fw::detail::NotifierNode<AmbientBackgroundHoverNotifier, void>;
extern template class fw::detail::SingleProvider<fw::detail::NotifierNode<AmbientBackgroundHoverNotifier, void>>;
inline const auto ambientBackgroundHoverEnabledProvider =
    fw::NotifierProvider<AmbientBackgroundHoverNotifier>({.name = "ambientBackgroundHoverEnabledProvider"});

// Combines a temporary condition with the user's choice. It can therefore be false while
// globalVisualEffectsEnabled() is true, since that flag knows nothing of the cold window.
inline const auto visualEffectsEnabledProvider = fw::Provider<bool>(
    [](fw::Ref &ref) {
        // An open cold window wins whatever the performance mode; the hover cell is consulted only
        // once it is closed.
        if (ref.watch(catalogColdWindowProvider).open)
            return false;
        return ref.watch(ambientBackgroundHoverEnabledProvider);
    },
    {.name = "visualEffectsEnabledProvider"});

class TwelveHourClockNotifier : public PreferenceNotifier<bool> {
public:
    bool build() override { return isTwelveHourClockEnabled(storage()); }
    void setEnabled(bool on);
};
inline const auto twelveHourClockEnabledProvider = fw::NotifierProvider<TwelveHourClockNotifier>({.name = "twelveHourClockEnabledProvider"});

class IntroSoundNotifier : public PreferenceNotifier<bool> {
public:
    bool build() override { return isIntroSoundEnabled(storage()); }
    void setEnabled(bool on);
};
inline const auto introSoundEnabledProvider = fw::NotifierProvider<IntroSoundNotifier>({.name = "introSoundEnabledProvider"});

class CatalogCardYearRatingNotifier : public PreferenceNotifier<bool> {
public:
    bool build() override { return isCatalogCardYearRatingEnabled(storage()); }
    void setEnabled(bool on);
};
inline const auto catalogCardYearRatingEnabledProvider =
    fw::NotifierProvider<CatalogCardYearRatingNotifier>({.name = "catalogCardYearRatingEnabledProvider"});

// Profile-bound; select() sets the state first and stores afterwards.
class CatalogSortModeNotifier : public PreferenceNotifier<CatalogSortMode> {
public:
    // The kind is fixed for the life of the notifier and selects which stored entry it reads and
    // writes.
    explicit CatalogSortModeNotifier(QString kind) : m_kind(std::move(kind)) {}
    CatalogSortMode build() override;
    void select(CatalogSortMode mode);
    const QString &kind() const { return m_kind; }

private:
    // First part of the storage key, so "live" and "vod" keep separate sort choices.
    QString m_kind;
};
// The notifier needs a constructor argument, so each of these three providers passes a factory.
// The kind strings become part of stored keys, and changing one would leave earlier choices
// unread.
inline const auto liveSortModeProvider = fw::NotifierProvider<CatalogSortModeNotifier>(
    [] { return std::make_shared<CatalogSortModeNotifier>(QStringLiteral("live")); }, {.name = "liveSortModeProvider"});
inline const auto vodSortModeProvider = fw::NotifierProvider<CatalogSortModeNotifier>(
    [] { return std::make_shared<CatalogSortModeNotifier>(QStringLiteral("vod")); }, {.name = "vodSortModeProvider"});
inline const auto seriesSortModeProvider = fw::NotifierProvider<CatalogSortModeNotifier>(
    [] { return std::make_shared<CatalogSortModeNotifier>(QStringLiteral("series")); }, {.name = "seriesSortModeProvider"});

// Held only in memory; off at every start.
class IncognitoModeNotifier : public fw::Notifier<bool> {
public:
    // Builds on the plain notifier rather than the preference one, as no storage is involved.
    bool build() override { return false; }
    void setEnabled(bool on) { setState(on); }
};
inline const auto incognitoModeProvider = fw::NotifierProvider<IncognitoModeNotifier>({.name = "incognitoModeProvider"});

} // namespace tavoro
