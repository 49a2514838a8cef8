// Lookups that must not all start at once (a screen of show tiles each asking the panel for the
// show's details): at most a few run, the others wait in arrival order, and a waiting lookup is
// dropped when its view goes away. Main thread only.
#pragma once

#include <QHash>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>

namespace tavoro {

class BoundedRequestQueue {
public:
    using Job = std::function<QCoro::Task<>()>;

    explicit BoundedRequestQueue(int maxInFlight = 4);
    ~BoundedRequestQueue();

    // Runs the job once fewer than the limit run. A job of a key already waiting replaces it.
    void enqueue(qint64 key, Job job);
    // A waiting job of the key never starts; a running one finishes.
    void cancel(qint64 key);

    int running() const { return m_running; }
    int waiting() const { return int(m_waiting.size()); }

private:
    void pump();

    int m_max;
    int m_running{0};
    std::deque<qint64> m_order;
    QHash<qint64, Job> m_waiting;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
