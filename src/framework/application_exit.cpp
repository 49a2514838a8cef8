#include "application_exit.h"

#include <QCoreApplication>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace tavoro::fw {

namespace {

struct ExitCall {
    const void *key;
    std::function<void()> fn;
};

// Never deleted: registrations made by statics are removed while statics are destroyed.
struct ExitCalls {
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<ExitCall> calls;
    // The registration whose fn is running; removing it waits until it returns.
    const void *running{nullptr};
    bool routineAdded{false};
    bool preRoutineAdded{false};
};

ExitCalls &exitCalls()
{
    static auto *registry = new ExitCalls;
    return *registry;
}

std::vector<ExitCall>::iterator findCall(ExitCalls &registry, const void *key)
{
    return std::find_if(registry.calls.begin(), registry.calls.end(), [key](const ExitCall &c) { return c.key == key; });
}

// Inside the application object's destructor. The lock is not held while a fn runs, so it may
// wait for threads that register or remove calls themselves.
void runExitCalls()
{
    ExitCalls &registry = exitCalls();
    std::vector<const void *> keys;
    {
        std::lock_guard lock(registry.mutex);
        // Post routines run once; the next application object's constructor adds it again.
        registry.routineAdded = false;
        for (const ExitCall &c : registry.calls)
            keys.push_back(c.key);
    }
    for (const void *key : keys) {
        std::function<void()> fn;
        {
            std::lock_guard lock(registry.mutex);
            const auto it = findCall(registry, key);
            if (it == registry.calls.end())
                continue;
            fn = it->fn;
            registry.running = key;
        }
        fn();
        {
            std::lock_guard lock(registry.mutex);
            registry.running = nullptr;
        }
        registry.idle.notify_all();
    }
}

// With the registry locked.
void armExitRoutine(ExitCalls &registry)
{
    if (registry.routineAdded)
        return;
    registry.routineAdded = true;
    qAddPostRoutine(runExitCalls);
}

// Run by every application object's constructor: the next end runs the calls too.
void armForNewApplication()
{
    ExitCalls &registry = exitCalls();
    std::lock_guard lock(registry.mutex);
    if (!registry.calls.empty())
        armExitRoutine(registry);
}

} // namespace

void callAtApplicationExit(const void *key, std::function<void()> fn)
{
    ExitCalls &registry = exitCalls();
    bool firstCall = false;
    {
        std::lock_guard lock(registry.mutex);
        const auto it = findCall(registry, key);
        if (it != registry.calls.end())
            it->fn = std::move(fn);
        else
            registry.calls.push_back({key, std::move(fn)});
        firstCall = !std::exchange(registry.preRoutineAdded, true);
        armExitRoutine(registry);
    }
    // Outside the lock: with an application object already there it runs at once.
    if (firstCall)
        qAddPreRoutine(armForNewApplication);
}

void removeApplicationExitCall(const void *key)
{
    ExitCalls &registry = exitCalls();
    std::unique_lock lock(registry.mutex);
    const auto it = findCall(registry, key);
    if (it != registry.calls.end())
        registry.calls.erase(it);
    registry.idle.wait(lock, [&] { return registry.running != key; });
}

} // namespace tavoro::fw
