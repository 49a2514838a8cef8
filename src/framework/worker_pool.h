// The threads background jobs run on: a configurable pool owned by its creator.
// Destroying a pool drops the jobs it has not started (their callers see JobCancelled) and waits
// for the running ones.
#pragma once

#include <QString>
#include <QThreadPool>

class QRunnable;

namespace tavoro::fw {

class WorkerPool {
public:
    // maxThreads <= 0 means one thread per processor.
    explicit WorkerPool(int maxThreads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void setMaxThreadCount(int maxThreads);
    int maxThreadCount() const { return m_pool.maxThreadCount(); }
    int activeThreadCount() const { return m_pool.activeThreadCount(); }

    // Takes ownership of job; a higher priority is started before queued jobs of lower priority.
    void start(QRunnable *job, int priority = 0);
    // Drops queued jobs and waits for running ones; the pool stays usable.
    bool shutdown(int waitMs = -1);

    // The process-wide pool for jobs that have no pool of their own; it is shut down when the
    // application object goes away.
    static WorkerPool &shared();

private:
    QThreadPool m_pool;
};

} // namespace tavoro::fw
