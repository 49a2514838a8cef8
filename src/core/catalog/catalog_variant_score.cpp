/*
 * Reads languages, quality, dubbing and backup hints out of a catalogue title, then scores those
 * signals against a profile's preferences and a device's limits so that variants of one title can
 * be ranked. A title is normalised first, its tags are turned into signals in
 * signalsFromNormalizedTitle, and scoreForMedia adds up the quality, comprehension, language and
 * subtitle parts. Live channels take their tags from a pattern over the raw title, while films
 * bring them from title normalisation plus the container extension. Sorting works on separate
 * small keys that carry a finished score. The only state kept between calls is constant tables and
 * patterns, and two per-thread caches that need no lock.
 */
#include "catalog_variant_score.h"

#include "core/models/catalog_language.h"
#include "core/models/es_regex.h"
#include "core/models/letter_folding.h"
#include "live_channel_title.h"
#include "core/models/text_utils.h"

#include <QHash>
#include <QVarLengthArray>

#include <string_view>

namespace tavoro {

namespace {

struct VariantSignalPatterns {
    using R = EsRegex;
    // The five quality patterns (8K: 8K|4320P, 4K: 4K|UHD|2160P, 1080p: FHD|FULLHD|FULL HD|1080P,
    // 720p: HD|720P, SD: SD|576P|480P, each between word boundaries) tried best first give the
    // same answer as the best rank among the quality words found in one pass
    // (variantBestQualityWordRank).
    R backupSource{uR"(\b(backup|back\s*up|bkp|secours|alt|mirror|server\s*\d+|srv\s*\d+)\b)", R::CaseInsensitive};
    // The closing word boundary makes the order of alternatives harmless: in HDR10 the earlier HD
    // and HDR are rejected because a word character follows, so the whole word is matched. FULL HD
    // is likewise taken whole, since the search meets FULL before HD.
    R liveTag{
        uR"(\b(FR|EN|DE|ES|IT|PT|AR|TR|RU|NL|PL|JA|KO|ZH|SD|HD|FHD|FULLHD|FULL HD|UHD|4K|8K|1080P|720P|480P|BACKUP|BKP|HEVC|H\.?265|H\.?264|X265|X264|AVC|HDR|HDR10|HDR10\+|DV|DOLBY|ATMOS|EAC3|E-AC-3|EC-3|AC3|DTS|TRUEHD|AAC|MP3)\b)",
        R::CaseInsensitive};

