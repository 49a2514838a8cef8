/*
 * Queues search requests on the interface side and feeds them to one worker, a request at a time.
 * The search calls build a request and pass it to send, which starts its deadline, queues it and
 * suspends the caller on a Completion; pump posts the next request, and onReply matches the answer
 * by id and wakes the caller. A timeout, a worker error or a failed post disposes the whole
 * service, and instance then makes a new one. Waking a caller runs its code at once, so the queue
 * and the request in hand are brought up to date first.
 */
#include "home_search_service.h"

#include <coroutine>

namespace tavoro {

struct HomeSearchService::Completion {
    std::optional<HomeSearchReply> reply;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    bool done{false};
    fw::Timer deadline;

    // The first outcome wins: once done is set, a later reply, timeout or stop changes nothing.
    // The waiter is taken out before it is resumed, so it cannot be resumed twice.
    void finish(std::optional<HomeSearchReply> r, std::exception_ptr e)
    {
        if (done)
            return;
        done = true;
        deadline.stop();
        reply = std::move(r);
        error = std::move(e);
        if (auto w = std::exchange(waiter, {}))
            w.resume();
    }
};

namespace {

std::shared_ptr<HomeSearchService> &sharedService()
{
    static std::shared_ptr<HomeSearchService> service;
    return service;
}

std::exception_ptr errorOf(HomeSearchError::Kind kind, const QString &message)
{
    return std::make_exception_ptr(HomeSearchError(kind, message));
}

struct CompletionAwaiter {
    std::shared_ptr<HomeSearchService::Completion> completion;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    HomeSearchReply await_resume();
};

} // namespace

// pump can fail to post and dispose the service before send reaches its co_await; the completion
// is then already done, and suspending would wait for a wake-up that has passed.
bool CompletionAwaiter::await_ready() const noexcept { return completion->done; }
void CompletionAwaiter::await_suspend(std::coroutine_handle<> h) { completion->waiter = h; }
HomeSearchReply CompletionAwaiter::await_resume()
{
    if (completion->error)
        std::rethrow_exception(completion->error);
    return std::move(*completion->reply);
}

std::shared_ptr<HomeSearchService> HomeSearchService::instance()
{
    auto &service = sharedService();
    if (!service || service->isDisposed())
        service = std::make_shared<HomeSearchService>();
    return service;
}

void HomeSearchService::resetShared()
{
    // Emptied before dispose, since dispose wakes waiting callers and one may call instance() at
    // once; clearing afterwards would throw away the service it had just started.
    if (auto service = std::exchange(sharedService(), nullptr))
        service->dispose();
}

HomeSearchService::HomeSearchService(std::chrono::milliseconds requestLimit)
    : m_worker(std::make_unique<fw::LongLivedWorker<HomeSearchRequest, HomeSearchReply>>(
          QStringLiteral("home-search"),
          [](const fw::CancelToken &) {
              return [state = std::make_shared<HomeSearchWorkerState>()](HomeSearchRequest &request) {
                  return state->handle(request);
              };
          }))
    , m_requestLimit(requestLimit)
{
    // The handlers hold their own reference to the flag, so one that runs after the destructor
    // reads false and does not touch this.
    auto alive = m_alive;
    m_worker->setReplyHandler([this, alive](HomeSearchReply reply) {
        if (*alive)
            onReply(std::move(reply));
    });
    // An error here ends the service for all waiting requests; a search that merely fails comes
    // back as a reply with its error set and costs only that request.
    m_worker->setErrorHandler([this, alive](std::exception_ptr) {
        if (*alive)
            dispose();
    });
}

HomeSearchService::~HomeSearchService()
{
    dispose();
    *m_alive = false;
}

int HomeSearchService::pendingCount() const
{
    return int(m_queue.size()) + (m_inHand ? 1 : 0);
}

QCoro::Task<HomeSearchReply> HomeSearchService::send(HomeSearchRequest request, QString supersedeKey)
{
    if (m_disposed)
        throw HomeSearchError(HomeSearchError::Kind::closed, QStringLiteral("Search worker is closed"));
    request.requestId = ++m_lastRequestId;
    auto completion = std::make_shared<Completion>();
    if (!supersedeKey.isEmpty()) {
        // Collected first and finished after the scan, because finish resumes callers that may
        // call send again and change m_queue under the iterator.
        std::vector<std::shared_ptr<Completion>> dropped;
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (it->supersedeKey == supersedeKey) {
                dropped.push_back(it->completion);
                it = m_queue.erase(it);
            } else {
                ++it;
            }
        }
        // Already with the worker, it cannot be withdrawn; the mark makes onReply turn its answer
        // into a superseded error.
        if (m_inHand && m_inHand->supersedeKey == supersedeKey)
            m_inHand->superseded = true;
        for (const auto &c : dropped)
            c->finish(std::nullopt, errorOf(HomeSearchError::Kind::superseded, QStringLiteral("Search superseded")));
    }
    const quint64 id = request.requestId;
    auto alive = m_alive;
    // The clock starts before queueing, so it covers the wait for a turn and, for a warm-up, all
    // its turns together.
    completion->deadline.start(m_requestLimit, [this, alive, id] {
        if (*alive)
            onTimeout(id);
    });
    m_queue.push_back({std::move(request), std::move(supersedeKey), completion});
    pump();
    CompletionAwaiter awaiter{completion};
    co_return co_await awaiter;
}

