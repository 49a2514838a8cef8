#include "worker_pool.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace tavoro::fw {

namespace {

// Pools to shut down with the application. Never deleted: static pools leave it while statics
// are destroyed.
struct ExitPools {
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<WorkerPool *> pools;
    // The pool the exit routine is waiting for; its destructor waits until it is done.
    WorkerPool *current{nullptr};
    bool routineAdded{false};
};

ExitPools &exitPools()
{
    static auto *registry = new ExitPools;
    return *registry;
}

bool registered(const ExitPools &registry, WorkerPool *pool)
{
    return std::find(registry.pools.begin(), registry.pools.end(), pool) != registry.pools.end();
}

} // namespace

// Runs inside the application object's destructor. The lock is not held while a pool waits for
// its jobs, so a job may still start others (they are dropped) or touch other pools.
void WorkerPool::shutDownPoolsWithApplication()
{
    ExitPools &registry = exitPools();
    std::vector<WorkerPool *> pools;
    {
        std::lock_guard lock(registry.mutex);
        // Post routines run once per application object; the next registration adds it again.
        registry.routineAdded = false;
        pools = registry.pools;
        for (WorkerPool *pool : pools)
            pool->m_closed = true;
    }
    for (WorkerPool *pool : pools) {
        {
            std::lock_guard lock(registry.mutex);
            if (!registered(registry, pool))
                continue;
            registry.current = pool;
        }
        pool->shutdown();
        {
            std::lock_guard lock(registry.mutex);
            registry.current = nullptr;
        }
        registry.idle.notify_all();
    }
}

WorkerPool::WorkerPool(int maxThreads)
{
    setMaxThreadCount(maxThreads);
}

WorkerPool::~WorkerPool()
{
    {
        ExitPools &registry = exitPools();
        std::unique_lock lock(registry.mutex);
        std::erase(registry.pools, this);
        registry.idle.wait(lock, [&] { return registry.current != this; });
    }
    shutdown();
}

void WorkerPool::setMaxThreadCount(int maxThreads)
{
    m_pool.setMaxThreadCount(maxThreads > 0 ? maxThreads : std::max(1, QThread::idealThreadCount()));
}

void WorkerPool::start(QRunnable *job, int priority)
{
    if (m_closed) {
        // Dropped as a shut-down pool drops its queue: the job's destructor reports it.
        if (job->autoDelete())
            delete job;
        return;
    }
    m_pool.start(job, priority);
}

bool WorkerPool::shutdown(int waitMs)
{
    // Queued runnables are deleted unrun; their destructors report the cancellation.
    m_pool.clear();
    return m_pool.waitForDone(waitMs);
}

void WorkerPool::shutDownWithApplication()
{
    ExitPools &registry = exitPools();
    std::lock_guard lock(registry.mutex);
    if (!registered(registry, this))
        registry.pools.push_back(this);
    m_closed = false;
    if (!registry.routineAdded) {
        registry.routineAdded = true;
        qAddPostRoutine(&WorkerPool::shutDownPoolsWithApplication);
    }
}

WorkerPool &WorkerPool::shared()
{
    // Never deleted: it is emptied with the application object, before static destructors run.
    static WorkerPool *pool = [] {
        auto *created = new WorkerPool();
        created->shutDownWithApplication();
        return created;
    }();
    return *pool;
}

} // namespace tavoro::fw
