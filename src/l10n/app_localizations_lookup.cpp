/*
 * Maps a locale name to a new catalogue object of the matching language class. The name is reduced
 * to its canonical language code, and a code outside the list goes through the general resolver,
 * which then picks an entry of that same list.
 */
#include "app_localizations_lookup.h"

#include "app_language.h"

namespace tavoro {

const QStringList kAppLocalizationsSupportedLocales{
    QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr"),
    QStringLiteral("it"), QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("tr")};

bool isSupportedAppLocale(const QString &localeName)
{
    return kAppLocalizationsSupportedLocales.contains(canonicalLanguageCode(localeName));
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &localeName)
{
    QString code = canonicalLanguageCode(localeName);
    if (!kAppLocalizationsSupportedLocales.contains(code))
        code = resolveAppLocale({localeName}, kAppLocalizationsSupportedLocales);
    // A new language needs both a list entry and a branch here; a listed code without a branch
    // would end at the English return below, as "en" itself does.
    if (code == u"ar") return std::make_unique<AppLocalizationsAr>();
    if (code == u"de") return std::make_unique<AppLocalizationsDe>();
    if (code == u"es") return std::make_unique<AppLocalizationsEs>();
    if (code == u"fr") return std::make_unique<AppLocalizationsFr>();
    if (code == u"it") return std::make_unique<AppLocalizationsIt>();
    if (code == u"pt") return std::make_unique<AppLocalizationsPt>();
    if (code == u"ru") return std::make_unique<AppLocalizationsRu>();
    if (code == u"tr") return std::make_unique<AppLocalizationsTr>();
    return std::make_unique<AppLocalizationsEn>();
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale)
{
    return lookupAppLocalizations(locale.name());
}

} // namespace tavoro
