// Choosing the language class for a locale.
#pragma once

#include "app_localizations.h"

#include <QLocale>
#include <QStringList>

#include <memory>

namespace tavoro {

// The nine supported locales, language code only, in the catalogue's order.
extern const QStringList kAppLocalizationsSupportedLocales;

// True when the locale's language code is one of the nine, whatever its region or script.
bool isSupportedAppLocale(const QString &localeName);

// A new catalogue for the locale's language; region and script are ignored. A language
// outside the nine is first resolved like the system locale (so Japanese gives English)
// instead of failing: callers outside the view tree pass the system's language.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &localeName);
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale);

} // namespace tavoro
