/*
 * Turns the player's interruption record into a notice that a timer makes due, and calls back only
 * when its visibility flips.
 */
#include "vod_interruption_notice.h"

namespace tavoro {

void VodInterruptionNotice::set(bool active, bool due, bool dismissed)
{
    const bool before = shown();
    m_active = active;
    m_due = due;
    m_dismissed = dismissed;
    if (before != shown() && m_changed)
        m_changed();
}

void VodInterruptionNotice::follow(const VodInterruption &record)
{
    if (!record.active || !record.since) {
        m_dueTimer.stop();
        m_since.reset();
        set(false, false, false);
        return;
    }
    // An equal start time means the same interruption, so a repeated record neither restarts the
    // countdown nor undoes a dismissal.
    if (m_since == record.since) {
        set(true, m_due, m_dismissed);
        return;
    }
    // a new interruption: counted from when the player saw it begin
    m_since = record.since;
    m_dueTimer.stop();
    const fw::Millis elapsed = fw::Clock::instance().monotonic() - *record.since;
    // An interruption first seen 12 s after it began leaves 18 s on the timer.
    const fw::Millis remaining = vodnotice::dueAfter - elapsed;
    if (remaining <= fw::Millis(0)) {
        set(true, true, false);
        return;
    }
    set(true, false, false);
    auto alive = m_alive;
    m_dueTimer.start(remaining, [this, alive] {
        if (*alive)
            set(m_active, true, m_dismissed);
    });
}

void VodInterruptionNotice::dismiss()
{
    if (m_active)
        set(m_active, m_due, true);
}

} // namespace tavoro
