// One-shot background jobs: run fn(input) on a WorkerPool and await the result on the caller's
// thread. The input is moved into the job and the result moved out; the job shares nothing else.
//
//   auto hits = co_await fw::runInBackground(pool, items, &searchItems, {.token = token});
//
// fn takes the input (by value or const&) and optionally a const CancelToken& to poll. fn's
// captures travel with it: capture values, never references to the caller's state.
// Cancellation: when the token is cancelled the caller is resumed at once with JobCancelled,
// and the job's result, if it still comes, is dropped. A job queued but never started (its pool
// shut down) also ends in JobCancelled. Exceptions thrown by fn reach the caller unchanged.
// When options.context is destroyed before the job is back, the caller resumes with JobCancelled
// and the result is dropped, so its frames unwind: code that catches it must not touch the owner.
// The caller's thread must run a Qt event loop: the resumption is posted to it.
#pragma once

#include "cancel_token.h"
#include "worker_pool.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRunnable>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace tavoro::fw {

class JobCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "job cancelled"; }
};

struct JobOptions {
    CancelToken token{};
    // The caller's owner: when it is destroyed first, the awaiting coroutine ends in JobCancelled.
    const QObject *context = nullptr;
    // Among jobs still queued in the pool, higher starts first.
    int priority = 0;
};

namespace detail {

template<typename Fn, typename Input>
constexpr bool jobTakesToken = std::is_invocable_v<Fn &, Input &&, const CancelToken &>;

template<typename Fn, typename Input>
struct JobResultOf {
    using type = typename std::conditional_t<jobTakesToken<Fn, Input>,
                                    std::invoke_result<Fn &, Input &&, const CancelToken &>,
                                    std::invoke_result<Fn &, Input &&>>::type;
};

template<typename R>
using JobStored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

// Shared between the caller's thread and one pool thread; whoever settles first posts the
// resumption to the caller's thread, the other side's outcome is dropped.
template<typename R>
class JobState : public std::enable_shared_from_this<JobState<R>> {
public:
    JobState(CancelToken token, const QObject *context)
        : m_token(std::move(token))
        , m_context(context)
        , m_hasContext(context != nullptr)
        , m_receiver(new QObject)
    {
    }

    const CancelToken &token() const { return m_token; }

    // Pool thread.
    void settleValue(JobStored<R> value)
    {
        if (m_settled.exchange(true))
            return;
        m_value.emplace(std::move(value));
        post();
    }
    void settleError(std::exception_ptr error)
    {
        if (m_settled.exchange(true))
            return;
        m_error = std::move(error);
        post();
    }
    // Any thread.
    void settleCancelled()
    {
        if (m_settled.exchange(true))
            return;
        post();
    }

    // Caller's thread.
    void setWaiter(std::coroutine_handle<> waiter) { m_waiter = waiter; }
    JobStored<R> take()
    {
        if (m_token.isCancelled() || m_ownerGone || (!m_value && !m_error))
            throw JobCancelled();
        if (m_error)
            std::rethrow_exception(m_error);
        return std::move(*m_value);
    }

private:
    void post()
    {
        QObject *receiver = m_receiver;
        QMetaObject::invokeMethod(receiver, [self = this->shared_from_this(), receiver] {
            receiver->deleteLater();
            self->m_ownerGone = self->m_hasContext && !self->m_context;
            if (auto waiter = std::exchange(self->m_waiter, {}))
                waiter.resume();
        }, Qt::QueuedConnection);
    }

    CancelToken m_token;
    QPointer<const QObject> m_context;
    bool m_hasContext;
    bool m_ownerGone{false};
    // Lives on the caller's thread; resumption is posted to it and it is deleted after.
    QObject *m_receiver;
    std::atomic<bool> m_settled{false};
    std::optional<JobStored<R>> m_value;
    std::exception_ptr m_error;
    std::coroutine_handle<> m_waiter;
};

template<typename R, typename Input, typename Fn>
class JobRunnable final : public QRunnable {
public:
    JobRunnable(std::shared_ptr<JobState<R>> state, Input input, Fn fn)
        : m_state(std::move(state))
        , m_input(std::move(input))
        , m_fn(std::move(fn))
    {
        setAutoDelete(true);
    }
    // Deleted without running when its pool drops it.
    ~JobRunnable() override { m_state->settleCancelled(); }

    void run() override
    {
        const CancelToken &token = m_state->token();
        if (token.isCancelled())
            return;
        try {
            if constexpr (std::is_void_v<R>) {
                call(token);
                m_state->settleValue(std::monostate{});
            } else {
                m_state->settleValue(call(token));
            }
        } catch (...) {
            m_state->settleError(std::current_exception());
        }
    }

private:
    decltype(auto) call(const CancelToken &token)
    {
        if constexpr (jobTakesToken<Fn, Input>)
            return std::invoke(m_fn, std::move(m_input), token);
        else
            return std::invoke(m_fn, std::move(m_input));
    }

    std::shared_ptr<JobState<R>> m_state;
    Input m_input;
    Fn m_fn;
};

template<typename R>
struct JobAwaiter {
    std::shared_ptr<JobState<R>> state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) { state->setWaiter(waiter); }
    JobStored<R> await_resume() { return state->take(); }
};

} // namespace detail

template<typename Input, typename Fn>
auto runInBackground(WorkerPool &pool, Input input, Fn fn, JobOptions options = {})
    -> QCoro::Task<typename detail::JobResultOf<Fn, Input>::type>
{
    using R = typename detail::JobResultOf<Fn, Input>::type;
    if (options.token.isCancelled())
        throw JobCancelled();
    auto state = std::make_shared<detail::JobState<R>>(options.token, options.context);
    pool.start(new detail::JobRunnable<R, Input, Fn>(state, std::move(input), std::move(fn)), options.priority);
    options.token.onCancel([weak = std::weak_ptr<detail::JobState<R>>(state)] {
        if (auto s = weak.lock())
            s->settleCancelled();
    });
    // A named awaiter: g++ 12 may destroy a temporary in a co_await operand twice.
    detail::JobAwaiter<R> awaiter{std::move(state)};
    if constexpr (std::is_void_v<R>)
        co_await awaiter;
    else
        co_return co_await awaiter;
}

template<typename Input, typename Fn>
auto runInBackground(WorkerPool &pool, Input input, Fn fn, CancelToken token)
{
    return runInBackground(pool, std::move(input), std::move(fn), JobOptions{.token = std::move(token)});
}

} // namespace tavoro::fw
