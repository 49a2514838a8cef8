/*
 * Turns a stored language setting and the system's locale names into the one locale name the
 * interface uses. A single table ties each selectable language to its code and English name, and
 * both reading and writing the setting go through it. Locale names are split and brought to
 * canonical codes before they are compared, so different spellings of one language meet. The last
 * resolution is remembered per thread, which spares repeated calls the splitting.
 */
#include "app_language.h"

#include <QHash>

namespace tavoro {
namespace {

struct AppLanguageRow {
    AppLanguageMode mode;
    const char *code;
    const char *name;
};

// Codes and names must be lower case, because stored text is lowered before it is compared with
// them. Automatic has no row, and the empty locale that results is how the functions below
// recognise it.
constexpr AppLanguageRow appLanguageRows[] = {
    {AppLanguageMode::french, "fr", "french"},     {AppLanguageMode::english, "en", "english"},
    {AppLanguageMode::spanish, "es", "spanish"},   {AppLanguageMode::german, "de", "german"},
    {AppLanguageMode::portuguese, "pt", "portuguese"}, {AppLanguageMode::italian, "it", "italian"},
    {AppLanguageMode::turkish, "tr", "turkish"},   {AppLanguageMode::russian, "ru", "russian"},
    {AppLanguageMode::arabic, "ar", "arabic"},
};

struct AppLanguageParts {
    QString language;
    QString country;
};

// "pt-BR", "pt_BR", "sr_Latn_RS", "es_419" -> language and country parts as written
AppLanguageParts appLanguageSplit(const QString &name)
{
    QString n = name.trimmed();
    n.replace(u'-', u'_');
    // The suffix has to go before the split: "de_DE.UTF-8" is "de_DE.UTF_8" by now, and its second
    // part would be "DE.UTF", too long to count as a country.
    const int dot = int(n.indexOf(u'.')); // "de_DE.UTF-8"
    if (dot >= 0)
        n.truncate(dot);
    const QStringList parts = n.split(u'_', Qt::SkipEmptyParts);
    AppLanguageParts out;
    if (parts.isEmpty())
        return out;
    out.language = parts.first().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &p = parts[i];
        // "sr_Latn_RS" gives sr, Latn and RS: Latn has four letters and is passed over, RS is
        // taken. In "es_419" the three-character part starts with a digit and is taken too.
        if ((p.size() == 2 && p[0].isLetter()) || (p.size() == 3 && p[0].isDigit())) {
            out.country = p.toUpper();
            break;
        }
    }
    return out;
}

} // namespace

AppLanguageMode appLanguageModeFromStorage(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return AppLanguageMode::automatic;
    const QString text = value.toString().trimmed().toLower();
    for (const AppLanguageRow &row : appLanguageRows)
        if (text == QLatin1String(row.code) || text == QLatin1String(row.name))
            return row.mode;
    return AppLanguageMode::automatic;
}

QString appLanguageModeStorageText(AppLanguageMode mode)
{
    // "system" equals no code or name in the table, so reading it back gives automatic again.
    const QString code = appLanguageModeLocale(mode);
    return code.isEmpty() ? QStringLiteral("system") : code;
}

QString appLanguageModeLocale(AppLanguageMode mode)
{
    for (const AppLanguageRow &row : appLanguageRows)
        if (row.mode == mode)
            return QString::fromLatin1(row.code);
    return {};
}

QString canonicalLanguageCode(const QString &localeName)
{
    static const QHash<QString, QString> deprecated{
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    QString code = appLanguageSplit(localeName).language;
    code = deprecated.value(code, code);
    // three-letter and other known aliases go through the locale database
    const QLocale::Language language = QLocale::codeToLanguage(code);
    if (language != QLocale::AnyLanguage && language != QLocale::C)
        return QLocale::languageToCode(language);
    return code;
}

QString canonicalCountryCode(const QString &localeName)
{
    static const QHash<QString, QString> deprecated{
        {QStringLiteral("BU"), QStringLiteral("MM")}, {QStringLiteral("DD"), QStringLiteral("DE")},
        {QStringLiteral("FX"), QStringLiteral("FR")}, {QStringLiteral("TP"), QStringLiteral("TL")},
        {QStringLiteral("YD"), QStringLiteral("YE")}, {QStringLiteral("ZR"), QStringLiteral("CD")},
    };
    const QString code = appLanguageSplit(localeName).country;
    return deprecated.value(code, code);
}

namespace {

QString resolveAppLocaleUncached(const QStringList &preferred, const QStringList &supported)
{
    if (supported.isEmpty())
        return QStringLiteral("en");
    // Each preferred locale is tried by country and then by language alone before the next one
    // gets a turn. With "pt_BR", "fr" preferred and "pt_PT", "fr" supported, the country check
    // finds nothing for pt_BR, but the second pass returns "pt_PT" and French is not reached.
    for (const QString &want : preferred) {
        const QString language = canonicalLanguageCode(want);
        const QString country = canonicalCountryCode(want);
        for (const QString &have : supported) {
            const QString haveCountry = canonicalCountryCode(have);
            if (canonicalLanguageCode(have) == language && (haveCountry.isEmpty() || haveCountry == country))
                return have;
        }
        for (const QString &have : supported)
            if (canonicalLanguageCode(have) == language)
                return have;
    }
    for (const QString &have : supported)
        if (canonicalLanguageCode(have) == u"en")
            return have;
    return supported.first();
}

} // namespace

QString resolveAppLocale(const QStringList &preferred, const QStringList &supported)
{
    // Callers ask again and again with the same lists (once per title in a catalogue pass), and
    // each resolution splits every locale name several times over.
    struct Last {
        QStringList preferred;
        QStringList supported;
        QString resolved;
        // Needed for the first call: two empty lists would equal the fresh members, and an empty
        // text would be returned where the resolver gives "en".
        bool valid{false};
    };
    // One copy per thread, so no lock is needed. Only the latest pair of lists is held; a caller
    // alternating between two pairs resolves anew each time.
    thread_local Last last;
    if (!last.valid || last.preferred != preferred || last.supported != supported) {
        last.resolved = resolveAppLocaleUncached(preferred, supported);
        last.preferred = preferred;
        last.supported = supported;
        last.valid = true;
    }
    return last.resolved;
}

QStringList systemPreferredLocales()
{
    return QLocale::system().uiLanguages();
}

QString effectiveAppLocale(AppLanguageMode mode, const QStringList &preferred)
{
    const QString fixed = appLanguageModeLocale(mode);
    return fixed.isEmpty() ? resolveAppLocale(preferred, appLanguage::kSupportedLocales) : fixed;
}

} // namespace tavoro
