#include "catalog_variant_score.h"

#include "catalog_language.h"
#include "es_regex.h"
#include "letter_folding.h"
#include "live_channel_title.h"
#include "text_utils.h"

#include <QHash>

namespace tavoro {

namespace {

struct VariantSignalPatterns {
    using R = EsRegex;
    // The five quality patterns (8K: 8K|4320P, 4K: 4K|UHD|2160P, 1080p: FHD|FULLHD|FULL HD|1080P,
    // 720p: HD|720P, SD: SD|576P|480P, each between word boundaries) tried best first give the
    // same answer as the best rank among the words this one finds in a single pass.
    R anyQuality{uR"(\b(8K|4320P|4K|UHD|2160P|FHD|FULLHD|FULL HD|1080P|HD|720P|SD|576P|480P)\b)"};
    R backupSource{uR"(\b(backup|back\s*up|bkp|secours|alt|mirror|server\s*\d+|srv\s*\d+)\b)", R::CaseInsensitive};
    R liveTag{
        uR"(\b(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|SD|HD|FHD|FULLHD|FULL HD|UHD|4K|8K|1080P|720P|480P|BACKUP|BKP|HEVC|H\.?265|H\.?264|X265|X264|AVC|HDR|HDR10|HDR10\+|DV|DOLBY|ATMOS|EAC3|E-AC-3|EC-3|AC3|DTS|TRUEHD|AAC|MP3)\b)",
        R::CaseInsensitive};

