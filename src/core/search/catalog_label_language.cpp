/*
 * Infers the language of a catalogue's labels from its record names, and ranks market tags across
 * live channels. For the language, a spread sample of names is checked for language marks, and
 * only codes the caller prefers are counted. If none turns up, the same sample is judged by its
 * writing system, which must hold a majority before a preferred language is chosen. The market
 * ranking is independent of this and reads every record.
 */
#include "catalog_label_language.h"

#include "core/catalog/catalog_variant_score.h"
#include "core/catalog/live_channel_title.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>

namespace tavoro {

namespace {

// Upper limit on the names examined, which bounds the work for large catalogues.
constexpr qsizetype kLanguageSample = 500;

// Hiragana and katakana merge into kana. Scripts without an entry give none, and their letters are
// left out of the count.
std::optional<LabelScript> scriptOf(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Latin: return LabelScript::latin;
    case QChar::Script_Cyrillic: return LabelScript::cyrillic;
    case QChar::Script_Arabic: return LabelScript::arabic;
    case QChar::Script_Greek: return LabelScript::greek;
    case QChar::Script_Hebrew: return LabelScript::hebrew;
    case QChar::Script_Thai: return LabelScript::thai;
    case QChar::Script_Hangul: return LabelScript::hangul;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana: return LabelScript::kana;
    case QChar::Script_Han: return LabelScript::han;
    case QChar::Script_Devanagari: return LabelScript::devanagari;
    case QChar::Script_Bengali: return LabelScript::bengali;
    case QChar::Script_Tamil: return LabelScript::tamil;
    case QChar::Script_Georgian: return LabelScript::georgian;
    case QChar::Script_Armenian: return LabelScript::armenian;
    default: return std::nullopt;
    }
}

// Latin has no entry and yields the empty set. Some codes appear under several scripts, such as
// "ja" under both kana and han. The returned reference points to static data and stays valid.
const QSet<QString> &languagesWrittenIn(LabelScript script)
{
    static const QHash<int, QSet<QString>> sets = {
        {int(LabelScript::cyrillic), {"ru", "uk", "be", "bg", "sr", "mk", "kk", "ky", "mn", "tg", "tt", "ba", "cv", "ce", "os", "ab", "sah"}},
        {int(LabelScript::arabic), {"ar", "fa", "ur", "ps", "ku", "ckb", "sd", "ug", "ks", "prs"}},
        {int(LabelScript::greek), {"el", "grc"}},
        {int(LabelScript::hebrew), {"he", "iw", "yi", "lad"}},
        {int(LabelScript::thai), {"th"}},
        {int(LabelScript::hangul), {"ko"}},
        {int(LabelScript::kana), {"ja"}},
        {int(LabelScript::han), {"zh", "ja", "yue", "cmn", "wuu", "nan", "hak"}},
        {int(LabelScript::devanagari), {"hi", "mr", "ne", "sa", "kok", "mai", "bho", "doi"}},
        {int(LabelScript::bengali), {"bn", "as", "mni"}},
        {int(LabelScript::tamil), {"ta"}},
        {int(LabelScript::georgian), {"ka"}},
        {int(LabelScript::armenian), {"hy"}},
    };
    static const QSet<QString> none;
    const auto it = sets.constFind(int(script));
    return it == sets.constEnd() ? none : *it;
}

} // namespace

QString languageBaseCode(const QString &code)
{
    QString base = code.trimmed().toLower();
    // Cuts at whichever separator comes first; a missing one counts as the end of the text. "
    // pt-BR " gives "pt", "zh_Hant" gives "zh", and a code starting with a separator gives an
    // empty string.
    const qsizetype cut = std::min<qsizetype>(base.indexOf(QLatin1Char('-')) < 0 ? base.size() : base.indexOf(QLatin1Char('-')),
                                              base.indexOf(QLatin1Char('_')) < 0 ? base.size() : base.indexOf(QLatin1Char('_')));
    return base.left(cut);
}

std::optional<LabelScript> dominantLabelScript(QStringView text)
{
    // Indexed by the value of LabelScript, so a script added to the enum needs larger arrays here
    // and in labelLanguageFromScript().
    std::array<int, 14> counts{};
    std::array<qsizetype, 14> first{};
    first.fill(-1);
    bool any = false;
    // Whole code points, so a letter outside the basic plane counts once and not as two
    // surrogates.
    const QList<uint> codePoints = text.toUcs4();
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        const char32_t cp = codePoints[i];
        if (!QChar::isLetter(cp))
            continue;
        const auto script = scriptOf(QChar::script(cp));
        if (!script)
            continue;
        const auto s = size_t(*script);
        if (counts[s]++ == 0)
            first[s] = i;
        any = true;
    }
    if (!any)
        return std::nullopt;
    // A single kana letter decides, because Japanese mixes kana with Han: four Han letters and one
    // hiragana would otherwise count as Han.
    if (counts[size_t(LabelScript::kana)] > 0)
        return LabelScript::kana;
    size_t best = counts.size();
    for (size_t s = 0; s < counts.size(); ++s) {
        if (counts[s] == 0)
            continue;
        // On equal counts the script whose first letter comes earlier in the text wins; best equal
        // to the array size means that nothing has been chosen yet.
        if (best == counts.size() || counts[s] > counts[best] || (counts[s] == counts[best] && first[s] < first[best]))
            best = s;
    }
    return LabelScript(best);
}

