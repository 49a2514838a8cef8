// The search worker's own memory: catalogue indexes by id, partial loads, and the use order
// that keeps at most six catalogues. Lives on the worker thread only.
#pragma once

#include "core/models/fuzzy_search.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tavoro {

namespace searchworker {
constexpr int kMaxCatalogs = 6;
constexpr int kChunkSize = 3000;
} // namespace searchworker

struct SearchLoadBegin {
    int catalogId{0};
};
struct SearchLoadChunk {
    int catalogId{0};
    QStringList texts;
};
struct SearchLoadEnd {
    int catalogId{0};
};
struct SearchQuery {
    int catalogId{0};
    QString query; // trimmed, not normalised
    double threshold{fuzzy::kScoreThreshold};
    int limit{0};
    int typoCandidateCap{fuzzy::kTypoCandidateCap};
};
using SearchWorkerMessage = std::variant<SearchLoadBegin, SearchLoadChunk, SearchLoadEnd, SearchQuery>;

struct SearchWorkerReply {
    bool reloadNeeded{false};
    std::vector<FuzzyScanHit> hits;
};

// Keeps ids in order of use, least recent first; touching past the cap returns the dropped ids.
class SearchRecency {
public:
    std::vector<int> touch(int id);
    void remove(int id);
    const std::deque<int> &ids() const { return m_ids; }

private:
    std::deque<int> m_ids;
};

class CatalogSearchWorkerState {
public:
    SearchWorkerReply handle(SearchWorkerMessage &message);

    bool holds(int catalogId) const { return m_catalogs.contains(catalogId); }
    const std::deque<int> &recent() const { return m_recent.ids(); }

private:
    std::unordered_map<int, FuzzySearchIndex> m_catalogs;
    std::unordered_map<int, QStringList> m_incoming;
    SearchRecency m_recent;
};

} // namespace tavoro
