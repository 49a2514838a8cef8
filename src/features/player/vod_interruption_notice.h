// The "connection lost" notice of an interrupted film or episode: due 30 s after the player
// saw the interruption begin (its start time, not when the screen learned of it), until the
// user closes it or the interruption ends. A new interruption (a new start) shows it afresh.
#pragma once

#include "framework/clock.h"
#include "player_cells.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

namespace vodnotice {
inline constexpr fw::Millis dueAfter{30000};
} // namespace vodnotice

class VodInterruptionNotice {
public:
    // changed: after every change of shown().
    explicit VodInterruptionNotice(std::function<void()> changed) : m_changed(std::move(changed)) {}
    ~VodInterruptionNotice() { *m_alive = false; }
    VodInterruptionNotice(const VodInterruptionNotice &) = delete;
    VodInterruptionNotice &operator=(const VodInterruptionNotice &) = delete;

    // The player's interruption record as it stands now.
    void follow(const VodInterruption &record);
    void dismiss();
    bool shown() const { return m_active && m_due && !m_dismissed; }

private:
    void set(bool active, bool due, bool dismissed);

    std::function<void()> m_changed;
    std::optional<fw::Millis> m_since;
    bool m_active{false};
    bool m_due{false};
    bool m_dismissed{false};
    fw::Timer m_dueTimer;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
