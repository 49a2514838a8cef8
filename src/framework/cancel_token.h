// Cooperative cancellation shared between the caller and the work it started.
// isCancelled() may be polled from any thread; cancel() and onCancel() belong to the owner's thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace tavoro::fw {

class CancelToken {
public:
    CancelToken() : m_state(std::make_shared<State>()) {}

    void cancel() const
    {
        if (m_state->cancelled.exchange(true))
            return;
        auto callbacks = std::move(m_state->callbacks);
        for (auto &cb : callbacks)
            cb();
    }
    bool isCancelled() const { return m_state->cancelled; }
    // Runs at once if already cancelled.
    void onCancel(std::function<void()> cb) const
    {
        if (m_state->cancelled)
            cb();
        else
            m_state->callbacks.push_back(std::move(cb));
    }

private:
    struct State {
        std::atomic<bool> cancelled{false};
        std::vector<std::function<void()>> callbacks;
    };
    std::shared_ptr<State> m_state;
};

} // namespace tavoro::fw