    static const VariantSignalPatterns &get()
    {
        // Built on first use and shared by all threads afterwards; C++ guarantees that a local
        // static is initialised once even when several threads arrive together.
        static const VariantSignalPatterns p;
        return p;
    }
};

// Fallback for film tags that variantLanguageCodeOf does not recognise; live titles never reach
// it. Keys match exactly and in upper case, and a tag without an entry yields an empty string,
// which addSignalCode drops.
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
    if (word == u"8K" || word == u"4320P")
        return qualityrank::uhd8k;
    if (word == u"4K" || word == u"UHD" || word == u"2160P")
        return qualityrank::uhd4k;
    if (word == u"FHD" || word == u"FULLHD" || word == u"FULL HD" || word == u"1080P")
        return qualityrank::hd1080;
    if (word == u"HD" || word == u"720P")
        return qualityrank::hd720;
    // Meant for SD, 576P and 480P, but it takes whatever is left: a word added to kWords without a
    // branch above would be ranked as SD.
    return qualityrank::sd;
}

// Mirrors the ASCII meaning of \w, so an accented letter counts as a word boundary, just like a
// space or a bracket.
bool variantIsWordChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// The best rank among the quality words standing alone in an upper-case text, found as the
// pattern \b(8K|4320P|4K|UHD|2160P|FHD|FULLHD|FULL HD|1080P|HD|720P|SD|576P|480P)\b finds them:
// left to right, without overlaps, the first listed word that fits at each place.
qint64 variantBestQualityWordRank(QStringView text)
{
    // No word here is the beginning of another, so at most one can fit at a given place. A new
    // word also needs its first character in mayStart, or the scan steps over it, and its own
    // branch in qualityWordRank.
    static constexpr std::u16string_view kWords[] = {u"8K",     u"4320P",   u"4K",    u"UHD", u"2160P",
                                                     u"FHD",    u"FULLHD",  u"FULL HD", u"1080P", u"HD",
                                                     u"720P",   u"SD",      u"576P",  u"480P"};
    const qsizetype n = text.size();
    const char16_t *chars = text.utf16();
    const auto wordAt = [chars, n](qsizetype pos, std::u16string_view w) {
        // The length test comes first so that the loop never reads past the end of the view.
        if (pos + qsizetype(w.size()) > n)
            return false;
        for (size_t k = 0; k < w.size(); ++k) {
            if (chars[pos + qsizetype(k)] != w[k])
                return false;
        }
        return true;
    };
    // A text without any quality word returns this value. Taking the maximum relies on the rank
    // constants rising with quality.
    qint64 best = qualityrank::automatic;
    qsizetype pos = 0;
    while (pos < n) {
        const char16_t c = chars[pos];
        // every word starts with one of these
        const bool mayStart = c == u'8' || c == u'4' || c == u'U' || c == u'2' || c == u'F' || c == u'1' || c == u'H'
                              || c == u'7' || c == u'S' || c == u'5';
        // A word must not begin inside another one: the HD in XHD is skipped because X stands
        // before it.
        if (!mayStart || (pos > 0 && variantIsWordChar(chars[pos - 1]))) {
            ++pos;
            continue;
        }
        qsizetype end = -1;
        for (const std::u16string_view w : kWords) {
            const auto len = qsizetype(w.size());
            // The right-hand boundary is checked here. In 4K HDR the 4K counts, while HD is
            // rejected because R follows, so the result is the 4K rank.
            if (!wordAt(pos, w) || (pos + len < n && variantIsWordChar(chars[pos + len])))
                continue;
            best = std::max(best, qualityWordRank(text.sliced(pos, len)));
            end = pos + len;
            break;
        }
        // After a match the scan resumes behind it, so FULL HD is not read again as HD. With no
        // match end is still -1 and the scan moves on by one character, which guarantees progress.
        pos = end > pos ? end : pos + 1;
    }
    return best;
}

// liveLanguageTokenCode of a tag, remembered: catalogues repeat a few dozen tags endlessly.
QString variantLanguageCodeOf(const QString &tag)
{
    thread_local QHash<QString, QString> known;
    if (const auto it = known.constFind(tag); it != known.constEnd())
        return *it;
    // bracket contents are free text: keep the memory bounded
    if (known.size() >= 4096)
        known.clear();
    const QString code = liveLanguageTokenCode(tag);
    // Empty codes are remembered too, so a tag that is no language is also looked up only once
    // until the cache is emptied.
    known.insert(tag, code);
    return code;
}

// The upper-case tag of a container extension; films share a few, so the last one is kept.
QString variantExtensionTag(const QString &extension)
{
    thread_local QString lastExtension;
    thread_local QString lastTag;
    // QString treats null and empty as equal, so the comparison alone cannot tell the untouched
    // cache from an empty extension; the null tests force a fresh computation in those cases.
    if (extension.isNull() || extension != lastExtension || lastExtension.isNull()) {
        lastTag = textutil::trimmed(extension).toString().toUpper();
        lastExtension = extension;
    }
    return lastTag;
}

void addSignalCode(QStringList &set, const QString &code)
{
    // Empty codes must stay out: classify takes an empty audio list to mean that the language is
    // unknown, and a list holding one empty code could turn such a title into a foreign one.
    // First-seen order is kept.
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
    // Stays in title order until all tags are read, because the SUB rule below depends on which
    // tags came earlier.
    QStringList tagSet;
    tagSet.reserve(title.tags.size() + 1);
    for (const QString &raw : title.tags) {
        const QString cleaned = cleanTag(raw);
        if (!tagSet.contains(cleaned))
            tagSet.append(cleaned);
    }
    // The extension joins as the last tag, so it passes through the same language and quality
    // checks as tags from the title.
    if (extension) {
        const QString ext = variantExtensionTag(*extension);
        if (!ext.isEmpty() && !tagSet.contains(ext))
            tagSet.append(ext);
    }

    CatalogVariantSignals s;
    for (const QString &tag : tagSet) {
        if (variantTagIsOneOf(tag, {u"MULTI", u"DUAL", u"MULTIAUDIO"}))
            s.multiAudio = true;
        if (variantTagIsOneOf(tag, {u"VO", u"VOST", u"ORIGINAL"}))
            s.originalVersion = true;
        // Several subtitle tracks count as an original version, but no subtitle language is added
        // because the tag names none.
        if (variantTagIsOneOf(tag, {u"MULTISUB", u"MULTISUBS", u"MSUB", u"MSUBS"}))
            s.originalVersion = true;
        if (tag == u"ESUB")
            addSignalCode(s.subtitleLanguages, QStringLiteral("en"));
        if (tag.startsWith(u"VOST")) {
            QString code = liveLanguageTokenCode(tag);
            // The whole tag is tried first, then what follows the four letters of VOST: for VOSTFR
            // the second attempt asks about FR.
            if (code.isEmpty()) {
                QString rest = tag;
                rest.remove(0, 4);
                code = liveLanguageTokenCode(rest);
            }
            addSignalCode(s.subtitleLanguages, code);
            s.originalVersion = true;
        }
        // A bare subtitle tag refers to the languages named before it. With the tags FR, SUB, EN
        // only the code found for FR is copied; EN comes too late and counts as audio alone.
        if (variantTagIsOneOf(tag, {u"SUB", u"SUBS", u"SUBTITLES"})) {
            for (const QString &code : std::as_const(s.audioLanguages))
                addSignalCode(s.subtitleLanguages, code);
        }
        QString code = variantLanguageCodeOf(tag);
        if (code.isEmpty() && !live)
            code = variantVodExtraLanguageCodes().value(tag);
        addSignalCode(s.audioLanguages, code);
        if (variantTagIsOneOf(tag, {u"VF", u"VFF", u"VFQ", u"TRUEFRENCH", u"FRENCH", u"DUB", u"DUBBED"}))
            s.dubbed = true;
    }

    // Runs before the tags are sorted, since they are joined with spaces and a quality word may
    // span two neighbours: FULL followed by HD reads as FULL HD. The raw title is included so that
    // quality words outside the tags count as well.
    const auto grade = catalogvariant::qualityFromTagsAndTitle(tagSet, rawTitle);
    s.qualityLabel = grade.label;
    s.qualityRank = grade.rank;
    // the pattern's alternatives all start with one of these words
    static const EsWordGate backupGate({u"backup", u"back", u"bkp", u"secours", u"alt", u"mirror", u"server", u"srv"},
                                       {u"server", u"srv"});
    // The gate spares most titles the regular expression. It must list the first word of each
    // alternative in backupSource, otherwise a title holding only that alternative is never
    // tested.
    s.backupSource = backupGate.mayMatch(rawTitle) && VariantSignalPatterns::get().backupSource.matches(rawTitle);
    tagSet.removeIf([](const QString &tag) { return tag.isEmpty(); });
    s.tags = std::move(tagSet);
    // Sorting makes the stored tags independent of their order in the title. Nothing after this
    // point may rely on title order.
    std::sort(s.tags.begin(), s.tags.end());
    // Moved only at the end, because the tags were read from it at the top.
    s.title = std::move(title);
    return s;
}

QStringList collectLiveTags(QStringView title)
{
    // Raised letters are turned into ordinary ones first, as the pattern knows only plain letters.
    // The folded string has to outlive the matching, which reads from it.
    const QString folded = foldSuperscriptLetters(title.toString());
    QStringList tags;
    VariantSignalPatterns::get().liveTag.forEachMatch(folded, [&tags](const EsMatch &m) {
        QString tag = textutil::trimmed(m.view()).toString().toUpper();
        // Spelling variants collapse into one tag: FULL HD becomes FULLHD and E-AC-3 becomes EAC3,
        // so the duplicate test below sees them as equal. Dots stay, so H.265 and H265 remain two
        // tags.
        if (tag.contains(u' ') || tag.contains(u'-') || tag.contains(u'_'))
            tag.removeIf([](QChar c) { return c == u' ' || c == u'-' || c == u'_'; });
        if (!tags.contains(tag))
            tags.append(tag);
    });
    return tags;
}

namespace {

// The tags and the title, one space after each tag, upper-cased; ASCII letter by letter, without
// the Unicode tables, in the same pass that puts the text together. Written into `buffer`, which
// the caller keeps on its stack: only a text outside ASCII needs a string of its own.
template<typename Buffer>
qint64 variantBestQualityRankOf(const QStringList &tags, QStringView rawTitle, Buffer &buffer)
{
    // Counts the title and the space before it, then each tag with one space. For the tags HD and
    // FR and the title Film this gives 5 + 3 + 3 = 11, less one below, so 10 units: HD FR Film.
    // Without tags the text just starts with a space.
    qsizetype length = rawTitle.size() + 1;
    for (const QString &t : tags)
        length += t.size() + 1;
    if (!tags.isEmpty())
        --length;
    // The size must be exact, since the writes below go through a raw pointer without bounds
    // checks. The pointer is taken after the resize because resizing may move the storage.
    buffer.resize(length);
    char16_t *o = buffer.data();
    char16_t seen = 0;
    const auto put = [&o, &seen](QStringView piece) {
        for (const QChar ch : piece) {
            const char16_t c = ch.unicode();
            seen |= c;
            *o++ = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        }
    };
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (i)
            *o++ = u' ';
        put(tags[i]);
    }
    *o++ = u' ';
    put(rawTitle);
    const QStringView text(buffer.data(), length);
    // All units were combined with OR, so a single one at 0x80 or above keeps the result from
    // being below that limit. Such text goes through a new string, as Unicode upper-casing can
    // change its length, for instance ß to SS.
    if (seen < 0x80)
        return variantBestQualityWordRank(text);
    // upper-casing the ASCII letters first changes nothing the Unicode tables then do
    return variantBestQualityWordRank(text.toString().toUpper());
}

}  // namespace

