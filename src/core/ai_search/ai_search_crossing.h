// The AI search's crossing with the catalogue: each suggestion looked up through the search
// worker, the misses tried again under their TMDB titles, the hits put in suggestion order with
// every title and channel shown once, and the channels the prompt's theme names added last.
#pragma once

#include "ai_search_notifier.h"

#include <QJsonObject>
#include <QMap>

#include <functional>

namespace tavoro {

struct CrossingRequest {
    QList<AiSuggestion> suggestions;
    QString locale;
    // how many of the suggestions came from the backend (the rest are recent releases)
    int modelCount{0};
    QString prompt;
};

// Stops, giving no hits, as soon as `current` says the search is no longer wanted; `refining`
// is called once before the TMDB retry. Worker failures are thrown (HomeSearchError).
QCoro::Task<AiSearchNotifier::Crossing> crossWithCatalog(fw::ProviderContainer &cells, CrossingRequest request,
                                                         std::function<bool()> current, std::function<void()> refining);

namespace aicrossing {
// Hits by suggestion index, in index order: a title found again and channels shown already are
// dropped; hits below modelCount count as kept.
AiSearchNotifier::Crossing ordered(const QMap<int, AiSearchHit> &hits, int modelCount);
// The prompt's compared form, then every lookup key of every film and show suggestion.
QStringList thematicPhrases(const QString &prompt, const QList<AiSuggestion> &suggestions);
// The channels of the thematic answer that no channel hit shows, as one hit under the prompt.
std::optional<AiSearchHit> thematicHit(const QList<QJsonObject> &records, const QList<AiSearchHit> &ordered, const QString &prompt);
// A channel suggestion's brand keys, as the brand matcher wants them.
QStringList channelBrandKeys(const AiSuggestion &suggestion);
} // namespace aicrossing

} // namespace tavoro
