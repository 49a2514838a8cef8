// What the AI search publishes: idle, loading in one of three phases, the hits, or a failure
// with its kind (a quota failure with its scope and retry delay). A hit keeps the suggestion
// that entered the search and the film, show or channels it found.
#pragma once

#include "core/backend/backend_errors.h"
#include "core/backend/backend_records.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"

#include <QList>

#include <optional>
#include <variant>

namespace tavoro {

enum class AiSearchPhase { understanding, matching, refining };
enum class AiSearchFailureKind { unavailable, quota, generic };
// Why a generic failure happened, for the log and a screen that wants to say more.
enum class AiSearchFailureCause { service, timeout, connection, catalogSearch };

struct AiSearchHit {
    AiSuggestion suggestion;
    std::variant<Movie, Series, QList<StreamItem>> found;

    AiSuggestionKind kind() const
    {
        return found.index() == 0 ? AiSuggestionKind::movie : found.index() == 1 ? AiSuggestionKind::series : AiSuggestionKind::channel;
    }
    const Movie *movie() const { return std::get_if<Movie>(&found); }
    const Series *series() const { return std::get_if<Series>(&found); }
    const QList<StreamItem> *channels() const { return std::get_if<QList<StreamItem>>(&found); }
    friend bool operator==(const AiSearchHit &, const AiSearchHit &) = default;
};

struct AiSearchIdle {
    friend bool operator==(const AiSearchIdle &, const AiSearchIdle &) = default;
};
struct AiSearchLoading {
    AiSearchPhase phase{AiSearchPhase::understanding};
    friend bool operator==(const AiSearchLoading &, const AiSearchLoading &) = default;
};
struct AiSearchData {
    QList<AiSearchHit> hits;
    friend bool operator==(const AiSearchData &, const AiSearchData &) = default;
};
struct AiSearchFailure {
    AiSearchFailureKind kind{AiSearchFailureKind::generic};
    // quota only
    std::optional<AiQuotaScope> scope;
    std::optional<int> retryAfterSeconds;
    AiSearchFailureCause cause{AiSearchFailureCause::service};
    friend bool operator==(const AiSearchFailure &, const AiSearchFailure &) = default;
};

using AiSearchState = std::variant<AiSearchIdle, AiSearchLoading, AiSearchData, AiSearchFailure>;

// Why no search can run now.
enum class AiSearchBlock { noPlaylist, rawSources, catalogNotReady, catalogMissing, catalogEmpty };

} // namespace tavoro
