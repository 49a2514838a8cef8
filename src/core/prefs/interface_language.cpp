/*
 * Derives the metadata language tag from the stored preferences, and keeps the interface language
 * controller in step with its setting. The first preferred catalogue language wins; without one,
 * the interface language mode is resolved to a locale and mapped to a tag. Two helpers judge
 * whether a tag or a text belongs to the Latin script.
 */
#include "interface_language.h"

#include "core/models/catalog_language.h"
#include "core/storage/preference_keys.h"
#include "l10n/language_controller.h"
#include "preference_read.h"

#include <QSet>

namespace tavoro {

namespace {

// Holds base codes without a region, so tags are reduced to their base before the lookup. A code
// missing here counts as not Latin.
const QSet<QString> &interfaceLanguageLatinBases()
{
    static const QSet<QString> codes{"ca", "cs", "da", "de", "en", "es", "et", "eu", "fi", "fr", "ga", "gl",
                                     "hr", "hu", "id", "is", "it", "lt", "lv", "ms", "nb", "nl", "nn", "no",
                                     "pl", "pt", "ro", "sk", "sl", "sq", "sv", "tl", "tr", "vi"};
    return codes;
}

// Integer is tried before general number so that a whole value stays an integer in the QVariant.
// An absent value, or one of no known kind, gives an invalid QVariant.
QVariant interfaceLanguageStoredVariant(const std::optional<BoxValue> &v)
{
    if (!v)
        return {};
    if (auto t = v->toText())
        return *t;
    if (auto i = v->toInt())
        return *i;
    if (auto n = v->toNumber())
        return *n;
    if (auto b = v->toBool())
        return *b;
    return {};
}

} // namespace

// Eight languages have a regional tag here; a code outside the table, English included, gets
// "en-US".
QString tmdbContentLanguageForAppLocale(const QString &locale)
{
    static const QHash<QString, QString> tags{{"fr", "fr-FR"}, {"es", "es-ES"}, {"de", "de-DE"}, {"pt", "pt-BR"},
                                              {"it", "it-IT"}, {"tr", "tr-TR"}, {"ru", "ru-RU"}, {"ar", "ar-SA"}};
    return tags.value(canonicalLanguageCode(locale), QStringLiteral("en-US"));
}

QString tmdbContentLanguageForAppLanguageMode(AppLanguageMode mode, const QStringList &preferred)
{
    return tmdbContentLanguageForAppLocale(effectiveAppLocale(mode, preferred));
}

QString normalizeTmdbContentLanguage(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const CatalogLanguage &l : supportedCatalogLanguages())
        if (l.tag == trimmed)
            return trimmed;
    return QStringLiteral("en-US");
}

bool languageUsesLatinScript(const QString &tag)
{
    return interfaceLanguageLatinBases().contains(catalogLanguageBaseCode(tag));
}

bool hasLettersNoneLatin(const QString &text)
{
    bool anyLetter = false;
    // One Latin letter settles the answer, while digits, spaces and punctuation are skipped. "Кино
    // 2" gives true, "Кино TV" gives false, and "2024" or an empty text gives false because no
    // letter was met.
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        char32_t cp = it->unicode();
        // Characters beyond the 16-bit range take two units; they are joined before the letter
        // test, and the extra step keeps the low half from being examined by itself.
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (!QChar::isLetter(cp))
            continue;
        if (QChar::script(cp) == QChar::Script_Latin)
            return false;
        anyLetter = true;
    }
    return anyLetter;
}

AppLanguageMode getAppLanguageMode(const LocalStorage &storage)
{
    return appLanguageModeFromStorage(interfaceLanguageStoredVariant(prefread::device(storage, prefkeys::appLanguageMode)));
}

void setAppLanguageMode(LocalStorage &storage, AppLanguageMode mode)
{
    storage.writePreference(prefkeys::appLanguageMode, BoxValue(appLanguageModeStorageText(mode)));
}

QString getTmdbContentLanguage(const LocalStorage &storage, const QStringList &preferred)
{
    try {
        if (const auto stored = storage.readPreference(prefkeys::catalogPreferredLanguages)) {
            const QVariant v = interfaceLanguageStoredVariant(stored);
            const QStringList langs = normalizeCatalogPreferredLanguages(QJsonValue::fromVariant(v));
            // A stored list that normalises to nothing falls through to the interface language, as
            // if no list had been stored.
            if (!langs.isEmpty())
                return langs.first();
        }
        return tmdbContentLanguageForAppLanguageMode(getAppLanguageMode(storage), preferred);
    } catch (const std::exception &) {
        // Swallowing the exception here lets getCatalogProfilePreferences call this function from
        // inside its own catch block.
        return QStringLiteral("en-US");
    }
}

void setTmdbContentLanguage(LocalStorage &storage, const QString &tag)
{
    storage.writePreference(prefkeys::tmdbContentLanguage, BoxValue(normalizeTmdbContentLanguage(tag)));
}

void AppLanguageModeNotifier::setMode(AppLanguageMode mode)
{
    storeThenSet([mode](LocalStorage &s) { setAppLanguageMode(s, mode); }, mode);
}

fw::Subscription bindLanguageController(fw::ProviderContainer &cells, LanguageController &controller)
{
    // The locales go in before the listener is attached, so they are in place for any mode it
    // delivers. They are read once and not followed. The listener holds the controller by
    // reference, so the controller must outlive the returned subscription.
    controller.setSystemPreferredLocales(cells.read(systemPreferredLocalesProvider));
    return cells.listen(
        appLanguageModeProvider, [&controller](const AppLanguageMode &mode) { controller.setMode(mode); }, true);
}

} // namespace tavoro
