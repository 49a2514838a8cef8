#include "worker_pool.h"

#include <QCoreApplication>
#include <QThread>

namespace tavoro::fw {

namespace {
WorkerPool *g_sharedWorkerPool = nullptr;

void shutDownSharedWorkerPool()
{
    if (g_sharedWorkerPool)
        g_sharedWorkerPool->shutdown();
}
} // namespace

WorkerPool::WorkerPool(int maxThreads)
{
    setMaxThreadCount(maxThreads);
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::setMaxThreadCount(int maxThreads)
{
    m_pool.setMaxThreadCount(maxThreads > 0 ? maxThreads : std::max(1, QThread::idealThreadCount()));
}

void WorkerPool::start(QRunnable *job, int priority)
{
    m_pool.start(job, priority);
}

bool WorkerPool::shutdown(int waitMs)
{
    // Queued runnables are deleted unrun; their destructors report the cancellation.
    m_pool.clear();
    return m_pool.waitForDone(waitMs);
}

WorkerPool &WorkerPool::shared()
{
    // Never deleted: it is emptied with the application object, before static destructors run.
    static WorkerPool *pool = [] {
        g_sharedWorkerPool = new WorkerPool();
        qAddPostRoutine(shutDownSharedWorkerPool);
        return g_sharedWorkerPool;
    }();
    return *pool;
}

} // namespace tavoro::fw
