// The stored interface language setting, the metadata language derived from it (or from the
// first preferred catalogue language), and the cells that hand both to the application.
#pragma once

#include "l10n/app_language.h"
#include "preference_cell.h"

#include <QString>
#include <QStringList>

namespace tavoro {

class LanguageController;

QString tmdbContentLanguageForAppLocale(const QString &locale);
QString tmdbContentLanguageForAppLanguageMode(AppLanguageMode mode, const QStringList &preferred = systemPreferredLocales());
// The trimmed text when it is one of the 36 tags exactly, else "en-US".
QString normalizeTmdbContentLanguage(const QString &text);
bool languageUsesLatinScript(const QString &tag);
// A letter of any script and no Latin letter.
bool hasLettersNoneLatin(const QString &text);

// ---- storage operations
AppLanguageMode getAppLanguageMode(const LocalStorage &storage);
void setAppLanguageMode(LocalStorage &storage, AppLanguageMode mode);
QString getTmdbContentLanguage(const LocalStorage &storage, const QStringList &preferred = systemPreferredLocales());
void setTmdbContentLanguage(LocalStorage &storage, const QString &tag);

// The system's preferred locales as the language cells see them.
inline const auto systemPreferredLocalesProvider = fw::Provider<QStringList>(
    [](fw::Ref &) { return systemPreferredLocales(); }, {.name = "systemPreferredLocalesProvider"});

class AppLanguageModeNotifier : public PreferenceNotifier<AppLanguageMode> {
public:
    AppLanguageMode build() override { return getAppLanguageMode(storage()); }
    // Stored first, so the interface changes language once the value is on disk.
    void setMode(AppLanguageMode mode);
};
inline const auto appLanguageModeProvider = fw::NotifierProvider<AppLanguageModeNotifier>({.name = "appLanguageModeProvider"});

class TmdbContentLanguageNotifier : public PreferenceNotifier<QString> {
public:
    QString build() override
    {
        watchActiveProfile();
        ref().watch(appLanguageModeProvider);
        return getTmdbContentLanguage(storage(), ref().watch(systemPreferredLocalesProvider));
    }
};
inline const auto tmdbContentLanguageProvider = fw::NotifierProvider<TmdbContentLanguageNotifier>({.name = "tmdbContentLanguageProvider"});

// Keeps the interface language controller on the stored setting (and the system locales the
// cells see); start-up holds the subscription for the run.
fw::Subscription bindLanguageController(fw::ProviderContainer &cells, LanguageController &controller);

} // namespace tavoro