QualityGrade qualityFromTagsAndTitle(const QStringList &tags, QStringView rawTitle)
{
    // Up to 512 units stay on the stack; a longer text makes the array allocate by itself.
    QVarLengthArray<char16_t, 512> buffer;
    const qint64 best = variantBestQualityRankOf(tags, rawTitle, buffer);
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
    // Tags come from the raw title because the bare title is only the channel's name for display.
    // No extension is passed, and the live flag below switches off the extra film language codes.
    NormalizedTitle title{std::move(bareTitle), std::nullopt, collectLiveTags(rawTitle)};
    return catalogvariant::signalsFromNormalizedTitle(rawTitle, std::move(title), std::nullopt, true);
}

PreparedCatalogPreferences::PreparedCatalogPreferences(const CatalogProfilePreferences &p)
    : prefs(p)
{
    // The order of preference is kept, because languageScore pays by position. Duplicates are kept
    // too: two tags with the same base code push the next language one place down.
    for (const QString &tag : p.preferredLanguages) {
        const QString code = catalogLanguageBaseCode(tag);
        if (!code.isEmpty())
            baseCodes.append(code);
    }
}

// The order of the tests decides. With fr preferred, English audio with French subtitles is
// watchable; English audio alone is foreign, but becomes ambiguous when marked as an original
// version. Several audio tracks count as watchable even if no language is named.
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

