/*
 * Runs queued items one by one on a thread of its own. enqueue() adds an item and wakes loop(),
 * while deliver() sends results the other way, to an object living on the thread that built the
 * worker. One mutex guards the queue and the stopped flag; after stop() sets that flag, nothing
 * more is accepted.
 */
#include "long_lived_worker.h"

#include "application_exit.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

namespace tavoro::fw {

LongLivedWorkerBase::LongLivedWorkerBase(QString name)
    : m_name(std::move(name))
    , m_receiver(std::make_unique<QObject>())
{
}

LongLivedWorkerBase::~LongLivedWorkerBase()
{
    removeApplicationExitCall(this);
    stop();
    // Deleting the receiver discards deliveries still queued for the owner's thread.
    m_receiver.reset();
}

void LongLivedWorkerBase::startThread(std::function<void()> threadStart, std::function<void()> threadEnd)
{
    // Stored before the thread starts, because loop() reads them without the lock.
    m_threadStart = std::move(threadStart);
    m_threadEnd = std::move(threadEnd);
    m_thread.reset(QThread::create([this] { loop(); }));
    m_thread->setObjectName(m_name);
    m_thread->start();
}

void LongLivedWorkerBase::loop()
{
    if (m_threadStart)
        m_threadStart();
    for (;;) {
        Item item;
        {
            std::unique_lock lock(m_mutex);
            // The condition is tested before sleeping, so an item queued earlier is not missed,
            // and a spurious wake-up just sleeps again.
            m_wake.wait(lock, [this] { return m_stopped || !m_queue.empty(); });
            if (m_stopped)
                break;
            item = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Runs without the mutex, so others can enqueue meanwhile and a handler can post to its
        // own worker.
        item.run();
    }
    if (m_threadEnd)
        m_threadEnd();
}

bool LongLivedWorkerBase::enqueue(Item item)
{
    {
        std::lock_guard lock(m_mutex);
        // Checked under the lock stop() uses: an item is either refused here or among those stop()
        // drops.
        if (m_stopped)
            return false;
        m_queue.push_back(std::move(item));
    }
    m_wake.notify_one();
    return true;
}

void LongLivedWorkerBase::deliver(std::function<void()> fn) const
{
    QMetaObject::invokeMethod(m_receiver.get(), std::move(fn), Qt::QueuedConnection);
}

bool LongLivedWorkerBase::isStopped() const
{
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

std::size_t LongLivedWorkerBase::queuedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

void LongLivedWorkerBase::stop()
{
    // Swapped out under the lock and called after it, so a dropped callback may use this worker
    // without deadlock.
    std::deque<Item> dropped;
    bool first = false;
    {
        std::lock_guard lock(m_mutex);
        first = !m_stopped;
        m_stopped = true;
        dropped.swap(m_queue);
    }
    if (first) {
        m_wake.notify_one();
        // Lets a long message in hand give up early.
        m_stopping.cancel();
    }
    for (auto &item : dropped) {
        if (item.dropped)
            item.dropped();
    }
    // A handler that stops its own worker cannot wait for itself; the owner's stop() joins later.
    if (m_thread && QThread::currentThread() != m_thread.get())
        m_thread->wait();
}

void LongLivedWorkerBase::stopWithApplication()
{
    callAtApplicationExit(this, [this] { stop(); });
}

void LongLivedWorkerBase::logFailure() const
{
    // The failure's text may quote message contents; only the worker is named.
    qWarning().noquote() << "[WORKER]" << m_name << "a message failed";
}

} // namespace tavoro::fw
