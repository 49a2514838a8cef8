// The threads background jobs run on: a configurable pool owned by its creator.
// Destroying a pool drops the jobs it has not started (their callers see JobCancelled) and waits
// for the running ones. A pool that lives as long as the process (a static, or never deleted)
// calls shutDownWithApplication(), so none of its threads still runs while statics are destroyed.
#pragma once

#include <QRunnable>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <utility>

namespace tavoro::fw {

class WorkerPool {
public:
    // How much lower than the event-loop thread the pool's threads run (nice steps, Linux).
    static constexpr int kBackgroundNiceness = 5;

    // maxThreads <= 0 means one thread per processor.
    explicit WorkerPool(int maxThreads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void setMaxThreadCount(int maxThreads);
    int maxThreadCount() const { return m_pool.maxThreadCount(); }
    int activeThreadCount() const { return m_pool.activeThreadCount(); }

    // Takes ownership of job (unless it is not auto-deleting); a higher priority is started
    // before queued jobs of lower priority. Jobs run below the event-loop thread's priority.
    void start(QRunnable *job, int priority = 0);
    // Drops queued jobs and waits for running ones; the pool stays usable.
    bool shutdown(int waitMs = -1);

    // Any thread. When the application object goes away the pool is shut down and its threads
    // joined; from then on the jobs it is given are dropped unrun (their callers see
    // JobCancelled), until this is called again. Before an application object exists, the next
    // one's end counts.
    void shutDownWithApplication();

    // The process-wide pool for jobs that have no pool of their own; shut down with the
    // application.
    static WorkerPool &shared();

    // Any thread. Whether no existing pool has a job running or queued.
    static bool allIdle();

private:
    QThreadPool m_pool;
    std::atomic<bool> m_closed{false};
};

// Hands a value to the shared pool's thread to be destroyed there: freeing a large list touches
// each of its elements, which the event loop's thread is spared. Only for values no other thread
// uses meanwhile, except through thread-safe shared ownership (Qt's containers, shared_ptr).
template<typename T>
void releaseOnWorker(T value)
{
    WorkerPool::shared().start(QRunnable::create([held = std::move(value)]() mutable { T dropped = std::move(held); }));
}

} // namespace tavoro::fw
