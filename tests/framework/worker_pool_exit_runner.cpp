// Child process of the worker pool exit test: pools and a worker that live as long as the
// process, an application object that goes away while their jobs run, and jobs given afterwards.
// Prints what went wrong and exits non-zero on any fault.

#include "framework/long_lived_worker.h"
#include "framework/worker_pool.h"

#include <QCoreApplication>
#include <QDir>
#include <QRunnable>
#include <QThread>

#include <atomic>
#include <cstdio>

using tavoro::fw::LongLivedWorker;
using tavoro::fw::WorkerPool;

namespace {

qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// A joined thread may take a moment to leave the process; an idle pool thread stays for 30 s.
bool threadsBackTo(qsizetype count)
{
    for (int i = 0; i < 200 && threadCount() != count; ++i)
        QThread::msleep(10);
    return threadCount() == count;
}

struct Counters {
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<int> dropped{0};
};

// Counts whether it ran; a job deleted unrun counts as dropped.
class CountingJob : public QRunnable {
public:
    CountingJob(Counters &counters, int sleepMs) : m_counters(counters), m_sleepMs(sleepMs) {}
    ~CountingJob() override
    {
        if (!m_ran)
            ++m_counters.dropped;
    }
    void run() override
    {
        m_ran = true;
        ++m_counters.started;
        QThread::msleep(m_sleepMs);
        ++m_counters.finished;
    }

private:
    Counters &m_counters;
    int m_sleepMs;
    bool m_ran{false};
};

int faults = 0;

void expect(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fault: %s\n", what);
        ++faults;
    }
}

} // namespace

int main(int argc, char **argv)
{
    const qsizetype threadsBefore = threadCount();
    Counters counters;
    // registered before any application object exists, as a static made early would be
    auto *early = new WorkerPool(1);
    early->shutDownWithApplication();
    auto *worker = new LongLivedWorker<int, int>(QStringLiteral("exit"), [&counters](const tavoro::fw::CancelToken &) {
        return [&counters](int &sleepMs) {
            ++counters.started;
            QThread::msleep(sleepMs);
            ++counters.finished;
            return sleepMs;
        };
    });
    worker->stopWithApplication();
    auto *app = new QCoreApplication(argc, argv);
    WorkerPool &shared = WorkerPool::shared();
    worker->post(300);
    shared.start(new CountingJob(counters, 300));
    early->start(new CountingJob(counters, 300));
    // queued behind the early pool's only thread
    early->start(new CountingJob(counters, 0));
    while (counters.started < 3)
        QThread::msleep(5);
    delete app;

    expect(counters.finished == 3, "the running jobs finished before the application was gone");
    expect(worker->isStopped(), "the worker stopped with the application");
    expect(counters.dropped == 1, "the queued job was dropped unrun");
    expect(shared.activeThreadCount() == 0 && early->activeThreadCount() == 0, "no pool thread is active");
    expect(threadsBackTo(threadsBefore), "every pool thread was joined");

    shared.start(new CountingJob(counters, 0));
    early->start(new CountingJob(counters, 0));
    QThread::msleep(50);
    expect(!worker->post(0), "the stopped worker takes no message");
    expect(counters.started == 3 && counters.dropped == 3, "jobs given after the application are dropped");
    expect(threadsBackTo(threadsBefore), "no thread started after the application");

    // a registered pool destroyed before the application goes away leaves the exit list
    auto *again = new QCoreApplication(argc, argv);
    auto *shortLived = new WorkerPool(1);
    shortLived->shutDownWithApplication();
    shortLived->start(new CountingJob(counters, 0));
    delete shortLived;
    early->shutDownWithApplication();
    early->start(new CountingJob(counters, 0));
    delete again;
    expect(counters.finished == 5, "a pool registered again runs jobs until the next application ends");
    expect(threadsBackTo(threadsBefore), "every pool thread was joined after the second application");

    delete worker;
    if (faults == 0)
        std::printf("worker pools shut down with the application\n");
    return faults == 0 ? 0 : 1;
}
