// The AI search as one state cell: a prompt goes to the backend for suggested titles (with how
// many of the previous search's suggestions were found), recent releases join when the prompt
// asks for new titles, each suggestion is looked up in the profile's catalogue through the search
// worker, the ones not found are tried again under their TMDB titles in batches of 6, and one
// group of channels that fit the prompt's theme closes the hits. A newer prompt or a cancel makes
// the running search publish nothing more. The availability cell says why no search can run.
// UI thread only.
#pragma once

#include "ai_search_state.h"

#include "core/discovery/genre_browse_index.h"
#include "framework/cells.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

namespace aisearch {
inline constexpr int kFilmResults = 12;
inline constexpr int kChannelResults = 30;
inline constexpr int kTmdbBatch = 6;
} // namespace aisearch

// None when a search can run: a playlist, merged entries and a search index with content.
QCoro::Task<std::optional<AiSearchBlock>> buildAiSearchBlock(fw::Ref &ref);
inline const auto aiSearchBlockProvider =
    fw::FutureProvider<std::optional<AiSearchBlock>>(&buildAiSearchBlock, {.name = "aiSearchBlockProvider", .autoDispose = true});

class AiSearchNotifier : public fw::Notifier<AiSearchState> {
public:
    AiSearchState build() override { return AiSearchIdle{}; }

    // Publishes the outcome as state; a blank prompt changes nothing. The task ends with the
    // search (callers need not wait for it).
    QCoro::Task<> search(QString prompt);
    // Only while loading: the running search is dropped and the state goes back to idle.
    void cancel();

    int generation() const { return m_generation; }
    std::optional<int> previousKept() const { return m_previousKept; }
    std::optional<int> previousReturned() const { return m_previousReturned; }

    struct Crossing {
        QList<AiSearchHit> hits;
        int keptFromModel{0};
    };
    struct Run;

private:
    QCoro::Task<> run(QString prompt, int generation);
    bool isCurrent(int generation) const { return mounted() && m_generation == generation; }
    void publish(int generation, AiSearchState state);
    QCoro::Task<QString> promptLocale();

    int m_generation{0};
    std::optional<int> m_previousKept;
    std::optional<int> m_previousReturned;
};

// Lives as long as the application's cells: reopening the screen shows the last state.
inline const auto aiSearchProvider = fw::NotifierProvider<AiSearchNotifier>({.name = "aiSearchProvider"});

} // namespace tavoro