    static const VariantSignalPatterns &get()
    {
        static const VariantSignalPatterns p;
        return p;
    }
};

const QHash<QString, QString> &variantVodExtraLanguageCodes()
{
    static const QHash<QString, QString> t{
        {QStringLiteral("SE"), QStringLiteral("sv")},  {QStringLiteral("DK"), QStringLiteral("da")},
        {QStringLiteral("NO"), QStringLiteral("no")},  {QStringLiteral("FI"), QStringLiteral("fi")},
        {QStringLiteral("GR"), QStringLiteral("el")},  {QStringLiteral("CZ"), QStringLiteral("cs")},
        {QStringLiteral("BG"), QStringLiteral("bg")},  {QStringLiteral("RO"), QStringLiteral("ro")},
        {QStringLiteral("HU"), QStringLiteral("hu")},  {QStringLiteral("BR"), QStringLiteral("pt")},
        {QStringLiteral("IR"), QStringLiteral("fa")},  {QStringLiteral("IN"), QStringLiteral("hi")},
        {QStringLiteral("PK"), QStringLiteral("ur")},  {QStringLiteral("ALB"), QStringLiteral("sq")},
        {QStringLiteral("ENG"), QStringLiteral("en")}, {QStringLiteral("ESP"), QStringLiteral("es")},
        {QStringLiteral("IND"), QStringLiteral("hi")}, {QStringLiteral("QB"), QStringLiteral("fr")},
        {QStringLiteral("ITA"), QStringLiteral("it")}, {QStringLiteral("LAT"), QStringLiteral("es")},
        {QStringLiteral("LATINO"), QStringLiteral("es")},
    };
    return t;
}

// The rank of one word found by the combined quality pattern.
qint64 qualityWordRank(QStringView word)
{
    static const QHash<QString, qint64> ranks{
        {QStringLiteral("8K"), qualityrank::uhd8k},      {QStringLiteral("4320P"), qualityrank::uhd8k},
        {QStringLiteral("4K"), qualityrank::uhd4k},      {QStringLiteral("UHD"), qualityrank::uhd4k},
        {QStringLiteral("2160P"), qualityrank::uhd4k},   {QStringLiteral("FHD"), qualityrank::hd1080},
        {QStringLiteral("FULLHD"), qualityrank::hd1080}, {QStringLiteral("FULL HD"), qualityrank::hd1080},
        {QStringLiteral("1080P"), qualityrank::hd1080},  {QStringLiteral("HD"), qualityrank::hd720},
        {QStringLiteral("720P"), qualityrank::hd720},
    };
    return ranks.value(word.toString(), qualityrank::sd);
}

void addSignalCode(QStringList &set, const QString &code)
{
    if (!code.isEmpty() && !set.contains(code))
        set.append(code);
}

bool variantTagIsOneOf(const QString &tag, std::initializer_list<QStringView> words)
{
    for (const QStringView w : words)
        if (tag == w)
            return true;
    return false;
}

}  // namespace

namespace catalogvariant {

CatalogVariantSignals signalsFromNormalizedTitle(QStringView rawTitle, NormalizedTitle title,
                                                 const std::optional<QString> &extension, bool live)
{
    QStringList tagSet;
    tagSet.reserve(title.tags.size() + 1);
    for (const QString &raw : title.tags) {
        const QString cleaned = cleanTag(raw);
        if (!tagSet.contains(cleaned))
            tagSet.append(cleaned);
    }
    if (extension) {
        const QString ext = textutil::trimmed(*extension).toString().toUpper();
        if (!ext.isEmpty() && !tagSet.contains(ext))
            tagSet.append(ext);
    }

    CatalogVariantSignals s;
    for (const QString &tag : tagSet) {
        if (variantTagIsOneOf(tag, {u"MULTI", u"DUAL", u"MULTIAUDIO"}))
            s.multiAudio = true;
        if (variantTagIsOneOf(tag, {u"VO", u"VOST", u"ORIGINAL"}))
            s.originalVersion = true;
        if (variantTagIsOneOf(tag, {u"MULTISUB", u"MULTISUBS", u"MSUB", u"MSUBS"}))
            s.originalVersion = true;
        if (tag == u"ESUB")
            addSignalCode(s.subtitleLanguages, QStringLiteral("en"));
        if (tag.startsWith(u"VOST")) {
            QString code = liveLanguageTokenCode(tag);
            if (code.isEmpty()) {
                QString rest = tag;
                rest.remove(0, 4);
                code = liveLanguageTokenCode(rest);
            }
            addSignalCode(s.subtitleLanguages, code);
            s.originalVersion = true;
        }
        if (variantTagIsOneOf(tag, {u"SUB", u"SUBS", u"SUBTITLES"})) {
            for (const QString &code : std::as_const(s.audioLanguages))
                addSignalCode(s.subtitleLanguages, code);
        }
        QString code = liveLanguageTokenCode(tag);
        if (code.isEmpty() && !live)
            code = variantVodExtraLanguageCodes().value(tag);
        addSignalCode(s.audioLanguages, code);
        if (variantTagIsOneOf(tag, {u"VF", u"VFF", u"VFQ", u"TRUEFRENCH", u"FRENCH", u"DUB", u"DUBBED"}))
            s.dubbed = true;
    }

    const auto grade = catalogvariant::qualityFromTagsAndTitle(tagSet, rawTitle);
    s.qualityLabel = grade.label;
    s.qualityRank = grade.rank;
    s.backupSource = VariantSignalPatterns::get().backupSource.matches(rawTitle);
    for (const QString &tag : std::as_const(tagSet))
        if (!tag.isEmpty())
            s.tags.append(tag);
    std::sort(s.tags.begin(), s.tags.end());
    s.title = std::move(title);
    return s;
}

QStringList collectLiveTags(QStringView title)
{
    const QString folded = foldSuperscriptLetters(title.toString());
    QStringList tags;
    VariantSignalPatterns::get().liveTag.forEachMatch(folded, [&tags](const EsMatch &m) {
        QString tag = textutil::trimmed(m.view()).toString().toUpper();
        if (tag.contains(u' ') || tag.contains(u'-') || tag.contains(u'_'))
            tag.removeIf([](QChar c) { return c == u' ' || c == u'-' || c == u'_'; });
        if (!tags.contains(tag))
            tags.append(tag);
    });
    return tags;
}

QualityGrade qualityFromTagsAndTitle(const QStringList &tags, QStringView rawTitle)
{
    const auto &p = VariantSignalPatterns::get();
    QString text;
    qsizetype length = rawTitle.size() + 1;
    for (const QString &t : tags)
        length += t.size() + 1;
    text.reserve(length);
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (i)
            text += u' ';
        text += tags[i];
    }
    text += u' ';
    text += rawTitle;
    text = std::move(text).toUpper();
    qint64 best = qualityrank::automatic;
    p.anyQuality.forEachMatch(text, [&best](const EsMatch &m) {
        if (best == qualityrank::uhd8k)
            return;
        best = std::max(best, qualityWordRank(m.view(1)));
    });
    switch (best) {
    case qualityrank::uhd8k: return {QStringLiteral("8K"), best};
    case qualityrank::uhd4k: return {QStringLiteral("4K"), best};
    case qualityrank::hd1080: return {QStringLiteral("1080p"), best};
    case qualityrank::hd720: return {QStringLiteral("720p"), best};
    case qualityrank::sd: return {QStringLiteral("SD"), best};
    default: return {QStringLiteral("Auto"), qualityrank::automatic};
    }
}

CatalogVariantSignals liveSignalsWithBareTitle(QStringView rawTitle, QString bareTitle)
{
    NormalizedTitle title{std::move(bareTitle), std::nullopt, collectLiveTags(rawTitle)};
    return catalogvariant::signalsFromNormalizedTitle(rawTitle, std::move(title), std::nullopt, true);
}

PreparedCatalogPreferences::PreparedCatalogPreferences(const CatalogProfilePreferences &p)
    : prefs(p)
{
    for (const QString &tag : p.preferredLanguages) {
        const QString code = catalogLanguageBaseCode(tag);
        if (!code.isEmpty())
            baseCodes.append(code);
    }
}

CatalogComprehension classify(const CatalogVariantSignals &sig, const QStringList &baseCodes)
{
    if (baseCodes.isEmpty())
        return CatalogComprehension::ambiguous;
    if (sig.multiAudio)
        return CatalogComprehension::watchable;
    for (const QString &code : sig.audioLanguages)
        if (baseCodes.contains(code))
            return CatalogComprehension::watchable;
    for (const QString &code : sig.subtitleLanguages)
        if (baseCodes.contains(code))
            return CatalogComprehension::watchable;
    if (sig.audioLanguages.isEmpty() || sig.originalVersion)
        return CatalogComprehension::ambiguous;
    return CatalogComprehension::foreign;
}

qint64 qualityScore(qint64 r, CatalogQualityPreference preference, bool stableAutoQuality)
{
    switch (preference) {
    case CatalogQualityPreference::automatic:
        if (stableAutoQuality) {
            if (r >= 500) return 180;
            if (r >= 400) return 230;
            if (r >= 300) return 320;
            if (r >= 200) return 260;
            if (r >= 100) return 120;
            return 170;
        }
        [[fallthrough]];
    case CatalogQualityPreference::best:
        if (r == 0) return 120;
        if (r >= 500) return 390;
        return r;
    case CatalogQualityPreference::hdMax:
        if (r >= 400) return 220;
        if (r >= 300) return 300;
        if (r >= 200) return 240;
        if (r >= 100) return 120;
        return 160;
    case CatalogQualityPreference::dataSaver:
        if (r >= 400) return 20;
        if (r >= 300) return 80;
        if (r >= 200) return 130;
        if (r >= 100) return 150;
        return 70;
    }
    return 0;
}

qint64 qualityScoreOnDevice(qint64 rank, CatalogQualityPreference preference, const DevicePlaybackCaps &device,
                            bool stableAutoQuality)
{
    const qint64 base = qualityScore(rank, preference, stableAutoQuality);
    if (device.maxDecodeRank && rank > 0 && rank > *device.maxDecodeRank)
        return base - 500;
    if (device.maxDisplayRank && rank > 0 && rank > *device.maxDisplayRank
        && preference != CatalogQualityPreference::best)
        return std::min(base, qualityScore(*device.maxDisplayRank, preference, stableAutoQuality) - 10);
    return base;
}

qint64 comprehensionScore(const CatalogVariantSignals &sig, const PreparedCatalogPreferences &prefs)
{
    switch (classify(sig, prefs.baseCodes)) {
    case CatalogComprehension::watchable: return 600;
    case CatalogComprehension::ambiguous: return 0;
    case CatalogComprehension::foreign: return -600;
    }
    return 0;
}

qint64 languageScore(const CatalogVariantSignals &sig, const PreparedCatalogPreferences &prefs)
{
    const QStringList &p = prefs.baseCodes;
    if (p.isEmpty())
        return 0;
    qint64 boost = 0;
    for (const QString &code : sig.audioLanguages) {
        const qsizetype at = p.indexOf(code);
        if (at >= 0)
            boost = std::max(boost, qint64(180 - 28 * at));
    }
    const QString primary = prefs.primary();
    switch (prefs.prefs.audioPreference) {
    case CatalogAudioPreference::automatic:
        return boost + (sig.originalVersion ? 16 : 0);
    case CatalogAudioPreference::originalLanguage:
        return sig.originalVersion ? boost / 3 + 170 : boost / 2;
    case CatalogAudioPreference::profileLanguage:
        return (sig.audioLanguages.contains(primary) || sig.multiAudio) ? boost + 180 : boost;
    case CatalogAudioPreference::dubbedIfAvailable:
        if (sig.dubbed && sig.audioLanguages.contains(primary))
            return boost + 220;
        return boost + (sig.multiAudio ? 35 : 0);
    }
    return boost;
}

qint64 subtitleScore(const CatalogVariantSignals &sig, const PreparedCatalogPreferences &prefs)
{
    const QString wanted = prefs.baseCodes.isEmpty() ? QStringLiteral("en") : prefs.primary();
    switch (prefs.prefs.subtitlePreference) {
    case CatalogSubtitlePreference::none:
        return sig.subtitleLanguages.isEmpty() ? 25 : -20;
    case CatalogSubtitlePreference::profileLanguage:
        return sig.subtitleLanguages.contains(wanted) ? 90 : 0;
    case CatalogSubtitlePreference::english:
        return sig.subtitleLanguages.contains(QStringLiteral("en")) ? 90 : 0;
    case CatalogSubtitlePreference::automatic:
        return sig.subtitleLanguages.isEmpty() ? 0 : 30;
    }
    return 0;
}

qint64 scoreForMedia(const CatalogVariantSignals &sig, const PreparedCatalogPreferences &prefs,
                     const DevicePlaybackCaps &device, bool stableAutoQuality)
{
    qint64 score = qualityScoreOnDevice(sig.qualityRank, prefs.prefs.qualityPreference, device, stableAutoQuality);
    score += comprehensionScore(sig, prefs);
    score += languageScore(sig, prefs);
    score += subtitleScore(sig, prefs);
    if (sig.multiAudio)
        score += 24;
    if (sig.languageUnknown())
        score -= 12;
    if (sig.backupSource)
        score -= 28;
    return score;
}

void sortScoredVariantsInPlace(std::vector<ScoredVariantKey> &keys)
{
    const auto before = [](const ScoredVariantKey &a, const ScoredVariantKey &b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (a.qualityRank != b.qualityRank)
            return a.qualityRank > b.qualityRank;
        if (a.backupSource != b.backupSource)
            return !a.backupSource;
        return a.id < b.id;
    };
    // most films have a handful of entries: a stable insertion sort needs no buffer
    if (keys.size() > 32) {
        std::stable_sort(keys.begin(), keys.end(), before);
        return;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const ScoredVariantKey k = keys[i];
        size_t j = i;
        for (; j > 0 && before(k, keys[j - 1]); --j)
            keys[j] = keys[j - 1];
        keys[j] = k;
    }
}

std::vector<qsizetype> sortScoredVariants(std::vector<ScoredVariantKey> keys)
{
    sortScoredVariantsInPlace(keys);
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const auto &k : keys)
        order.push_back(k.index);
    return order;
}

}  // namespace catalogvariant

