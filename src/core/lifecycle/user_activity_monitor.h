// When the user last pressed a key, moved or clicked the pointer or turned the wheel; the
// account sync applies remote changes only once the user has been idle for a moment.
#pragma once

#include "framework/cells.h"
#include "framework/clock.h"

#include <QObject>

#include <memory>

namespace tavoro {

class UserActivityMonitor : public QObject {
    Q_OBJECT

public:
    explicit UserActivityMonitor(fw::Clock *clock = nullptr, QObject *parent = nullptr);
    ~UserActivityMonitor() override;

    // Watches the application's input; idempotent.
    void start();
    void dispose();
    bool started() const { return m_started; }

    // Idle for ever until the first input.
    fw::Millis idleFor() const;
    bool isIdleFor(fw::Millis threshold) const { return idleFor() >= threshold; }
    void noteActivity();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    fw::Clock &clock() const { return m_clock ? *m_clock : fw::Clock::instance(); }

    fw::Clock *m_clock;
    bool m_started{false};
    bool m_seenActivity{false};
    fw::Millis m_lastActivity{0};
};

inline const auto userActivityMonitorProvider = fw::Provider<std::shared_ptr<UserActivityMonitor>>(
    [](fw::Ref &ref) {
        auto monitor = std::make_shared<UserActivityMonitor>();
        monitor->start();
        ref.onDispose([monitor] { monitor->dispose(); });
        return monitor;
    },
    {.name = "userActivityMonitorProvider"});

} // namespace tavoro