// Thresholds are tested from the top, so the first one reached decides. The results are preference
// points, not ranks: a higher rank may score lower.
qint64 qualityScore(qint64 r, CatalogQualityPreference preference, bool stableAutoQuality)
{
    switch (preference) {
    case CatalogQualityPreference::automatic:
        // The stable setting peaks at rank 300 with 320 points and lets unknown quality (170) beat
        // rank 100 (120).
        if (stableAutoQuality) {
            if (r >= 500) return 180;
            if (r >= 400) return 230;
            if (r >= 300) return 320;
            if (r >= 200) return 260;
            if (r >= 100) return 120;
            return 170;
        }
        // Without the stable flag, automatic scores exactly like best.
        [[fallthrough]];
    case CatalogQualityPreference::best:
        // Unknown quality gets 120, more than rank 100 does. Ranks from 500 on are held at 390,
        // just under the 400 points of rank 400.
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
        // Points fall as the rank rises, from 150 at rank 100 to 20 at rank 400; unknown quality
        // sits at 70, below rank 300.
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
    // Unknown quality (rank 0) is never held against the device. Under best, rank 400 on a device
    // that decodes up to 300 scores 400 - 500 = -100, below anything it can decode.
    if (device.maxDecodeRank && rank > 0 && rank > *device.maxDecodeRank)
        return base - 500;
    // More than the screen can show scores at least 10 below an exact fit: under non-stable
    // automatic, rank 400 on a rank 300 screen gets min(400, 300 - 10) = 290. The minimum keeps an
    // already lower score from being raised. With best the extra quality keeps its full points.
    if (device.maxDisplayRank && rank > 0 && rank > *device.maxDisplayRank
        && preference != CatalogQualityPreference::best)
        return std::min(base, qualityScore(*device.maxDisplayRank, preference, stableAutoQuality) - 10);
    return base;
}

qint64 comprehensionScore(const CatalogVariantSignals &sig, const PreparedCatalogPreferences &prefs)
{
    // The steps of 600 are wider than the span of qualityScore, which stays below 500, so a
    // foreign variant does not overtake a watchable one on quality alone. Without preferred
    // languages all variants are ambiguous and this part is 0.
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
    // Without preferred languages the audio preference has no effect either, and primary() is not
    // asked for a language that does not exist.
    if (p.isEmpty())
        return 0;
    qint64 boost = 0;
    for (const QString &code : sig.audioLanguages) {
        const qsizetype at = p.indexOf(code);
        // Only the best match counts: the first preferred language gives 180, the second 152, the
        // third 124. From the eighth on the formula is negative, and the maximum keeps the boost
        // at 0.
        if (at >= 0)
            boost = std::max(boost, qint64(180 - 28 * at));
    }
    const QString primary = prefs.primary();
    switch (prefs.prefs.audioPreference) {
    case CatalogAudioPreference::automatic:
        return boost + (sig.originalVersion ? 16 : 0);
    case CatalogAudioPreference::originalLanguage:
        // An original version stays ahead whatever its language: it gets at least 170, and 230
        // when its audio is the first preferred language, while any other variant gets at most 90.
        return sig.originalVersion ? boost / 3 + 170 : boost / 2;
    case CatalogAudioPreference::profileLanguage:
        // Several audio tracks are credited as if the main language were among them, even when the
        // title does not name it.
        return (sig.audioLanguages.contains(primary) || sig.multiAudio) ? boost + 180 : boost;
    case CatalogAudioPreference::dubbedIfAvailable:
        // A dub counts only in the main language, where it reaches 180 + 220 = 400. Other variants
        // fall back to the boost plus a small bonus for several tracks.
        if (sig.dubbed && sig.audioLanguages.contains(primary))
            return boost + 220;
        return boost + (sig.multiAudio ? 35 : 0);
    }
    return boost;
}

qint64 subtitleScore(const CatalogVariantSignals &sig, const PreparedCatalogPreferences &prefs)
{
    // With no preferred languages English stands in, which also avoids calling primary() on an
    // empty list.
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
    // Under best, with fr preferred, automatic audio and subtitles and no device limits, a rank
    // 300 variant with French audio and no subtitles gets 300 + 600 + 180 + 0 = 1080 before the
    // small adjustments below.
    qint64 score = qualityScoreOnDevice(sig.qualityRank, prefs.prefs.qualityPreference, device, stableAutoQuality);
    score += comprehensionScore(sig, prefs);
    score += languageScore(sig, prefs);
    score += subtitleScore(sig, prefs);
    if (sig.multiAudio)
        score += 24;
    if (sig.languageUnknown())
        score -= 12;
    // Small enough to settle near ties only: under best, a rank 400 backup (372) still beats a
    // rank 300 main source (300) when all else is equal.
    if (sig.backupSource)
        score -= 28;
    return score;
}

bool scoredVariantBefore(const ScoredVariantKey &a, const ScoredVariantKey &b)
{
    // Higher score first, then higher rank, then main sources before backups, then the smaller id.
    // Keys equal in all four are equivalent, and the sorts below leave them in input order.
    if (a.score != b.score)
        return a.score > b.score;
    if (a.qualityRank != b.qualityRank)
        return a.qualityRank > b.qualityRank;
    if (a.backupSource != b.backupSource)
        return !a.backupSource;
    return a.id < b.id;
}

void sortScoredVariantsInPlace(std::vector<ScoredVariantKey> &keys)
{
    const auto before = scoredVariantBefore;
    // most films have a handful of entries: a stable insertion sort needs no buffer
    if (keys.size() > 32) {
        std::stable_sort(keys.begin(), keys.end(), before);
        return;
    }
    // Lists of zero or one entry skip the loop. The key is copied because shifting overwrites its
    // slot, and the strict comparison stops at an equal key, which keeps the sort stable. Scores
    // 5, 9, 7 become 9, 5, 7 and then 9, 7, 5.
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
    // Works on its own copy of the keys and returns their index fields in rank order: scores 5, 9,
    // 7 with indexes 0, 1, 2 give 1, 2, 0.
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
    // For live channels the extension in the options is ignored.
    if (options.live)
        return catalogvariant::liveSignalsWithBareTitle(title, normalizeLiveChannelTitle(title));
    return catalogvariant::signalsFromNormalizedTitle(title, normalizeVodTitle(title), options.extension, false);
}

CatalogComprehension classifyCatalogComprehension(const CatalogVariantSignals &sig,
                                                  const QStringList &preferredLanguages)
{
    CatalogProfilePreferences prefs;
    prefs.preferredLanguages = preferredLanguages;
    // The prepared preferences are a temporary that lives until the end of this statement, long
    // enough for classify to read their codes. Callers with many titles can prepare them once and
    // call classify directly.
    return catalogvariant::classify(sig, catalogvariant::PreparedCatalogPreferences(prefs).baseCodes);
}

bool catalogTitleIsForeignOnly(QStringView title, const QStringList &preferredLanguages,
                               const std::optional<QString> &extension)
{
    // Only a clear mismatch gives true. An unknown language, an original version or an empty list
    // of preferred languages is ambiguous and gives false.
    return classifyCatalogComprehension(detectCatalogVariantSignals(title, CatalogSignalOptions::withExtension(extension)),
                                        preferredLanguages)
        == CatalogComprehension::foreign;
}

qint64 catalogVariantScoreForMedia(const CatalogVariantSignals &sig, const CatalogProfilePreferences &prefs,
                                   const DevicePlaybackCaps &device, bool stableAutoQuality)
{
    // Prepares the preferences anew on each call; in a loop over many variants, preparing them
    // once and calling scoreForMedia avoids that work.
    return catalogvariant::scoreForMedia(sig, catalogvariant::PreparedCatalogPreferences(prefs), device,
                                         stableAutoQuality);
}

qint64 catalogVariantScore(const CatalogVariantSignals &sig, const CatalogProfilePreferences &prefs,
                           const DevicePlaybackCaps &device)
{
    // Passing false means that the automatic quality preference scores like best here.
    return catalogVariantScoreForMedia(sig, prefs, device, false);
}

}  // namespace tavoro
