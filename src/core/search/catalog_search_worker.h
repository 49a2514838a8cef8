// The interface side of the catalogue search worker: sends a large catalogue's texts once, in
// chunks, then asks by catalogue id; reloads a catalogue the worker has dropped.
#pragma once

#include "catalog_search_worker_state.h"
#include "framework/long_lived_worker.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace tavoro {

class CatalogSearchWorker {
public:
    using TextAt = std::function<QString(qsizetype)>;

    // The process-wide worker, started on first use. UI thread only.
    static CatalogSearchWorker &instance();

    CatalogSearchWorker();
    ~CatalogSearchWorker();
    CatalogSearchWorker(const CatalogSearchWorker &) = delete;
    CatalogSearchWorker &operator=(const CatalogSearchWorker &) = delete;

    // Best matches first, at most limit; empty when the worker dropped the catalogue twice.
    template<typename T>
    QCoro::Task<std::vector<FuzzyScanHit>> filter(int catalogId, QList<T> items,
                                                  std::function<QString(const T &)> textOf,
                                                  int limit, QString query)
    {
        const qsizetype count = items.size();
        TextAt textAt = [items = std::move(items), textOf = std::move(textOf)](qsizetype i) {
            return textOf(items.at(i));
        };
        // Built before awaiting: g++ 12 may destroy temporaries of a co_await operand twice.
        QCoro::Task<std::vector<FuzzyScanHit>> task = filterTexts(catalogId, count, std::move(textAt), limit, std::move(query));
        co_return co_await std::move(task);
    }

    QCoro::Task<std::vector<FuzzyScanHit>> filterTexts(int catalogId, qsizetype count, TextAt textAt,
                                                       int limit, QString query);

    // Observation for tests.
    bool isLoaded(int catalogId) const { return m_loaded.contains(catalogId); }
    const std::deque<int> &recent() const { return m_recent.ids(); }
    int loadsStarted() const { return m_loadsStarted; }

    // Completion of one catalogue load that several searches may wait for.
    struct PendingLoad;

private:
    // textAt is only read before the first suspension and the caller awaits this.
    QCoro::Task<> ensureLoaded(int catalogId, qsizetype count, const TextAt &textAt);
    QCoro::Task<> buildAndLoad(int catalogId, qsizetype count, TextAt textAt, std::shared_ptr<PendingLoad> pending);
    void touch(int catalogId);

    fw::LongLivedWorker<SearchWorkerMessage, SearchWorkerReply> m_worker;
    std::unordered_set<int> m_loaded;
    SearchRecency m_recent;
    std::unordered_map<int, std::shared_ptr<PendingLoad>> m_loading;
    int m_loadsStarted{0};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
