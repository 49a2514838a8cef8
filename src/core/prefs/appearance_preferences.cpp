/*
 * Reads and writes display, sorting and release-note settings, and turns the performance mode into
 * process-wide state: a visual-effects flag and a byte limit for decoded images. Getters give a
 * default or an empty optional when nothing usable is stored, and setters write a form those
 * getters can read back. The device-wide notifiers hand storeThenSet both the write and the new
 * state; the performance one then calls applyPerformanceMode, which updates the shared record and
 * tells the installed cache control about a changed limit.
 */
#include "appearance_preferences.h"

#include "core/storage/preference_keys.h"
#include "preference_read.h"

#include <array>
#include <utility>

namespace tavoro {

namespace {

// The starting values match PerformanceMode::off, so applying off first changes nothing and does
// not call the control.
struct AppearancePrefsProcess {
    bool visualEffects{true};
    qint64 imageCacheLimit{performancelimits::kImageCacheBytes};
    DecodedImageCacheControl control;
};

AppearancePrefsProcess &appearancePrefsProcess()
{
    // A function-local static is built on first use, so callers do not depend on the
    // initialisation order of other source files.
    static AppearancePrefsProcess p;
    return p;
}

// Both directions use this table: performanceModeName writes these names and performanceMode
// matches them exactly. Changing a name makes values already stored under it unrecognised, and a
// new mode needs a row here and a larger array size.
constexpr std::array<std::pair<PerformanceMode, const char *>, 3> kAppearancePrefsPerformanceNames{{
    {PerformanceMode::off, "off"},
    {PerformanceMode::animations, "animations"},
    {PerformanceMode::animationsAndMemory, "animationsAndMemory"},
}};

} // namespace

QString appAppearanceModeStorageWord(AppAppearanceMode mode)
{
    return mode == AppAppearanceMode::light ? QStringLiteral("light") : QStringLiteral("dark");
}

AppAppearanceMode appAppearanceModeFromStored(const std::optional<BoxValue> &stored)
{
    // A missing value means dark, the same result as unknown text.
    if (!stored)
        return AppAppearanceMode::dark;
    QString text;
    // Booleans and numbers are turned into text such as "true", which matches neither accepted
    // word and so ends as dark. Text like " Light " becomes "light" after trimming and
    // lower-casing.
    if (auto t = stored->toText())
        text = *t;
    else if (auto b = stored->toBool())
        text = *b ? QStringLiteral("true") : QStringLiteral("false");
    else if (auto n = stored->toNumber())
        text = QString::number(*n);
    text = text.trimmed().toLower();
    return (text == QStringLiteral("light") || text == QStringLiteral("clair")) ? AppAppearanceMode::light
                                                                               : AppAppearanceMode::dark;
}

QString performanceModeName(PerformanceMode mode)
{
    for (const auto &[value, name] : kAppearancePrefsPerformanceNames)
        if (value == mode)
            return QString::fromLatin1(name);
    // Reached only for an enum value without a row in the table; the result is still a name that
    // performanceMode can read.
    return QStringLiteral("off");
}

bool globalVisualEffectsEnabled()
{
    return appearancePrefsProcess().visualEffects;
}

void setGlobalVisualEffectsEnabled(bool on)
{
    appearancePrefsProcess().visualEffects = on;
}

// Replaces both callbacks at once. Installing a control does not call it with the current limit;
// decodedImageCacheLimit() returns that value.
void setDecodedImageCacheControl(DecodedImageCacheControl control)
{
    appearancePrefsProcess().control = std::move(control);
}

qint64 decodedImageCacheLimit()
{
    return appearancePrefsProcess().imageCacheLimit;
}

void applyPerformanceMode(PerformanceMode mode)
{
    auto &p = appearancePrefsProcess();
    // The mode names what is being saved, so off means full effects. This runs before the early
    // return below because off and animations share a cache limit but differ in this flag.
    p.visualEffects = mode == PerformanceMode::off;
    const qint64 limit = mode == PerformanceMode::animationsAndMemory ? performancelimits::kImageCacheBytesSaving
                                                                      : performancelimits::kImageCacheBytes;
    // Moving from off to animations keeps 104857600 bytes and stops here; moving on to
    // animationsAndMemory gives 33554432 and goes through to the control.
    if (limit == p.imageCacheLimit)
        return;
    // Recorded before the callback runs, so decodedImageCacheLimit() already returns the new limit
    // inside it. It is also recorded when no callback is installed.
    p.imageCacheLimit = limit;
    if (p.control.setLimit)
        p.control.setLimit(limit);
}

void releaseImageMemoryForPlayback(PerformanceMode mode)
{
    // The mode comes from the caller, not from the last one applied; the other two modes keep
    // their decoded images.
    if (mode != PerformanceMode::animationsAndMemory)
        return;
    // Calling an empty std::function throws, hence the test. The reference avoids copying the
    // callback.
    if (const auto &clear = appearancePrefsProcess().control.clear)
        clear();
}

// ---------------------------------------------------------------- storage operations

AppAppearanceMode getAppAppearanceMode(const LocalStorage &storage)
{
    return appAppearanceModeFromStored(prefread::device(storage, prefkeys::appAppearanceMode));
}

void setAppAppearanceMode(LocalStorage &storage, AppAppearanceMode mode)
{
    storage.writePreference(prefkeys::appAppearanceMode, BoxValue(appAppearanceModeStorageWord(mode)));
}

PerformanceMode performanceMode(const LocalStorage &storage)
{
    // Text that matches no table name is not an error: control falls through to the older boolean
    // key.
    if (const auto text = prefread::textOf(prefread::device(storage, prefkeys::performanceMode)))
        for (const auto &[value, name] : kAppearancePrefsPerformanceNames)
            if (*text == QLatin1String(name))
                return value;
    // The older switch meant effects on or off, so true maps to off and false to animations. It
    // can never yield animationsAndMemory.
    if (const auto older = prefread::boolOf(prefread::device(storage, prefkeys::ambientBackgroundHover)))
        return *older ? PerformanceMode::off : PerformanceMode::animations;
    return PerformanceMode::off;
}

void setPerformanceMode(LocalStorage &storage, PerformanceMode mode)
{
    storage.writePreference(prefkeys::performanceMode, BoxValue(performanceModeName(mode)));
}

bool isTwelveHourClockEnabled(const LocalStorage &storage)
{
    return prefread::boolOf(prefread::device(storage, prefkeys::twelveHourClock)).value_or(false);
}

void setTwelveHourClockEnabled(LocalStorage &storage, bool on)
{
    storage.writePreference(prefkeys::twelveHourClock, BoxValue(on));
}

bool isIntroSoundEnabled(const LocalStorage &storage)
{
    // Unlike the clock and card switches, this one is on until a false value is stored.
    return prefread::boolOf(prefread::device(storage, prefkeys::introSound)).value_or(true);
}

void setIntroSoundEnabled(LocalStorage &storage, bool on)
{
    storage.writePreference(prefkeys::introSound, BoxValue(on));
}

bool isCatalogCardYearRatingEnabled(const LocalStorage &storage)
{
    return prefread::boolOf(prefread::device(storage, prefkeys::catalogCardYearRating)).value_or(false);
}

void setCatalogCardYearRatingEnabled(LocalStorage &storage, bool on)
{
    storage.writePreference(prefkeys::catalogCardYearRating, BoxValue(on));
}

std::optional<QString> getCatalogSortMode(const LocalStorage &storage, const QString &kind)
{
    // The key is the kind followed by the suffix, so each kind has its own entry within a profile.
    // The setter must build the same key.
    return prefread::textOf(storage.readProfilePreference(kind + prefkeys::categorySortSuffix));
}

void setCatalogSortMode(LocalStorage &storage, const QString &kind, const QString &modeName)
{
    storage.writeProfilePreference(kind + prefkeys::categorySortSuffix, BoxValue(modeName));
}

std::optional<QString> getReleaseNotesSeenVersion(const LocalStorage &storage)
{
    const auto text = prefread::textOf(prefread::device(storage, prefkeys::releaseNotesSeenVersion));
    // An empty stored version counts as none, so callers get either a non-empty version or
    // nothing.
    return text && !text->isEmpty() ? text : std::nullopt;
}

void setReleaseNotesSeenVersion(LocalStorage &storage, const QString &version)
{
    storage.writePreference(prefkeys::releaseNotesSeenVersion, BoxValue(version));
}

bool getReleaseNotesMuted(const LocalStorage &storage)
{
    // Comparing with an engaged true makes a missing value count as not muted.
    return prefread::boolOf(prefread::device(storage, prefkeys::releaseNotesMuted)) == std::optional<bool>(true);
}

void setReleaseNotesMuted(LocalStorage &storage)
{
    storage.writePreference(prefkeys::releaseNotesMuted, BoxValue(true));
}

// ---------------------------------------------------------------- cells

void AppAppearanceModeNotifier::setMode(AppAppearanceMode mode)
{
    storeThenSet([mode](LocalStorage &s) { setAppAppearanceMode(s, mode); }, mode);
    // Comes after the store step so that the push follows the write. The other setters here do not
    // push.
    pushActivePreferences();
}

void PerformanceModeNotifier::setMode(PerformanceMode mode)
{
    storeThenSet([mode](LocalStorage &s) { setPerformanceMode(s, mode); }, mode);
    // Keeps the process flag and cache limit in step with the chosen mode; storing alone does not
    // touch them.
    applyPerformanceMode(mode);
}

void TwelveHourClockNotifier::setEnabled(bool on)
{
    storeThenSet([on](LocalStorage &s) { setTwelveHourClockEnabled(s, on); }, on);
}

void IntroSoundNotifier::setEnabled(bool on)
{
    storeThenSet([on](LocalStorage &s) { setIntroSoundEnabled(s, on); }, on);
}

void CatalogCardYearRatingNotifier::setEnabled(bool on)
{
    storeThenSet([on](LocalStorage &s) { setCatalogCardYearRatingEnabled(s, on); }, on);
}

CatalogSortMode CatalogSortModeNotifier::build()
{
    watchActiveProfile();
    return catalogSortModeFromName(getCatalogSortMode(storage(), m_kind));
}

void CatalogSortModeNotifier::select(CatalogSortMode mode)
{
    // Selecting the current mode writes nothing, so a default that was never stored stays
    // unstored.
    if (state() == mode)
        return;
    setState(mode);
    setCatalogSortMode(storage(), m_kind, catalogSortModeName(mode));
}

// These definitions pair with the extern template declarations in the header. Dropping one while
// its declaration remains can leave other source files with unresolved symbols at link time.
template class fw::detail::ValueNode<PerformanceMode>;
template class fw::detail::NotifierNode<PerformanceModeNotifier, void>;
template class fw::detail::SingleProvider<fw::detail::NotifierNode<PerformanceModeNotifier, void>>;
template class fw::detail::NotifierNode<AmbientBackgroundHoverNotifier, void>;
template class fw::detail::SingleProvider<fw::detail::NotifierNode<AmbientBackgroundHoverNotifier, void>>;

} // namespace tavoro
