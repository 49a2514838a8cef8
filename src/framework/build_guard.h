// For asynchronous cell builds: after an await, whether this build is still the cell's current
// one, and a wait that ends only when it is overtaken (a cell that has nothing to show yet stays
// loading without leaving a suspended build behind).
//
//   fw::BuildGuard guard(ref);
//   if (stillDownloading) co_await guard.holdUntilOvertaken();   // throws BuildOvertaken at the end
//   auto list = co_await readList();
//   guard.check();                                               // throws when a rebuild came meanwhile
#pragma once

#include "cells.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>

namespace tavoro::fw {

// Thrown into a build that a newer build (or the cell's disposal) overtook; the cell never
// shows it, since only the newest build's outcome is kept.
class BuildOvertaken : public std::exception {
public:
    const char *what() const noexcept override { return "build overtaken"; }
};

class BuildGuard {
    struct State {
        bool stale{false};
        std::coroutine_handle<> waiter;
    };

public:
    explicit BuildGuard(Ref &ref) : m_state(std::make_shared<State>())
    {
        ref.onDispose([state = m_state] {
            state->stale = true;
            // Resumed later: the cell is between builds right now.
            if (auto waiter = std::exchange(state->waiter, {}))
                QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); },
                                          Qt::QueuedConnection);
        });
    }

    bool stale() const { return m_state->stale; }
    void check() const
    {
        if (m_state->stale)
            throw BuildOvertaken();
    }

    struct Hold {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->stale; }
        void await_suspend(std::coroutine_handle<> h) { state->waiter = h; }
        void await_resume() const { throw BuildOvertaken(); }
    };
    // co_await it: never resumes normally; throws BuildOvertaken once the build is overtaken.
    Hold holdUntilOvertaken() const { return Hold{m_state}; }

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavoro::fw