CatalogVariantSignals detectCatalogVariantSignals(QStringView title, const CatalogSignalOptions &options)
{
    if (options.live)
        return catalogvariant::liveSignalsWithBareTitle(title, normalizeLiveChannelTitle(title));
    return catalogvariant::signalsFromNormalizedTitle(title, normalizeVodTitle(title), options.extension, false);
}

CatalogComprehension classifyCatalogComprehension(const CatalogVariantSignals &sig,
                                                  const QStringList &preferredLanguages)
{
    CatalogProfilePreferences prefs;
    prefs.preferredLanguages = preferredLanguages;
    return catalogvariant::classify(sig, catalogvariant::PreparedCatalogPreferences(prefs).baseCodes);
}

bool catalogTitleIsForeignOnly(QStringView title, const QStringList &preferredLanguages,
                               const std::optional<QString> &extension)
{
    return classifyCatalogComprehension(detectCatalogVariantSignals(title, CatalogSignalOptions::withExtension(extension)),
                                        preferredLanguages)
        == CatalogComprehension::foreign;
}

qint64 catalogVariantScoreForMedia(const CatalogVariantSignals &sig, const CatalogProfilePreferences &prefs,
                                   const DevicePlaybackCaps &device, bool stableAutoQuality)
{
    return catalogvariant::scoreForMedia(sig, catalogvariant::PreparedCatalogPreferences(prefs), device,
                                         stableAutoQuality);
}

qint64 catalogVariantScore(const CatalogVariantSignals &sig, const CatalogProfilePreferences &prefs,
                           const DevicePlaybackCaps &device)
{
    return catalogVariantScoreForMedia(sig, prefs, device, false);
}

}  // namespace tavoro
