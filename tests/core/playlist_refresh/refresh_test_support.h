// Running refresh coroutines on the fake clock, and the failures panels answer with.
#pragma once

#include "framework/clock.h"
#include "framework/http_error.h"

#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace tavoro::testing {

// Runs the task to its end; `step` moves things on and says false when time is up.
template<typename T>
T runWithSteps(QCoro::Task<T> task, const std::function<bool(const bool &done)> &step)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto wrap = [](QCoro::Task<T> t, std::optional<T> &out, std::exception_ptr &err, bool &finished) -> QCoro::Task<> {
        try {
            out.emplace(co_await std::move(t));
        } catch (...) {
            err = std::current_exception();
        }
        finished = true;
    };
    auto running = wrap(std::move(task), result, error, done);
    while (!done && step(done)) {
    }
    if (error)
        std::rethrow_exception(error);
    if (!result)
        throw std::runtime_error("task did not finish in time");
    return std::move(*result);
}

// Without sockets: the fake clock moves in steps of 100 ms whenever nothing else can happen.
template<typename T>
T driveOnFakeClock(QCoro::Task<T> task, fw::FakeClock &clock, int maxSteps = 20000)
{
    int steps = 0;
    return runWithSteps(std::move(task), [&](const bool &done) {
        QCoreApplication::processEvents();
        if (!done && clock.pendingTimers() > 0)
            clock.advance(std::chrono::milliseconds(100));
        return ++steps < maxSteps;
    });
}

// With real sockets: the fake clock moves only while a fake timer is waiting; the network
// answers in real time meanwhile.
template<typename T>
T driveWithNetwork(QCoro::Task<T> task, fw::FakeClock &clock, std::chrono::seconds limit = std::chrono::seconds(120))
{
    QElapsedTimer elapsed;
    elapsed.start();
    return runWithSteps(std::move(task), [&](const bool &done) {
        waitUntil([&] { return done || clock.pendingTimers() > 0; }, std::chrono::milliseconds(200));
        if (!done && clock.pendingTimers() > 0)
            clock.advance(std::chrono::milliseconds(100));
        return elapsed.elapsed() < std::chrono::milliseconds(limit).count();
    });
}

inline fw::HttpError httpStatusError(int status, QByteArray contentType = "application/json")
{
    fw::HttpResponse response;
    response.statusCode = status;
    response.headers.push_back({"content-type", contentType});
    return fw::HttpError(fw::HttpFailureKind::badResponse, {}, response);
}

inline fw::HttpError httpTimeout()
{
    return fw::HttpError(fw::HttpFailureKind::receiveTimeout, {});
}

} // namespace tavoro::testing
