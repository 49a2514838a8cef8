/*
 * Keeps each badge's value in a notifier's state and clears it by a timer once kHideAfter has
 * passed, so an empty state means no badge.
 */
#include "player_feedback.h"

namespace tavoro {


std::optional<SeekFeedback> SeekFeedbackNotifier::build()
{
    auto hide = m_hide;
    ref().onDispose([hide] { hide->stop(); });
    return std::nullopt;
}

void SeekFeedbackNotifier::report(std::chrono::microseconds delta)
{
    if (delta.count() == 0)
        return;
    const bool forward = delta.count() > 0;
    const auto magnitude = forward ? delta : -delta;
    const auto &shown = state();
    SeekFeedback next;
    next.forward = forward;
    // Skips add up only while the direction holds: +10 s twice gives 20 s, then -10 s starts again
    // at 10 s backward.
    next.amount = (shown && shown->forward == forward) ? shown->amount + magnitude : magnitude;
    next.count = shown ? shown->count + 1 : 1;
    setState(next);
    std::weak_ptr weak = retainSelf();
    // The callback tests weak before it touches this, since the notifier may be gone when the
    // timer fires.
    m_hide->start(kHideAfter, [this, weak] {
        if (weak.lock() && mounted())
            setState(std::nullopt);
    });
}

void SeekFeedbackNotifier::clear()
{
    m_hide->stop();
    if (state())
        setState(std::nullopt);
}

std::optional<VideoAspectMode> VideoAspectFeedbackNotifier::build()
{
    auto hide = m_hide;
    ref().onDispose([hide] { hide->stop(); });
    return std::nullopt;
}

void VideoAspectFeedbackNotifier::report(VideoAspectMode mode)
{
    setState(mode);
    std::weak_ptr weak = retainSelf();
    m_hide->start(kHideAfter, [this, weak] {
        if (weak.lock() && mounted())
            setState(std::nullopt);
    });
}

} // namespace tavoro
