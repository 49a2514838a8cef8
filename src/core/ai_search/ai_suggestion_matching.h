// Suggested titles against catalogue titles: the keys a suggestion is searched under and the one
// candidate among a search's results that is the suggested title (exact, folded, same year as
// whole words, same year and franchise instalment, in that order of preference). Pure functions.
#pragma once

#include "core/backend/backend_records.h"
#include "core/catalog/catalog_variant_score.h"
#include "core/models/letter_folding.h"
#include "core/models/title_normalization.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

struct FranchiseInstallment {
    QString franchise;
    int number{0};
    friend bool operator==(const FranchiseInstallment &, const FranchiseInstallment &) = default;
};

// The title's cleaned part, compared form; "" when nothing is left.
QString aiTitleLookupKey(const QString &title);
// title_local's key first, then title_original's when it differs; empty keys left out.
QStringList aiSuggestionLookupKeys(const AiSuggestion &suggestion);
// The same with channel names (prefixes of country and language dropped).
QStringList aiChannelLookupKeys(const AiSuggestion &suggestion);

namespace aimatch {
// Whether the key's first occurrence in the text stands as whole words; keys of 3 characters or
// fewer never do.
bool containsAsWords(const QString &text, const QString &key);
// "rocky iv" -> rocky 4, "harry potter part 2" -> harry potter 2; none for "2 fast 2 furious".
std::optional<FranchiseInstallment> franchiseInstallment(const QString &normalizedTitle);

struct PreparedKey {
    QString key;
    QString folded;
    std::optional<FranchiseInstallment> installment;
};
QList<PreparedKey> prepareKeys(const AiSuggestion &suggestion);

enum class Strength { none, exact, folded, words, franchise };
// The strongest way one catalogue title matches any of the keys; titles in a foreign language never do.
Strength matchStrength(const QList<PreparedKey> &keys, int suggestionYear, const QString &catalogTitle,
                       const QStringList &preferredLanguages);
} // namespace aimatch

// The candidate that is the suggested title, or none. TitleOf gives a candidate's catalogue title.
template<typename T, typename TitleOf>
std::optional<T> matchAiSuggestion(const AiSuggestion &suggestion, const QList<T> &candidates, TitleOf titleOf,
                                   const QStringList &preferredLanguages)
{
    const QList<aimatch::PreparedKey> keys = aimatch::prepareKeys(suggestion);
    if (keys.isEmpty())
        return std::nullopt;
    const T *folded = nullptr;
    const T *words = nullptr;
    const T *franchise = nullptr;
    for (const T &candidate : candidates) {
        switch (aimatch::matchStrength(keys, suggestion.year, titleOf(candidate), preferredLanguages)) {
        case aimatch::Strength::exact:
            return candidate;
        case aimatch::Strength::folded:
            if (!folded)
                folded = &candidate;
            break;
        case aimatch::Strength::words:
            if (!words)
                words = &candidate;
            break;
        case aimatch::Strength::franchise:
            if (!franchise)
                franchise = &candidate;
            break;
        case aimatch::Strength::none:
            break;
        }
    }
    for (const T *found : {folded, words, franchise})
        if (found)
            return *found;
    return std::nullopt;
}

} // namespace tavoro
