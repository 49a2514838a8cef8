/*
 * Reduces channel names to comparable brand keys and tests those keys against wanted brands or
 * phrases. A key starts as the normalized title, gains "plus" when the raw name has a + behind the
 * key's first word, and for brand matching has "sports" made singular. Wanted lists are prepared
 * apart from the matching, so that work isn't repeated per channel. Brand matching accepts equal
 * keys, equal folded keys or numbered feeds; phrase matching also accepts one key inside the
 * other, provided the contained one is distinctive.
 */
#include "channel_brand_match.h"

#include "core/models/es_regex.h"
#include "core/models/letter_folding.h"
#include "live_channel_title.h"
#include "core/models/text_utils.h"
#include "core/models/title_normalization.h"

namespace tavoro {

namespace {

const EsRegex &brandSportsWord()
{
    static const EsRegex r{uR"(\bsports\b)"};
    return r;
}

QStringList brandKeyWords(const QString &key)
{
    return key.split(u' ', Qt::SkipEmptyParts);
}

// Expects lower-cased text, as A to Z are not counted. Everything above ASCII counts, so an
// accented letter is not taken for a word boundary.
bool brandInsideWord(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || u > 0x7F;
}

// Whether " text " contains " part ": part is a run of whole words of text. Made without the
// two spaced copies, as it runs for every channel against every wanted phrase.
bool holdsAsWords(QStringView text, QStringView part)
{
    // An empty part turns the padded search into one for two adjacent spaces, which these four
    // cases cover.
    if (part.isEmpty())
        return text.isEmpty() || text.startsWith(u' ') || text.endsWith(u' ') || text.contains(u"  ");
    // Advances by one character because hits may overlap: "a a" in "ba a a" fails at 1 and
    // succeeds at 3.
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
        const qsizetype end = at + part.size();
        if ((at == 0 || text[at - 1] == u' ') && (end == text.size() || text[end] == u' '))
            return true;
    }
    return false;
}

}  // namespace

namespace brandmatch {

QString singularSport(const QString &brandKey)
{
    if (!brandKey.contains(u"sports"))
        return brandKey;
    return brandSportsWord().replaceAll(brandKey, u"sport");
}

bool carriesPlus(QStringView lowerName, QStringView word)
{
    if (word.isEmpty())
        return false;
    for (qsizetype at = lowerName.indexOf(word); at >= 0; at = lowerName.indexOf(word, at + 1)) {
        // A hit must start a word: "sport" in "mysport+" is refused because of the y before it.
        if (at > 0 && brandInsideWord(lowerName[at - 1]))
            continue;
        qsizetype next = at + word.size();
        while (next < lowerName.size() && isEsWhiteSpace(lowerName[next].unicode()))
            ++next;
        if (next < lowerName.size() && lowerName[next] == u'+')
            return true;
    }
    return false;
}

// The upper bound keeps years and names such as "100" from passing as feeds.
bool isFeedNumber(QStringView word)
{
    qint64 n = 0;
    return textutil::parseDecimalInt(word, &n) && n >= 1 && n <= 99;
}

bool isSiblingFeed(const QStringList &channelWords, const QStringList &brandWords)
{
    // Also guarantees that the word right after the brand exists for the check below.
    if (brandWords.size() >= channelWords.size())
        return false;
    for (qsizetype i = 0; i < brandWords.size(); ++i)
        if (channelWords[i] != brandWords[i])
            return false;
    if (isFeedNumber(channelWords[brandWords.size()]))
        return true;
    // Brand "alpha sport" takes "alpha sport news 2" here, while the single word "alpha" takes
    // "alpha 2" above but not "alpha news 2".
    return brandWords.size() > 1 && isFeedNumber(channelWords.back());
}

bool isDistinctivePhrase(QStringView text)
{
    return text.size() >= 8 && text.contains(u' ');
}

QList<WantedBrand> prepareWantedBrands(const QStringList &wantedKeys)
{
    QList<WantedBrand> out;
    out.reserve(wantedKeys.size());
    for (const QString &key : wantedKeys) {
        WantedBrand b;
        // The same replacement as in singularSport, so both sides of the comparison agree on the
        // singular.
        b.key = brandSportsWord().replaceAll(key, u"sport");
        b.folded = foldedTitleKey(b.key);
        b.words = brandKeyWords(b.key);
        // an empty brand would make every channel starting with a number its "feed"
        if (b.words.isEmpty())
            continue;
        out.append(std::move(b));
    }
    return out;
}

bool matchesWantedBrand(const QList<WantedBrand> &wanted, const QString &candidateMatchKey)
{
    const QString folded = foldedTitleKey(candidateMatchKey);
    const QStringList words = brandKeyWords(candidateMatchKey);
    for (const WantedBrand &b : wanted)
        if (candidateMatchKey == b.key || folded == b.folded || isSiblingFeed(words, b.words))
            return true;
    return false;
}

// Phrases are kept verbatim and later compared with brand keys, so they must already have that
// form.
QList<WantedPhrase> prepareWantedPhrases(const QStringList &phrases)
{
    QList<WantedPhrase> out;
    QSet<QString> seen;
    for (const QString &p : phrases) {
        if (p.isEmpty() || seen.contains(p))
            continue;
        seen.insert(p);
        out.append({isDistinctivePhrase(p), p});
    }
    return out;
}

bool matchesWantedPhrase(const QList<WantedPhrase> &wanted, const QString &brandKey, bool keyDistinctive)
{
    for (const WantedPhrase &w : wanted) {
        if (brandKey == w.key)
            return true;
        if (keyDistinctive && w.key.size() >= brandKey.size() && holdsAsWords(w.key, brandKey))
            return true;
        if (w.distinctive && brandKey.size() >= w.key.size() && holdsAsWords(brandKey, w.key))
            return true;
    }
    return false;
}

}  // namespace brandmatch

QString channelBrandKey(QStringView name)
{
    const QString key = normalizeForComparison(normalizeLiveChannelTitle(name));
    if (key.isEmpty() || !name.contains(u'+'))
        return key;
    const QStringList words = key.split(u' ');
    const bool oneWord = words.size() == 1;
    // Only a lone word or a word with a feed number is rewritten: key "alpha 2" from "Alpha+ 2"
    // becomes "alphaplus 2".
    if (!oneWord && !(words.size() == 2 && brandmatch::isFeedNumber(words[1])))
        return key;
    if (!brandmatch::carriesPlus(name.toString().toLower(), words[0]))
        return key;
    return oneWord ? words[0] + QStringLiteral("plus") : words[0] + QStringLiteral("plus ") + words[1];
}

QString channelBrandMatchKey(QStringView name)
{
    return brandmatch::singularSport(channelBrandKey(name));
}

// Returns positions in m_entries, in entry order, not ids. When several entries share an id, the
// first that matches represents it and the others don't use up the limit.
QList<qsizetype> ChannelBrandKeyIndex::matchThematic(const QStringList &phrases, qsizetype limit) const
{
    const auto wanted = brandmatch::prepareWantedPhrases(phrases);
    QList<qsizetype> out;
    if (wanted.isEmpty() || limit <= 0)
        return out;
    QSet<qint64> seen;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries[i];
        if (e.brandKey.isEmpty())
            continue;
        if (brandmatch::matchesWantedPhrase(wanted, e.brandKey, e.distinctive) && !seen.contains(e.id)) {
            seen.insert(e.id);
            out.append(qsizetype(i));
        }
        if (out.size() >= limit)
            break;
    }
    return out;
}

}  // namespace tavoro
