// The foreground flag of the application, the gate that can hold network steps back while it
// is in the background (created open, so nothing waits), and runWhileForeground.
#pragma once

#include "framework/cells.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

namespace tavoro {

class AppInForeground : public fw::Notifier<bool> {
public:
    bool build() override { return true; }
    void set(bool inForeground) { setState(inForeground); }
};
inline const auto appInForegroundProvider = fw::NotifierProvider<AppInForeground>({.name = "appInForegroundProvider"});

class AppForegroundGate : public QObject {
    Q_OBJECT

public:
    explicit AppForegroundGate(bool enabled = false, QObject *parent = nullptr) : QObject(parent), m_enabled(enabled) {}

    bool enabled() const { return m_enabled; }
    bool inForeground() const { return m_inForeground; }
    int backgroundGeneration() const { return m_backgroundGeneration; }

    void onBackground();
    void onForeground();
    // Completes at once unless the gate is enabled and in the background.
    QCoro::Task<> waitUntilForeground();

Q_SIGNALS:
    void foregroundReached();

private:
    bool m_enabled;
    bool m_inForeground{true};
    int m_backgroundGeneration{0};
};

inline const auto appForegroundGateProvider = fw::Provider<std::shared_ptr<AppForegroundGate>>(
    [](fw::Ref &) { return std::make_shared<AppForegroundGate>(false); }, {.name = "appForegroundGateProvider"});

// Runs action; with an enabled gate it first waits for the foreground, and a failure while the
// app went to the background is retried once after the next return.
template<typename T>
QCoro::Task<T> runWhileForeground(AppForegroundGate *gate, std::function<QCoro::Task<T>()> action)
{
    if (!gate || !gate->enabled())
        co_return co_await action();
    co_await gate->waitUntilForeground();
    const int generation = gate->backgroundGeneration();
    std::exception_ptr failure;
    try {
        co_return co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (generation == gate->backgroundGeneration() && gate->inForeground())
        std::rethrow_exception(failure);
    co_await gate->waitUntilForeground();
    co_return co_await action();
}

} // namespace tavoro

namespace tavoro {

// False until the intro has ended or was skipped; the start-up live channel waits for it.
class AppIntroFinishedNotifier : public fw::Notifier<bool> {
public:
    bool build() override { return false; }
    void markFinished() { setState(true); }
};
inline const auto appIntroFinishedProvider = fw::NotifierProvider<AppIntroFinishedNotifier>({.name = "appIntroFinishedProvider"});

} // namespace tavoro
