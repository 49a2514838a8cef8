// The interface language setting and the rule that turns it and the system's preferred
// locales into one of the nine supported interface locales.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavoro {

enum class AppLanguageMode {
    automatic,
    french,
    english,
    spanish,
    german,
    portuguese,
    italian,
    turkish,
    russian,
    arabic,
};

namespace appLanguage {
// Supported interface locales in the order used for resolution.
inline const QStringList kSupportedLocales{QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("es"),
                                           QStringLiteral("de"), QStringLiteral("pt"), QStringLiteral("it"),
                                           QStringLiteral("tr"), QStringLiteral("ru"), QStringLiteral("ar")};
} // namespace appLanguage

// Reads a stored value: the two-letter code or English name of a language, any case and
// surrounding spaces; anything else (and nothing) is automatic.
AppLanguageMode appLanguageModeFromStorage(const QVariant &value);
// "system" for automatic (not a language name), else the two-letter code.
QString appLanguageModeStorageText(AppLanguageMode mode);
// The fixed interface locale of a chosen language; empty for automatic.
QString appLanguageModeLocale(AppLanguageMode mode);

// Canonical language and country codes of a locale name ("iw" is "he", "pt_BR" is "pt"/"BR").
QString canonicalLanguageCode(const QString &localeName);
QString canonicalCountryCode(const QString &localeName);

// First supported locale matching a preferred one by language and country (a supported
// locale without a country matches any), else by language alone; else "en" or the first.
QString resolveAppLocale(const QStringList &preferred, const QStringList &supported);

// The system's preferred locales, most preferred first.
QStringList systemPreferredLocales();

// The interface locale of a mode; automatic resolves the given preferred locales.
QString effectiveAppLocale(AppLanguageMode mode, const QStringList &preferred = systemPreferredLocales());

} // namespace tavoro