std::optional<QString> labelLanguageFromScript(const QStringList &names, const QStringList &preferred)
{
    int total = 0;
    std::array<int, 14> counts{};
    for (const QString &name : names) {
        const auto script = dominantLabelScript(name);
        if (!script)
            continue;
        ++total;
        // Latin names add to the total but are no candidate themselves, so they can only keep
        // another script from reaching a majority.
        if (*script != LabelScript::latin)
            ++counts[size_t(*script)];
    }
    if (total == 0)
        return std::nullopt;
    for (size_t s = 0; s < counts.size(); ++s) {
        // Needs more than half: of 10 names, 5 in Cyrillic are not enough and 6 are. At most one
        // script can pass, so the search ends with it whether or not a language fits.
        if (2 * counts[s] <= total)
            continue;
        // The caller's order decides between languages that share a script: for Cyrillic, "en, uk,
        // ru" gives "uk".
        for (const QString &code : preferred) {
            const QString base = languageBaseCode(code);
            if (!base.isEmpty() && languagesWrittenIn(LabelScript(s)).contains(base))
                return base;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> dominantLabelLanguage(qsizetype count, const std::function<QJsonObject(qsizetype)> &recordAt,
                                             const QStringList &preferred)
{
    if (count <= 0 || preferred.isEmpty())
        return std::nullopt;
    QStringList bases;
    for (const QString &code : preferred) {
        const QString base = languageBaseCode(code);
        if (!base.isEmpty() && !bases.contains(base))
            bases.append(base);
    }
    if (bases.isEmpty())
        return std::nullopt;
    // Rounds up so that the sample spans the whole catalogue: 1200 records give a step of 3, and
    // at most 400 names from index 0 to 1197. Records without a name are skipped, not replaced.
    const qsizetype step = std::clamp<qsizetype>((count + kLanguageSample - 1) / kLanguageSample, 1, 1048576);
    QStringList names;
    QStringList countedOrder;
    QHash<QString, int> counts;
    for (qsizetype i = 0; i < count && names.size() < kLanguageSample; i += step) {
        const QString name = recordAt(i).value(QLatin1String("name")).toString();
        if (name.isEmpty())
            continue;
        names.append(name);
        for (const QString &code : detectCatalogVariantSignals(name).audioLanguages) {
            // The preferred codes act only as a filter here; their order has no influence on this
            // count.
            if (!bases.contains(code))
                continue;
            // Remembers the order of first appearance, because iterating the hash would make the
            // winner of a tie unpredictable.
            if (counts[code]++ == 0)
                countedOrder.append(code);
        }
    }
    if (!countedOrder.isEmpty()) {
        QString best = countedOrder.first();
        for (const QString &code : countedOrder) {
            // Strictly greater, so on a tie the code seen first stays.
            if (counts.value(code) > counts.value(best))
                best = code;
        }
        return best;
    }
    // Reached only when no name carried a preferred code; one such mark is enough to skip the
    // judgement by script.
    return labelLanguageFromScript(names, preferred);
}

QStringList liveMarketRanking(qsizetype count, const std::function<QJsonObject(qsizetype)> &recordAt)
{
    std::map<QString, int> counts;
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = recordAt(i).value(QLatin1String("name")).toString();
        if (name.isEmpty())
            continue;
        // A set, so a tag found both among the scope tags and as the opening country counts once
        // for that name.
        QSet<QString> tags;
        for (const QString &tag : liveChannelScopeTags(name))
            tags.insert(tag);
        if (const auto opening = liveChannelOpeningCountry(name))
            tags.insert(*opening);
        for (const QString &tag : tags)
            ++counts[tag];
    }
    std::vector<std::pair<QString, int>> ranked(counts.begin(), counts.end());
    // The map delivers tags in alphabetical order and the stable sort keeps it within equal
    // counts: AT 5, DE 5 and FR 7 become FR, AT, DE.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList out;
    for (const auto &[tag, n] : ranked)
        out.append(tag);
    return out;
}

} // namespace tavoro
