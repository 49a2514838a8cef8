// A non-re-entrant lock for coroutines on the event-loop thread. Waiters get the lock in the
// order they asked; the next waiter resumes from the event loop, not inside unlock().
// A lock destroyed while coroutines wait for it resumes them (from the event loop) with
// AsyncMutexGone, so their frames unwind instead of staying parked for ever; code that catches
// it must not touch the lock's owner.
#pragma once

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>

namespace tavoro {

class AsyncMutexGone : public std::exception {
public:
    const char *what() const noexcept override { return "lock gone"; }
};

class AsyncMutex {
public:
    class Guard {
    public:
        Guard() = default;
        explicit Guard(AsyncMutex *mutex) : m_mutex(mutex) {}
        Guard(Guard &&other) noexcept : m_mutex(other.m_mutex) { other.m_mutex = nullptr; }
        Guard &operator=(Guard &&other) noexcept
        {
            if (this != &other) {
                release();
                m_mutex = other.m_mutex;
                other.m_mutex = nullptr;
            }
            return *this;
        }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        ~Guard() { release(); }
        void release()
        {
            if (m_mutex) {
                m_mutex->unlock();
                m_mutex = nullptr;
            }
        }

    private:
        AsyncMutex *m_mutex{nullptr};
    };

    class LockAwaiter {
    public:
        explicit LockAwaiter(AsyncMutex &mutex) : m_mutex(mutex) {}
        bool await_ready() noexcept { return m_mutex.tryLock(); }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_gone = std::make_shared<bool>(false);
            m_mutex.m_waiters.push_back({handle, m_gone});
        }
        Guard await_resume()
        {
            if (m_gone && *m_gone)
                throw AsyncMutexGone();
            return Guard(&m_mutex);
        }

    private:
        AsyncMutex &m_mutex;
        std::shared_ptr<bool> m_gone;
    };

    AsyncMutex() = default;
    ~AsyncMutex();
    AsyncMutex(const AsyncMutex &) = delete;
    AsyncMutex &operator=(const AsyncMutex &) = delete;

    // auto guard = co_await mutex.lock();
    LockAwaiter lock() { return LockAwaiter(*this); }
    bool tryLock()
    {
        if (m_locked)
            return false;
        m_locked = true;
        return true;
    }
    void unlock();
    bool isLocked() const { return m_locked; }
    std::size_t waiting() const { return m_waiters.size(); }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        std::shared_ptr<bool> gone;
    };
    bool m_locked{false};
    std::deque<Waiter> m_waiters;
};

} // namespace tavoro
