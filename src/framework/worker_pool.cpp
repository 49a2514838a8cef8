#include "worker_pool.h"

#include "application_exit.h"

#include <QRunnable>
#include <QThread>

namespace tavoro::fw {

WorkerPool::WorkerPool(int maxThreads)
{
    setMaxThreadCount(maxThreads);
}

WorkerPool::~WorkerPool()
{
    removeApplicationExitCall(this);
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
    m_closed = false;
    callAtApplicationExit(this, [this] {
        m_closed = true;
        shutdown();
    });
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
