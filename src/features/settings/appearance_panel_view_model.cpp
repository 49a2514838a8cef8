/*
 * Backs a settings panel whose rows are addressed by string keys, each mapped to one preference
 * cell. Menu rows go through options(), value() and apply(); switches go through isOn() and
 * setOn(). Nothing is cached here: reads ask the container for the current value and writes go to
 * the cell's notifier. A key has to be spelled the same in each method that handles it, since an
 * unknown one matches no branch and gives an empty result, false or no write.
 */
#include "appearance_panel_view_model.h"

#include "core/colors/app_shell_ambient.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/interface_language.h"

namespace tavoro {

AppearancePanelViewModel::AppearancePanelViewModel(QObject *parent) : SettingsPanelViewModel(parent) {}

// takeContainer() is called in this body and not left to the base constructor: while the base is
// being built, a virtual call such as watchCells() would not reach this class.
AppearancePanelViewModel::AppearancePanelViewModel(fw::ProviderContainer &cells, QObject *parent) : SettingsPanelViewModel(parent)
{
    takeContainer(cells);
}

// These are the six cells value() and isOn() read. A new row needs its cell added here too, or the
// panel is not told when that preference changes elsewhere.
void AppearancePanelViewModel::watchCells()
{
    watch(appLanguageModeProvider);
    watch(appAppearanceModeProvider);
    watch(catalogCardYearRatingEnabledProvider);
    watch(introSoundEnabledProvider);
    watch(twelveHourClockEnabledProvider);
    watch(performanceModeProvider);
}

QVariantList AppearancePanelViewModel::options(const QString &row) const
{
    if (row == QLatin1String("language")) {
        // every language named in its own language, whatever the interface shows
        QVariantList out{option(QStringLiteral("system"), text(QStringLiteral("appLanguageAutomatic")))};
        const std::pair<AppLanguageMode, const char *> names[] = {
            {AppLanguageMode::french, "Français"},  {AppLanguageMode::english, "English"},  {AppLanguageMode::spanish, "Español"},
            {AppLanguageMode::german, "Deutsch"},   {AppLanguageMode::portuguese, "Português"}, {AppLanguageMode::italian, "Italiano"},
            {AppLanguageMode::turkish, "Türkçe"},   {AppLanguageMode::russian, "Русский"}, {AppLanguageMode::arabic, "العربية"}};
        // The names are UTF-8 literals, so they need fromUtf8; read as Latin-1, "Türkçe" or
        // "Русский" would come out garbled. The id is the same storage text value() returns, which
        // lets the current choice be found in the menu.
        for (const auto &[mode, name] : names)
            out.append(option(appLanguageModeStorageText(mode), QString::fromUtf8(name)));
        return out;
    }
    // These ids have to equal the texts of performanceModeName(): value() reports the current mode
    // with it, and apply() compares against it and drops an id that matches none.
    if (row == QLatin1String("performance"))
        return {option(QStringLiteral("off"), text(QStringLiteral("performanceModeOff"))),
                option(QStringLiteral("animations"), text(QStringLiteral("performanceModeAnimations"))),
                option(QStringLiteral("animationsAndMemory"), text(QStringLiteral("performanceModeAnimationsAndMemory")))};
    return {};
}

QString AppearancePanelViewModel::value(const QString &row) const
{
    if (row == QLatin1String("language"))
        return appLanguageModeStorageText(m_cells->read(appLanguageModeProvider));
    if (row == QLatin1String("performance"))
        return performanceModeName(m_cells->read(performanceModeProvider));
    return {};
}

bool AppearancePanelViewModel::isOn(const QString &row) const
{
    if (row == QLatin1String("light"))
        return m_cells->read(appAppearanceModeProvider) == AppAppearanceMode::light;
    if (row == QLatin1String("yearRating"))
        return m_cells->read(catalogCardYearRatingEnabledProvider);
    if (row == QLatin1String("introSound"))
        return m_cells->read(introSoundEnabledProvider);
    if (row == QLatin1String("twelveHour"))
        return m_cells->read(twelveHourClockEnabledProvider);
    return false;
}

// The guard skips the write when the switch already shows the wanted state. For "light" that state
// is just "mode is light or not", so switching it off writes dark only when the mode was light.
void AppearancePanelViewModel::setOn(const QString &row, bool on)
{
    if (on == isOn(row))
        return;
    if (row == QLatin1String("light"))
        m_cells->read(appAppearanceModeProvider.notifier()).setMode(on ? AppAppearanceMode::light : AppAppearanceMode::dark);
    else if (row == QLatin1String("yearRating"))
        m_cells->read(catalogCardYearRatingEnabledProvider.notifier()).setEnabled(on);
    else if (row == QLatin1String("introSound"))
        m_cells->read(introSoundEnabledProvider.notifier()).setEnabled(on);
    else if (row == QLatin1String("twelveHour"))
        m_cells->read(twelveHourClockEnabledProvider.notifier()).setEnabled(on);
}

void AppearancePanelViewModel::apply(const QString &row, const QString &value)
{
    if (row == QLatin1String("language")) {
        m_cells->read(appLanguageModeProvider.notifier()).setMode(appLanguageModeFromStorage(value));
    } else if (row == QLatin1String("performance")) {
        const PerformanceMode modes[] = {PerformanceMode::off, PerformanceMode::animations, PerformanceMode::animationsAndMemory};
        // Finds the mode by its name, the reverse of value(). "animations" sets the mode and
        // clears the ambient palette, "off" sets the mode alone, and an unknown text changes
        // nothing.
        for (const PerformanceMode mode : modes) {
            if (performanceModeName(mode) != value)
                continue;
            m_cells->read(performanceModeProvider.notifier()).setMode(mode);
            // the tinted background goes at once instead of on its own timers
            if (mode != PerformanceMode::off)
                m_cells->read(appShellAmbientPaletteUrlProvider.notifier()).clearNow();
        }
    }
}

} // namespace tavoro
