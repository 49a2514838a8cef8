// A dedicated thread that handles messages one at a time, in the order they were sent, and posts
// replies back to the thread that created it (its owner's thread). Its state is built on the
// worker thread by a factory and never touched from outside; messages and replies are moved
// across, nothing else is shared.
//
//   LongLivedWorker<SearchMessage, SearchReply> worker("search", [](const CancelToken &stopping) {
//       return [index = SearchIndex()](SearchMessage &m) mutable { return index.handle(m); };
//   });
//   worker.post(LoadChunk{...});                     // reply goes to the reply handler, if any
//   auto hits = co_await worker.request(Query{...}); // reply comes back to this coroutine
//
// stop() (also run by the destructor) drops queued messages, cancels the stop token the factory
// got, waits for the message in hand and joins the thread. Requests dropped by stop() resume
// with WorkerStopped. Destroying the worker resumes every request still waiting with
// WorkerStopped before it returns, so the callers' frames unwind; reply and error handlers are
// not called any more.
#pragma once

#include "cancel_token.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class QThread;

namespace tavoro::fw {

class WorkerStopped : public std::exception {
public:
    const char *what() const noexcept override { return "worker stopped"; }
};

// The thread, queue and delivery machinery shared by every LongLivedWorker.
class LongLivedWorkerBase {
public:
    const QString &name() const { return m_name; }
    bool isStopped() const;
    // Messages waiting, not counting the one being handled.
    std::size_t queuedCount() const;
    void stop();
    // Any thread. For a worker that lives as long as the process: stopped and joined when the
    // application object goes away, before static destructors run.
    void stopWithApplication();

protected:
    struct Item {
        std::function<void()> run;     // worker thread
        std::function<void()> dropped; // stopping thread; may be empty
    };

    explicit LongLivedWorkerBase(QString name);
    ~LongLivedWorkerBase();

    // Starts the thread; threadStart and threadEnd run on it around the message loop.
    void startThread(std::function<void()> threadStart, std::function<void()> threadEnd);
    // False when already stopped (item is dropped unrun).
    bool enqueue(Item item);
    // Runs fn on the owner's thread, unless the worker is destroyed first. Any thread.
    void deliver(std::function<void()> fn) const;
    const CancelToken &stopping() const { return m_stopping; }
    void logFailure() const;

private:
    void loop();

    QString m_name;
    CancelToken m_stopping;
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<QThread> m_thread;
    std::function<void()> m_threadStart;
    std::function<void()> m_threadEnd;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Item> m_queue;
    bool m_stopped{false};
};

template<typename Message, typename Reply>
class LongLivedWorker final : public LongLivedWorkerBase {
public:
    using Handler = std::function<Reply(Message &)>;
    // Runs once on the worker thread; the handler it returns owns the worker's state.
    using HandlerFactory = std::function<Handler(const CancelToken &stopping)>;

    LongLivedWorker(QString name, HandlerFactory factory)
        : LongLivedWorkerBase(std::move(name))
        , m_factory(std::move(factory))
    {
        startThread([this] { buildHandler(); }, [this] { m_handler.reset(); });
    }
    ~LongLivedWorker()
    {
        stop();
        // Replies still queued for the owner's thread are dropped with the base's receiver.
        for (const auto &waiting : std::exchange(m_waiting, {})) {
            if (auto state = waiting.lock())
                state->settle(Outcome{});
        }
    }

    // Owner's thread. Replies to posted messages go here; without a handler they are dropped.
    void setReplyHandler(std::function<void(Reply)> fn) { m_onReply = std::move(fn); }
    // Owner's thread. Failures of posted messages go here; without a handler they are logged.
    void setErrorHandler(std::function<void(std::exception_ptr)> fn) { m_onError = std::move(fn); }

    // Any thread; false when the worker is stopped.
    bool post(Message message)
    {
        auto box = std::make_shared<Message>(std::move(message));
        return enqueue({[this, box] {
            auto outcome = std::make_shared<Outcome>(handle(*box));
            deliver([this, outcome] {
                if (outcome->error) {
                    if (m_onError)
                        m_onError(outcome->error);
                    else
                        logFailure();
                } else if (m_onReply) {
                    m_onReply(std::move(*outcome->reply));
                }
            });
        }, {}});
    }

    // Owner's thread. Throws WorkerStopped when the worker stops before handling the message,
    // or what the handler threw.
    QCoro::Task<Reply> request(Message message)
    {
        auto state = std::make_shared<RequestState>();
        auto box = std::make_shared<Message>(std::move(message));
        const bool queued = enqueue({
            [this, box, state] {
                auto outcome = std::make_shared<Outcome>(handle(*box));
                deliver([state, outcome] { state->settle(std::move(*outcome)); });
            },
            [this, state] { deliver([state] { state->settle(Outcome{}); }); },
        });
        if (!queued)
            throw WorkerStopped();
        std::erase_if(m_waiting, [](const std::weak_ptr<RequestState> &w) {
            auto state = w.lock();
            return !state || state->settled;
        });
        m_waiting.push_back(state);
        // A named awaiter: g++ 12 may destroy a temporary in a co_await operand twice.
        RequestAwaiter awaiter{std::move(state)};
        co_return co_await awaiter;
    }

private:
    struct Outcome {
        std::optional<Reply> reply;
        std::exception_ptr error;
    };

    // Owner's thread only.
    struct RequestState {
        std::optional<Outcome> outcome;
        std::coroutine_handle<> waiter;
        bool settled{false};
        // The first outcome counts; a later one (a reply queued before the worker died) is dropped.
        void settle(Outcome o)
        {
            if (settled)
                return;
            settled = true;
            outcome.emplace(std::move(o));
            if (auto w = std::exchange(waiter, {}))
                w.resume();
        }
    };

    struct RequestAwaiter {
        std::shared_ptr<RequestState> state;
        bool await_ready() const noexcept { return state->settled; }
        void await_suspend(std::coroutine_handle<> waiter) { state->waiter = waiter; }
        Reply await_resume()
        {
            Outcome &o = *state->outcome;
            if (o.error)
                std::rethrow_exception(o.error);
            if (!o.reply)
                throw WorkerStopped();
            return std::move(*o.reply);
        }
    };

    // Worker thread.
    void buildHandler()
    {
        try {
            m_handler = m_factory(stopping());
        } catch (...) {
            m_factoryError = std::current_exception();
        }
        m_factory = {};
    }

    // Worker thread.
    Outcome handle(Message &message)
    {
        Outcome outcome;
        try {
            if (m_factoryError)
                std::rethrow_exception(m_factoryError);
            outcome.reply.emplace((*m_handler)(message));
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }

    HandlerFactory m_factory;
    std::optional<Handler> m_handler;
    std::exception_ptr m_factoryError;
    std::function<void(Reply)> m_onReply;
    std::function<void(std::exception_ptr)> m_onError;
    // Requests not yet resumed; owner's thread.
    std::vector<std::weak_ptr<RequestState>> m_waiting;
};

} // namespace tavoro::fw
