/*
 * Converts the viewer's catalogue preferences to and from JSON. Each enum choice is stored as a
 * fixed word; reading compares the stored text with the words that storageWord yields, so both
 * directions share one spelling. Missing or unknown choices become automatic, and the language
 * list is normalised on reading. The text form fixes the key order, so equal preferences give the
 * same text for signatures.
 */
#include "catalog_profile_preferences.h"

#include "catalog_language.h"
#include "json_write.h"
#include "text_utils.h"

#include <QHash>
#include <QJsonArray>

#include <array>

namespace tavoro {

namespace {

// Brings a plain variant or a wrapped JSON value to trimmed text; none means that nothing was
// stored.
std::optional<QString> catalogStoredText(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return std::nullopt;
    // A QVariant that holds a JSON null or undefined value is itself neither invalid nor null, so
    // the check above lets it through and it has to be unwrapped here.
    if (stored.typeId() == QMetaType::QJsonValue) {
        const QJsonValue v = stored.toJsonValue();
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        return textutil::trimmedString(v.toVariant().toString());
    }
    return textutil::trimmedString(stored.toString());
}

// Returns the member whose storage word equals the stored text. Blanks around the word are ignored
// but case counts: " best " matches while "Best" gives the fallback.
template<typename E, size_t N>
E catalogEnumFromStorage(const QVariant &stored, const std::array<E, N> &members, E fallback)
{
    const auto text = catalogStoredText(stored);
    if (text)
        for (const E m : members)
            if (storageWord(m) == *text)
                return m;
    return fallback;
}

// True only for a JSON true or the text "true" in any case, with or without blanks around it. A
// missing key, null and numbers, including 1, read as false.
bool catalogReadBool(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isString())
        return textutil::trimmed(v.toString()).toString().toLower() == u"true";
    if (v.isDouble())
        return false;
    return false;
}

}  // namespace

// These words are the persisted format, for writing as well as matching. Changing one makes values
// stored under the old word read as automatic.
QString storageWord(CatalogAudioPreference v)
{
    switch (v) {
    case CatalogAudioPreference::automatic: return QStringLiteral("automatic");
    case CatalogAudioPreference::originalLanguage: return QStringLiteral("original_language");
    case CatalogAudioPreference::profileLanguage: return QStringLiteral("profile_language");
    case CatalogAudioPreference::dubbedIfAvailable: return QStringLiteral("dubbed_if_available");
    }
    // Reached only when the enum holds a value outside its enumerators. With no default label in
    // the switch, compilers can warn about an enumerator that has no case.
    return QStringLiteral("automatic");
}

QString storageWord(CatalogSubtitlePreference v)
{
    switch (v) {
    case CatalogSubtitlePreference::none: return QStringLiteral("none");
    case CatalogSubtitlePreference::profileLanguage: return QStringLiteral("profile_language");
    case CatalogSubtitlePreference::english: return QStringLiteral("english");
    case CatalogSubtitlePreference::automatic: return QStringLiteral("automatic");
    }
    return QStringLiteral("automatic");
}

QString storageWord(CatalogQualityPreference v)
{
    switch (v) {
    case CatalogQualityPreference::automatic: return QStringLiteral("automatic");
    case CatalogQualityPreference::best: return QStringLiteral("best");
    case CatalogQualityPreference::hdMax: return QStringLiteral("hd_max");
    case CatalogQualityPreference::dataSaver: return QStringLiteral("data_saver");
    }
    return QStringLiteral("automatic");
}

CatalogAudioPreference catalogAudioPreferenceFromStorage(const QVariant &stored)
{
    using A = CatalogAudioPreference;
    // A new enumerator must be added to this array as well as to storageWord; otherwise its word
    // is written but reads back as automatic.
    return catalogEnumFromStorage(
        stored, std::array{A::automatic, A::originalLanguage, A::profileLanguage, A::dubbedIfAvailable},
        A::automatic);
}

CatalogSubtitlePreference catalogSubtitlePreferenceFromStorage(const QVariant &stored)
{
    using S = CatalogSubtitlePreference;
    // The word "none" is a real choice of no subtitles and differs from a missing value, which
    // gives automatic.
    return catalogEnumFromStorage(stored, std::array{S::none, S::profileLanguage, S::english, S::automatic},
                                  S::automatic);
}

CatalogQualityPreference catalogQualityPreferenceFromStorage(const QVariant &stored)
{
    using Q = CatalogQualityPreference;
    return catalogEnumFromStorage(stored, std::array{Q::automatic, Q::best, Q::hdMax, Q::dataSaver},
                                  Q::automatic);
}

CatalogProfilePreferences CatalogProfilePreferences::fromJson(const QJsonObject &json)
{
    CatalogProfilePreferences p;
    // The list is never empty after this: a missing key gives en-US, the same as the member's
    // default.
    p.preferredLanguages = normalizeCatalogPreferredLanguages(json.value(QLatin1String("preferred_languages")));
    // fromValue keeps the QJsonValue type inside the variant, which catalogStoredText recognises
    // and unwraps; an absent key arrives there as undefined and ends as automatic.
    p.audioPreference =
        catalogAudioPreferenceFromStorage(QVariant::fromValue(json.value(QLatin1String("audio_preference"))));
    p.subtitlePreference =
        catalogSubtitlePreferenceFromStorage(QVariant::fromValue(json.value(QLatin1String("subtitle_preference"))));
    p.qualityPreference =
        catalogQualityPreferenceFromStorage(QVariant::fromValue(json.value(QLatin1String("quality_preference"))));
    p.showRawIptvSources = catalogReadBool(json.value(QLatin1String("show_raw_iptv_sources")));
    return p;
}

QJsonObject CatalogProfilePreferences::toJson() const
{
    return QJsonObject{
        {QStringLiteral("preferred_languages"), QJsonArray::fromStringList(preferredLanguages)},
        {QStringLiteral("audio_preference"), storageWord(audioPreference)},
        {QStringLiteral("subtitle_preference"), storageWord(subtitlePreference)},
        {QStringLiteral("quality_preference"), storageWord(qualityPreference)},
        {QStringLiteral("show_raw_iptv_sources"), showRawIptvSources},
    };
}

QByteArray CatalogProfilePreferences::toJsonText() const
{
    // QJsonObject does not keep insertion order, so the order has to be given separately. The list
    // names the same five keys as toJson and must be kept in step with it; reordering it changes
    // the text and with it the signatures made from it.
    static const QStringList keys{QStringLiteral("preferred_languages"), QStringLiteral("audio_preference"),
                                  QStringLiteral("subtitle_preference"), QStringLiteral("quality_preference"),
                                  QStringLiteral("show_raw_iptv_sources")};
    return writeJsonOrdered(toJson(), keys);
}

size_t qHash(const CatalogProfilePreferences &p, size_t seed)
{
    // Covers the same five fields as the defaulted ==, so equal preferences hash equally; a field
    // left out of == must not be added here. The order of the languages counts in both.
    return qHashMulti(seed, p.preferredLanguages, int(p.audioPreference), int(p.subtitlePreference),
                      int(p.qualityPreference), p.showRawIptvSources);
}

}  // namespace tavoro
