/*
 * Reduces titles to comparable keys and grades how well a catalogue title fits a suggestion.
 * prepareKeys() builds the suggestion's keys once, and matchStrength() then takes them for each
 * candidate. It tries plain and folded equality first and turns to looser tests only when the
 * years are equal. Nothing is stored between calls.
 */
#include "ai_suggestion_matching.h"

#include "core/catalog/live_channel_title.h"

#include <array>

namespace tavoro {

namespace {

constexpr std::array<const char *, 8> kMarkerWords{"episode", "chapter", "chapitre", "partie", "part", "volume", "vol", "tome"};
// The position gives the value: "iv" is at index 3 and reads as 4. Numerals above 20 are not read.
constexpr std::array<const char *, 20> kRomanNumerals{"i",  "ii",  "iii",  "iv", "v",   "vi",   "vii",   "viii", "ix", "x",
                                                      "xi", "xii", "xiii", "xiv", "xv", "xvi", "xvii", "xviii", "xix", "xx"};

bool isMarkerWord(const QString &word)
{
    for (const char *marker : kMarkerWords)
        if (word == QLatin1String(marker))
            return true;
    return false;
}

// Expects lower-case words, because numerals are compared exactly. The limit of four digits keeps
// toInt() in range; "1984" still comes back as a number, and franchiseInstallment() rejects it.
std::optional<int> installmentNumber(const QString &word)
{
    bool ok = false;
    // whole decimal digits only: "+2" or " 2" are not numbers of a title
    bool digits = !word.isEmpty() && word.size() <= 4;
    for (QChar c : word)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits) {
        const int n = word.toInt(&ok);
        if (ok)
            return n;
    }
    for (std::size_t i = 0; i < kRomanNumerals.size(); ++i)
        if (word == QLatin1String(kRomanNumerals[i]))
            return int(i) + 1;
    return std::nullopt;
}

// The key function is a parameter so that films, shows and channels share the same order and
// removal of duplicates.
QStringList uniqueKeys(const AiSuggestion &suggestion, QString (*keyOf)(const QString &))
{
    QStringList keys;
    for (const QString &title : {suggestion.title, suggestion.originalTitle}) {
        const QString key = keyOf(title);
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

QString channelKey(const QString &title)
{
    return normalizeForComparison(normalizeLiveChannelTitle(title));
}

std::optional<int> yearOf(const NormalizedTitle &title)
{
    if (!title.year)
        return std::nullopt;
    bool ok = false;
    const int year = title.year->toInt(&ok);
    return ok ? std::optional<int>(year) : std::nullopt;
}

} // namespace

// matchStrength() puts catalogue titles through the same two steps. Both places must change
// together, or equal titles would no longer give equal keys.
QString aiTitleLookupKey(const QString &title)
{
    return normalizeForComparison(normalizeVodTitle(title).title);
}

QStringList aiSuggestionLookupKeys(const AiSuggestion &suggestion)
{
    return uniqueKeys(suggestion, &aiTitleLookupKey);
}

QStringList aiChannelLookupKeys(const AiSuggestion &suggestion)
{
    return uniqueKeys(suggestion, &channelKey);
}

namespace aimatch {

// A word border is a space or an end of the text, so both strings must be in compared form. "dune"
// is found at 0 in "dunes of dune", is followed by "s", and gives false.
bool containsAsWords(const QString &text, const QString &key)
{
    if (key.size() <= 3)
        return false;
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return false;
    const qsizetype end = at + key.size();
    const bool startsWord = at == 0 || text.at(at - 1) == QLatin1Char(' ');
    const bool endsWord = end == text.size() || text.at(end) == QLatin1Char(' ');
    return startsWord && endsWord;
}

// Starts at the second word, since the franchise name has to come before the number. In "star wars
// episode iv a new hope" the scan stops at "iv": it is not the last word, but "episode" precedes
// it, so that marker is dropped and the result is star wars 4.
std::optional<FranchiseInstallment> franchiseInstallment(const QString &normalizedTitle)
{
    const QStringList words = normalizedTitle.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const auto number = installmentNumber(words.at(i));
        // The upper limit keeps years and other large numbers from being read as instalments:
        // "blade runner 2049" gives none.
        if (!number || *number < 1 || *number > 30)
            continue;
        // Inside a title a number counts only after a marker word; in "2 fast 2 furious" the
        // second 2 follows "fast" and is passed over.
        if (i != words.size() - 1 && !isMarkerWord(words.at(i - 1)))
            continue;
        QStringList head = words.mid(0, i);
        if (!head.isEmpty() && isMarkerWord(head.last()))
            head.removeLast();
        const QString joined = head.join(QLatin1Char(' '));
        // With fewer than 3 characters left before the number, as in "part 2", the scan goes on to
        // later words.
        if (!head.isEmpty() && joined.size() >= 3)
            return FranchiseInstallment{joined, *number};
    }
    return std::nullopt;
}

QList<PreparedKey> prepareKeys(const AiSuggestion &suggestion)
{
    QList<PreparedKey> out;
    for (const QString &key : aiSuggestionLookupKeys(suggestion))
        out.append({key, foldedTitleKey(key), franchiseInstallment(key)});
    return out;
}

Strength matchStrength(const QList<PreparedKey> &keys, int suggestionYear, const QString &catalogTitle,
                       const QStringList &preferredLanguages)
{
    // Judged on the raw title, before normalisation cleans it. Even an identical name is refused
    // when its variant is foreign.
    if (classifyCatalogComprehension(detectCatalogVariantSignals(catalogTitle), preferredLanguages) == CatalogComprehension::foreign)
        return Strength::none;
    const NormalizedTitle normalized = normalizeVodTitle(catalogTitle);
    const QString text = normalizeForComparison(normalized.title);
    if (text.isEmpty())
        return Strength::none;
    const QString folded = foldedTitleKey(text);
    const std::optional<int> year = yearOf(normalized);
    // False when the catalogue title states no year, so only exact and folded matches remain
    // possible.
    const bool sameYear = year && *year == suggestionYear;
    std::optional<FranchiseInstallment> installment;
    // Tells "not read yet" from "read, no instalment", so the text is parsed at most once for all
    // keys.
    bool installmentRead = false;
    Strength best = Strength::none;
    for (const PreparedKey &k : keys) {
        if (text == k.key)
            return Strength::exact;
        if (folded == k.folded) {
            // No return here, because a later key may still match exactly.
            best = Strength::folded;
        } else if (sameYear && containsAsWords(text, k.key)) {
            // Ranks are compared by name since the enum's numeric order is not one of strength:
            // none comes before exact. Words may replace franchise but not folded.
            if (best == Strength::none || best == Strength::franchise)
                best = Strength::words;
        } else if (sameYear && k.installment) {
            if (!installmentRead) {
                installment = franchiseInstallment(text);
                installmentRead = true;
            }
            if (installment && *installment == *k.installment && best == Strength::none)
                best = Strength::franchise;
        }
    }
    return best;
}

} // namespace aimatch

} // namespace tavoro
