/*
 * Searches large catalogues on a worker without sending their texts again for each query. A search
 * first makes sure its catalogue has been posted in chunks, joining a load already under way, and
 * then posts a query that names the catalogue by id. The loaded ids and use order kept here mirror
 * the worker's own and can drift from them, so a reply may ask for a reload, which is tried once.
 */
#include "catalog_search_worker.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace tavoro {

struct CatalogSearchWorker::PendingLoad {
    bool done{false};
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    // The list is emptied before the first resume, since a resumed search runs at once inside this
    // loop and must not find its handle still stored.
    void finish(std::exception_ptr e)
    {
        done = true;
        error = std::move(e);
        for (auto waiter : std::exchange(waiters, {}))
            waiter.resume();
    }
};

namespace {

struct SearchLoadAwaiter {
    std::shared_ptr<CatalogSearchWorker::PendingLoad> load;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const;
};

} // namespace

// A catalogue under 3000 texts is posted without a pause, so its load may be done before anyone
// waits; suspending then would store a handle that finish has already passed by.
bool SearchLoadAwaiter::await_ready() const noexcept { return load->done; }
void SearchLoadAwaiter::await_suspend(std::coroutine_handle<> h) { load->waiters.push_back(h); }
void SearchLoadAwaiter::await_resume() const
{
    if (load->error)
        std::rethrow_exception(load->error);
}

CatalogSearchWorker &CatalogSearchWorker::instance()
{
    static CatalogSearchWorker worker;
    // its thread must not outlive what the application tears down
    static const bool stopsWithApplication = [] {
        worker.m_worker.stopWithApplication();
        return true;
    }();
    (void)stopsWithApplication;
    return worker;
}

CatalogSearchWorker::CatalogSearchWorker()
    : m_worker(QStringLiteral("catalog-search"), [](const fw::CancelToken &) {
        return [state = std::make_shared<CatalogSearchWorkerState>()](SearchWorkerMessage &m) {
            return state->handle(m);
        };
    })
{
}

CatalogSearchWorker::~CatalogSearchWorker()
{
    *m_alive = false;
}

void CatalogSearchWorker::touch(int catalogId)
{
    for (int dropped : m_recent.touch(catalogId))
        m_loaded.erase(dropped);
}

QCoro::Task<std::vector<FuzzyScanHit>> CatalogSearchWorker::filterTexts(int catalogId, qsizetype count, TextAt textAt,
                                                                        int limit, QString query)
{
    query = query.trimmed();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QCoro::Task<> loading = ensureLoaded(catalogId, count, textAt);
        co_await std::move(loading);
        // Named: g++ 12 may destroy temporaries of a co_await operand twice.
        SearchWorkerMessage message = SearchQuery{catalogId, query, fuzzy::kScoreThreshold, limit, fuzzy::kTypoCandidateCap};
        QCoro::Task<SearchWorkerReply> asking = m_worker.request(std::move(message));
        SearchWorkerReply reply = co_await std::move(asking);
        if (!reply.reloadNeeded)
            co_return std::move(reply.hits);
        // Both records are cleared so that ensureLoaded does not take its early return and the
        // second attempt posts the texts again.
        m_loaded.erase(catalogId);
        m_recent.remove(catalogId);
    }
    co_return std::vector<FuzzyScanHit>{};
}

QCoro::Task<> CatalogSearchWorker::ensureLoaded(int catalogId, qsizetype count, const TextAt &textAt)
{
    if (m_loaded.contains(catalogId)) {
        touch(catalogId);
        co_return;
    }
    std::shared_ptr<PendingLoad> pending;
    if (auto it = m_loading.find(catalogId); it != m_loading.end()) {
        pending = it->second;
    } else {
        pending = std::make_shared<PendingLoad>();
        // Registered before the call below, because a short load finishes inside it and erases
        // this entry; added afterwards, the entry would stay and later reloads would wait on a
        // finished load.
        m_loading[catalogId] = pending;
        buildAndLoad(catalogId, count, textAt, pending);
    }
    SearchLoadAwaiter awaiter{pending};
    co_await awaiter;
}

QCoro::Task<> CatalogSearchWorker::buildAndLoad(int catalogId, qsizetype count, TextAt textAt,
                                                std::shared_ptr<PendingLoad> pending)
{
    auto alive = m_alive;
    ++m_loadsStarted;
    std::exception_ptr error;
    try {
        if (!m_worker.post(SearchLoadBegin{catalogId}))
            throw fw::WorkerStopped();
        QStringList buffer;
        buffer.reserve(searchworker::kChunkSize);
        for (qsizetype i = 0; i < count; ++i) {
            buffer.append(textAt(i));
            if (buffer.size() >= searchworker::kChunkSize) {
                m_worker.post(SearchLoadChunk{catalogId, std::exchange(buffer, QStringList())});
                buffer.reserve(searchworker::kChunkSize);
                // Let the interface breathe between chunks of a large catalogue.
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                if (!*alive)
                    co_return;
            }
        }
        // With 7000 texts, full chunks leave after items 2999 and 5999 and this sends the last
        // 1000; an empty catalogue sends only begin and end.
        if (!buffer.isEmpty())
            m_worker.post(SearchLoadChunk{catalogId, std::move(buffer)});
        m_worker.post(SearchLoadEnd{catalogId});
    } catch (...) {
        // Nobody awaits this coroutine's own task, so a failure has to travel through pending to
        // reach the waiting searches.
        error = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (!error) {
        // Loaded means posted, not yet indexed: a query posted from here on relies on the worker
        // taking messages in order. A failed load skips this, so the next search starts a new one.
        m_loaded.insert(catalogId);
        touch(catalogId);
    }
    m_loading.erase(catalogId);
    pending->finish(error);
}

} // namespace tavoro
