// Cooperative cancellation shared between the caller and the work it started.
// isCancelled() may be polled from any thread; cancel() and onCancel() belong to the owner's thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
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
        for (auto &[id, cb] : callbacks)
            cb();
    }
    bool isCancelled() const { return m_state->cancelled; }
    // Runs at once if already cancelled (and returns 0). The id returned otherwise lets a caller
    // whose work ended first drop cb, so a long-lived token does not collect them.
    std::uint64_t onCancel(std::function<void()> cb) const
    {
        if (m_state->cancelled) {
            cb();
            return 0;
        }
        const std::uint64_t id = m_state->nextId++;
        m_state->callbacks.emplace_back(id, std::move(cb));
        return id;
    }
    void removeOnCancel(std::uint64_t id) const
    {
        auto &cbs = m_state->callbacks;
        std::erase_if(cbs, [id](const auto &entry) { return entry.first == id; });
    }
    std::size_t pendingCallbacks() const { return m_state->callbacks.size(); }

private:
    struct State {
        std::atomic<bool> cancelled{false};
        std::uint64_t nextId{1};
        std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    };
    std::shared_ptr<State> m_state;
};

} // namespace tavoro::fw
