#include "mpv_stall_resume_policy.h"

#include <algorithm>
#include <array>

namespace tavoro {

namespace {
constexpr fw::Millis kStallSeekGrace{3000};
constexpr fw::Millis kStallStreakGap{30000};
constexpr fw::Millis kStallBackstop{30000};
constexpr std::array<int, 3> kStallWaits{1, 10, 20};
} // namespace

MpvStallResumePolicy::MpvStallResumePolicy(SetWait setCachePauseWait, fw::Clock &clock)
    : m_setCachePauseWait(std::move(setCachePauseWait))
    , m_clock(clock)
{
}

void MpvStallResumePolicy::onPausedForCache(bool paused)
{
    if (m_disposed || paused == m_lastPausedForCache)
        return;
    m_lastPausedForCache = paused;
    const auto now = m_clock.monotonic();
    if (!paused) {
        if (m_inStall)
            m_lastStallEndAt = now;
        m_inStall = false;
        m_backstop.stop();
        return;
    }
    // a seek empties the cache on purpose; resume as soon as anything arrives
    if (m_lastSeekAt && now - *m_lastSeekAt < kStallSeekGrace) {
        apply(1);
        return;
    }
    if (m_lastStallEndAt && now - *m_lastStallEndAt > kStallStreakGap)
        m_stallCount = 0;
    const int wait = kStallWaits[std::size_t(std::min(m_stallCount, 2))];
    ++m_stallCount;
    m_inStall = true;
    apply(wait);
    m_backstop.stop();
    m_backstop.start(kStallBackstop, [this] { apply(1); }, m_clock);
}

void MpvStallResumePolicy::onSeek()
{
    m_lastSeekAt = m_clock.monotonic();
}

void MpvStallResumePolicy::dispose()
{
    m_disposed = true;
    m_backstop.stop();
}

void MpvStallResumePolicy::apply(int seconds)
{
    if (m_setCachePauseWait)
        m_setCachePauseWait(seconds);
}

} // namespace tavoro
