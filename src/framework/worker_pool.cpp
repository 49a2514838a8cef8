#include "worker_pool.h"

#include "application_exit.h"

#include <QRunnable>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tavoro::fw {

namespace {

// Background threads yield to the event-loop thread: on a two-core machine a refresh's workers
// would otherwise keep the interface waiting for a core. Linux gives each thread its own nice
// value; Qt's thread priorities do nothing there for ordinary threads.
void lowerThisThreadOnce()
{
#ifdef Q_OS_LINUX
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int mainNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    const int target = (errno == 0 ? mainNice : 0) + WorkerPool::kBackgroundNiceness;
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, tid);
    if (errno == 0 && current < target)
        ::setpriority(PRIO_PROCESS, tid, target);
#endif
}

// Runs a job on a lowered thread; dropped unrun, it drops the job the same way the pool would.
class BackgroundJob final : public QRunnable {
public:
    explicit BackgroundJob(QRunnable *job)
        : m_job(job)
    {
        setAutoDelete(true);
    }
    ~BackgroundJob() override
    {
        if (m_job->autoDelete())
            delete m_job;
    }
    void run() override
    {
        lowerThisThreadOnce();
        m_job->run();
    }

private:
    QRunnable *m_job;
};

struct PoolRegistry {
    std::mutex mutex;
    std::vector<WorkerPool *> pools;
};

// Never deleted: pools that are statics leave it while statics are destroyed.
PoolRegistry &poolRegistry()
{
    static auto *registry = new PoolRegistry;
    return *registry;
}

} // namespace

WorkerPool::WorkerPool(int maxThreads)
{
    setMaxThreadCount(maxThreads);
    PoolRegistry &registry = poolRegistry();
    std::lock_guard lock(registry.mutex);
    registry.pools.push_back(this);
}

WorkerPool::~WorkerPool()
{
    {
        PoolRegistry &registry = poolRegistry();
        std::lock_guard lock(registry.mutex);
        std::erase(registry.pools, this);
    }
    removeApplicationExitCall(this);
    shutdown();
}

bool WorkerPool::allIdle()
{
    PoolRegistry &registry = poolRegistry();
    std::lock_guard lock(registry.mutex);
    // waitForDone with no wait: true when nothing runs and nothing is queued
    return std::all_of(registry.pools.begin(), registry.pools.end(), [](WorkerPool *p) { return p->m_pool.waitForDone(0); });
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
    m_pool.start(new BackgroundJob(job), priority);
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
