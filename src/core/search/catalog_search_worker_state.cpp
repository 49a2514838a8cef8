/*
 * Turns begin, chunk and end messages into one catalogue's search index and answers queries from
 * it. Texts collect in a partial list and become searchable only at the end message. Finishing a
 * load and querying both renew the id's place in the use order, which decides what is dropped.
 */
#include "catalog_search_worker_state.h"

#include <algorithm>

namespace tavoro {

std::vector<int> SearchRecency::touch(int id)
{
    remove(id);
    m_ids.push_back(id);
    std::vector<int> dropped;
    // With six ids held, touching a seventh drops the oldest; touching one already held changes
    // only the order.
    while (int(m_ids.size()) > searchworker::kMaxCatalogs) {
        dropped.push_back(m_ids.front());
        m_ids.pop_front();
    }
    return dropped;
}

void SearchRecency::remove(int id)
{
    m_ids.erase(std::remove(m_ids.begin(), m_ids.end(), id), m_ids.end());
}

SearchWorkerReply CatalogSearchWorkerState::handle(SearchWorkerMessage &message)
{
    SearchWorkerReply reply;
    if (auto *begin = std::get_if<SearchLoadBegin>(&message)) {
        m_incoming[begin->catalogId] = QStringList();
    } else if (auto *chunk = std::get_if<SearchLoadChunk>(&message)) {
        m_incoming[chunk->catalogId].append(std::move(chunk->texts));
    } else if (auto *end = std::get_if<SearchLoadEnd>(&message)) {
        QStringList texts;
        // A catalogue without texts had no chunks and gets an empty index, which still counts as
        // held, so queries on it do not ask for a reload.
        if (auto it = m_incoming.find(end->catalogId); it != m_incoming.end()) {
            texts = std::move(it->second);
            m_incoming.erase(it);
        }
        // Normalised once here, so queries only scan.
        m_catalogs[end->catalogId] = FuzzySearchIndex::fromRawTexts(texts);
        for (int dropped : m_recent.touch(end->catalogId))
            m_catalogs.erase(dropped);
    } else if (auto *query = std::get_if<SearchQuery>(&message)) {
        auto it = m_catalogs.find(query->catalogId);
        if (it == m_catalogs.end()) {
            reply.reloadNeeded = true;
            return reply;
        }
        const FuzzySearchIndex &index = it->second;
        // The queried id has just moved to the newest place, so it is not among the dropped and
        // index stays valid.
        for (int dropped : m_recent.touch(query->catalogId))
            m_catalogs.erase(dropped);
        if (query->limit > 0)
            reply.hits = index.search(query->query, query->limit);
    }
    return reply;
}

} // namespace tavoro