void HomeSearchService::pump()
{
    if (m_disposed || m_inHand || m_queue.empty())
        return;
    // With a warm-up and then queries A and B waiting, A goes next; a warm-up is taken only when
    // nothing else waits.
    auto next = std::find_if(m_queue.begin(), m_queue.end(),
                             [](const Pending &p) { return p.request.operation != HomeSearchOperation::warm; });
    if (next == m_queue.end())
        next = m_queue.begin();
    m_inHand = std::move(*next);
    m_queue.erase(next);
    // Passed without a move, because m_inHand still needs the id to match the reply and the whole
    // request if a warm-up is queued again.
    if (!m_worker->post(m_inHand->request))
        dispose();
}

void HomeSearchService::onReply(HomeSearchReply reply)
{
    if (!m_inHand || m_inHand->request.requestId != reply.requestId)
        return; // it timed out meanwhile
    Pending done = std::move(*m_inHand);
    m_inHand.reset();
    // More catalogues remain: the same request, with its id and deadline, goes to the back, so a
    // query that came in meanwhile runs between two loads.
    if (reply.warmContinues && !done.completion->done) {
        m_queue.push_back(std::move(done));
        pump();
        return;
    }
    pump();
    if (done.superseded)
        done.completion->finish(std::nullopt, errorOf(HomeSearchError::Kind::superseded, QStringLiteral("Search superseded")));
    else if (reply.error)
        done.completion->finish(std::nullopt, errorOf(HomeSearchError::Kind::failed, *reply.error));
    else
        done.completion->finish(std::move(reply), nullptr);
}

void HomeSearchService::onTimeout(quint64 requestId)
{
    // The late request is taken out before dispose, which fails what is left as stopped, so this
    // caller alone sees timedOut.
    std::shared_ptr<Completion> late;
    if (m_inHand && m_inHand->request.requestId == requestId) {
        late = m_inHand->completion;
        m_inHand.reset();
    } else {
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
            if (it->request.requestId == requestId) {
                late = it->completion;
                m_queue.erase(it);
                break;
            }
        }
    }
    dispose();
    if (late)
        late->finish(std::nullopt, errorOf(HomeSearchError::Kind::timedOut, QStringLiteral("Search worker timed out")));
}

void HomeSearchService::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_worker->stop();
    // Completions are gathered and the queue cleared before any caller is resumed, as one may come
    // straight back; m_disposed is already set, so send refuses it here and instance() gives a
    // fresh service.
    std::vector<std::shared_ptr<Completion>> waiting;
    if (m_inHand)
        waiting.push_back(m_inHand->completion);
    for (const Pending &p : m_queue)
        waiting.push_back(p.completion);
    m_inHand.reset();
    m_queue.clear();
    for (const auto &c : waiting)
        c->finish(std::nullopt, errorOf(HomeSearchError::Kind::stopped, QStringLiteral("Search worker stopped")));
}

QCoro::Task<> HomeSearchService::warm(SearchIndexConfig config)
{
    HomeSearchRequest request{.config = std::move(config), .operation = HomeSearchOperation::warm};
    QCoro::Task<HomeSearchReply> task = send(std::move(request));
    co_await std::move(task);
}

QCoro::Task<QList<HomeSearchHit>> HomeSearchService::query(SearchIndexConfig config, QString kind, QString query, int maxResults,
                                                           QString supersedeKey)
{
    HomeSearchRequest request{.config = std::move(config), .operation = HomeSearchOperation::query, .kind = std::move(kind),
                              .query = std::move(query), .maxResults = maxResults};
    QCoro::Task<HomeSearchReply> task = send(std::move(request), std::move(supersedeKey));
    HomeSearchReply reply = co_await std::move(task);
    co_return std::move(reply.hits);
}

QCoro::Task<std::optional<QString>> HomeSearchService::dominantLabelLanguage(SearchIndexConfig config, QStringList preferred)
{
    HomeSearchRequest request{.config = std::move(config), .operation = HomeSearchOperation::language, .kind = searchkind::movies,
                              .preferred = std::move(preferred)};
    QCoro::Task<HomeSearchReply> task = send(std::move(request));
    HomeSearchReply reply = co_await std::move(task);
    // No language is a valid answer; a catalogue that could not be read arrives as an exception
    // from the await above.
    co_return reply.language;
}

QCoro::Task<QStringList> HomeSearchService::marketRanking(SearchIndexConfig config)
{
    HomeSearchRequest request{.config = std::move(config), .operation = HomeSearchOperation::scope, .kind = searchkind::live};
    QCoro::Task<HomeSearchReply> task = send(std::move(request));
    HomeSearchReply reply = co_await std::move(task);
    co_return reply.tags;
}

QCoro::Task<QList<QJsonObject>> HomeSearchService::thematicChannels(SearchIndexConfig config, QStringList phrases)
{
    HomeSearchRequest request{.config = std::move(config), .operation = HomeSearchOperation::thematic, .kind = searchkind::live,
                              .maxResults = 12, .phrases = std::move(phrases)};
    QCoro::Task<HomeSearchReply> task = send(std::move(request));
    HomeSearchReply reply = co_await std::move(task);
    co_return std::move(reply.records);
}

} // namespace tavoro
