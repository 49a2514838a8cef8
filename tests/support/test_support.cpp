#include "test_support.h"

#include <stdexcept>

namespace tavoro::testing {

bool waitUntil(const std::function<bool()> &pred, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void runTask(QCoro::Task<> task, std::chrono::milliseconds timeout)
{
    bool done = false;
    std::exception_ptr error;
    auto wrapper = [](QCoro::Task<> t, bool &finished, std::exception_ptr &err) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            err = std::current_exception();
        }
        finished = true;
    };
    auto w = wrapper(std::move(task), done, error);
    waitUntil([&] { return done; }, timeout);
    if (error)
        std::rethrow_exception(error);
    if (!done)
        throw std::runtime_error("task did not finish in time");
}

TempDir::TempDir()
{
    m_dir.setAutoRemove(true);
}

} // namespace tavoro::testing
