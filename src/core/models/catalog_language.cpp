/*
 * Reduces language tags from users, stores or peers to the supported catalogue tags. One table,
 * built on first use, holds the tags in display order and an index from base code to tag;
 * normalising tries an exact tag first and the index second. The list functions pass each element
 * through that step, keep the order of first appearance, drop repeats and fall back to en-US when
 * nothing remains.
 */
#include "catalog_language.h"

#include "json_read.h"
#include "text_utils.h"
#include "framework/utf8_data.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace tavoro {

namespace {

// Holds the language rows and the index derived from them; the constructor fills both, and get
// hands out the single const instance.
struct CatalogLanguageTables {
    QList<CatalogLanguage> languages;
    QHash<QString, QString> byBaseCode;

    CatalogLanguageTables()
    {
        const std::pair<const char16_t *, const char16_t *> rows[] = {
            {u"en-US", u"English"},          {u"fr-FR", u"Français"},
            {u"es-ES", u"Español"},          {u"de-DE", u"Deutsch"},
            {u"it-IT", u"Italiano"},         {u"pt-PT", u"Português (Portugal)"},
            {u"pt-BR", u"Português (Brasil)"}, {u"nl-NL", u"Nederlands"},
            {u"pl-PL", u"Polski"},           {u"ja-JP", u"日本語"},
            {u"ko-KR", u"한국어"},            {u"zh-CN", u"中文"},
            {u"ru-RU", u"Русский"},          {u"tr-TR", u"Türkçe"},
            {u"ar-SA", u"العربية"},          {u"hi-IN", u"हिन्दी"},
            {u"bn-BD", u"বাংলা"},            {u"ta-IN", u"தமிழ்"},
            {u"te-IN", u"తెలుగు"},           {u"ml-IN", u"മലയാളം"},
            {u"kn-IN", u"ಕನ್ನಡ"},            {u"ur-PK", u"اردو"},
            {u"fa-IR", u"فارسی"},            {u"sv-SE", u"Svenska"},
            {u"da-DK", u"Dansk"},            {u"nb-NO", u"Norsk"},
            {u"fi-FI", u"Suomi"},            {u"el-GR", u"Ελληνικά"},
            {u"he-IL", u"עברית"},            {u"th-TH", u"ไทย"},
            {u"vi-VN", u"Tiếng Việt"},       {u"id-ID", u"Bahasa Indonesia"},
            {u"hu-HU", u"Magyar"},           {u"cs-CZ", u"Čeština"},
            {u"ro-RO", u"Română"},           {u"uk-UA", u"Українська"},
        };
        for (const auto &[tag, name] : rows) {
            const QString t = QString::fromUtf16(tag);
            languages.append({t, QString::fromUtf16(name)});
            const QString base = t.section(u'-', 0, 0);
            // The first row of a base code wins, so row order matters: pt-PT stands before pt-BR,
            // and a plain "pt" or an unlisted "pt-AO" therefore resolves to pt-PT.
            if (!byBaseCode.contains(base))  // pt stays pt-PT
                byBaseCode.insert(base, t);
        }
        // The Norwegian row is indexed under "nb" only; this alias makes "no" and "no-NO" resolve
        // to it too.
        byBaseCode.insert(QStringLiteral("no"), QStringLiteral("nb-NO"));
    }

    static const CatalogLanguageTables &get()
    {
        // A function-local static is initialised once, even with several threads calling, and
        // lives until the program ends, so references into it can be handed out.
        static const CatalogLanguageTables t;
        return t;
    }
};

// Gives the lower-case part before the first dash or underscore, the form of the index keys:
// "FR_ca" gives "fr", and text without a separator is returned whole.
QString catalogLanguageHead(QStringView text)
{
    QString s = text.toString().toLower();
    s.replace(u'_', u'-');
    const qsizetype dash = s.indexOf(u'-');
    return dash < 0 ? s : s.left(dash);
}

void addCatalogLanguage(QStringList &out, QStringView item)
{
    const auto tag = normalizeCatalogLanguageTag(item);
    // Repeats are checked after normalising, so "en" followed by "en-GB" adds en-US once, at the
    // position of the first.
    if (tag && !out.contains(*tag))
        out.append(*tag);
}

void addCatalogLanguageElements(QStringList &out, const QJsonArray &array)
{
    for (const QJsonValue &e : array)
        addCatalogLanguage(out, jsonText(e).value_or(QString()));
}

}  // namespace

const QList<CatalogLanguage> &supportedCatalogLanguages()
{
    return CatalogLanguageTables::get().languages;
}

std::optional<QString> normalizeCatalogLanguageTag(QStringView text)
{
    const QStringView t = textutil::trimmed(text);
    if (t.isEmpty())
        return std::nullopt;
    const auto &tables = CatalogLanguageTables::get();
    // The exact comparison must come before the base lookup, or pt-BR would turn into pt-PT.
    for (const CatalogLanguage &l : tables.languages)
        if (l.tag == t)
            return l.tag;
    const auto it = tables.byBaseCode.constFind(catalogLanguageHead(t));
    if (it == tables.byBaseCode.constEnd())
        return std::nullopt;
    return *it;
}

QStringList normalizeCatalogPreferredLanguages(const QJsonValue &value)
{
    QStringList out;
    if (value.isArray()) {
        addCatalogLanguageElements(out, value.toArray());
    } else if (value.isString() && !textutil::trimmed(value.toString()).isEmpty()) {
        const QString text = value.toString();
        QJsonParseError error;
        // QJsonDocument only takes arrays and objects; a scalar is wrapped to tell JSON from not-JSON
        const QJsonDocument doc = fw::parseJsonData(QByteArray("[") + text.toUtf8() + "]", &error);
        // The text ["fr","de"] is wrapped to [["fr","de"]], whose one element is an array, and its
        // elements are added. The text fr,de becomes [fr,de], which is not JSON, and goes to the
        // comma split, giving fr-FR and de-DE. The size test also sends a comma text there when
        // its parts happen to be JSON values, since it then parses as several elements.
        if (error.error == QJsonParseError::NoError && doc.array().size() == 1) {
            const QJsonValue decoded = doc.array().at(0);
            if (decoded.isArray())
                addCatalogLanguageElements(out, decoded.toArray());
            else
                addCatalogLanguage(out, text);
        } else {
            for (const QStringView part : QStringView(text).split(u','))
                addCatalogLanguage(out, part);
        }
    }
    // Callers can rely on at least one language: null, an empty list and text with only
    // unsupported tags all end here.
    if (out.isEmpty())
        out.append(QStringLiteral("en-US"));
    return out;
}

QStringList normalizeCatalogPreferredLanguages(const QStringList &values)
{
    QStringList out;
    for (const QString &v : values)
        addCatalogLanguage(out, v);
    if (out.isEmpty())
        out.append(QStringLiteral("en-US"));
    return out;
}

QString catalogLanguageBaseCode(QStringView text)
{
    // Normalising first brings aliases together: "no" becomes nb-NO and so gives "nb". Text with
    // no supported tag is cut as it stands.
    const auto tag = normalizeCatalogLanguageTag(text);
    const QString source = tag ? *tag : textutil::trimmedString(text);
    QString s = source;
    s.replace(u'_', u'-');
    const qsizetype dash = s.indexOf(u'-');
    return textutil::trimmedString(dash < 0 ? QStringView(s) : QStringView(s).left(dash)).toLower();
}

}  // namespace tavoro
