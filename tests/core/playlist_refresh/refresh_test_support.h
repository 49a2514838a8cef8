// Running refresh coroutines on the fake clock, and the failures panels answer with.
#pragma once

#include "framework/clock.h"
#include "framework/http_error.h"

#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace tavoro::testing {

// Runs the task, moving the fake clock on in steps of 100 ms whenever nothing else can happen.
template<typename T>
T driveOnFakeClock(QCoro::Task<T> task, fw::FakeClock &clock, int maxSteps = 20000)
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
    for (int i = 0; i < maxSteps && !done; ++i) {
        QCoreApplication::processEvents();
        if (!done && clock.pendingTimers() > 0)
            clock.advance(std::chrono::milliseconds(100));
    }
    if (error)
        std::rethrow_exception(error);
    if (!result)
        throw std::runtime_error("task did not finish on the fake clock");
    return std::move(*result);
}

// The same while real sockets are in use: the fake clock moves only once the event loop has
// nothing else to do for a moment, or a fake timer is waiting.
template<typename T>
T driveWithNetwork(QCoro::Task<T> task, fw::FakeClock &clock, std::chrono::seconds limit = std::chrono::seconds(120))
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
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done && elapsed.elapsed() < std::chrono::milliseconds(limit).count()) {
        waitUntil([&] { return done || clock.pendingTimers() > 0; }, std::chrono::milliseconds(200));
        if (!done && clock.pendingTimers() > 0)
            clock.advance(std::chrono::milliseconds(100));
    }
    if (error)
        std::rethrow_exception(error);
    if (!result)
        throw std::runtime_error("task did not finish in time");
    return std::move(*result);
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
