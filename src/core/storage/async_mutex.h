// A non-re-entrant lock for coroutines on the event-loop thread. Waiters get the lock in the
// order they asked; the next waiter resumes from the event loop, not inside unlock().
#pragma once

#include <coroutine>
#include <deque>

namespace tavoro {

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
        void await_suspend(std::coroutine_handle<> handle) { m_mutex.m_waiters.push_back(handle); }
        Guard await_resume() noexcept { return Guard(&m_mutex); }

    private:
        AsyncMutex &m_mutex;
    };

    AsyncMutex() = default;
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
    bool m_locked{false};
    std::deque<std::coroutine_handle<>> m_waiters;
};

} // namespace tavoro
