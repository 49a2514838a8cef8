// Helpers for tests: run coroutines to completion, spin the event loop, temp folders.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace tavoro::testing {

// The account backend of a test that starts none: a closed local port, so nothing reaches the
// real service and a failed call fails at once.
inline constexpr char kClosedBackendUrl[] = "http://127.0.0.1:9";
inline void useClosedBackend() { qputenv("TAVORO_BACKEND_URL", kClosedBackendUrl); }
// The same for TMDB: a test that wants answers starts a fake and names it.
inline void useClosedTmdb() { qputenv("TAVORO_TMDB_URL", kClosedBackendUrl); }

// Processes events until pred() is true or the timeout passes; returns pred().
bool waitUntil(const std::function<bool()> &pred, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Runs the task's event loop until it finishes and returns its value.
template<typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    std::optional<T> result;
    std::exception_ptr error;
    auto wrapper = [](QCoro::Task<T> t, std::optional<T> &out, std::exception_ptr &err) -> QCoro::Task<> {
        try {
            out.emplace(co_await std::move(t));
        } catch (...) {
            err = std::current_exception();
        }
    };
    bool done = false;
    auto w = wrapper(std::move(task), result, error);
    w.then([&done] { done = true; });
    waitUntil([&] { return done; }, timeout);
    if (error)
        std::rethrow_exception(error);
    if (!result)
        throw std::runtime_error("task did not finish in time");
    return std::move(*result);
}

void runTask(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Folder that lives for the duration of a test.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The local time zone set to a POSIX rule (TZ, e.g. "<IST>-5:30") for as long as it lives.
class ScopedZone {
public:
    explicit ScopedZone(const QByteArray &rule);
    ~ScopedZone();
    ScopedZone(const ScopedZone &) = delete;
    ScopedZone &operator=(const ScopedZone &) = delete;

private:
    std::optional<QByteArray> m_previous;
};

// Local time near midday for as long as it lives (TZ set to a whole-hour offset from UTC): a
// test that builds a guide around now and reads it by day stays clear of midnight, whatever hour
// it runs at.
class ScopedMiddayZone : public ScopedZone {
public:
    ScopedMiddayZone();
};

} // namespace tavoro::testing
