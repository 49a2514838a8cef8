// Short-lived on-screen feedback of the player: the accumulated seek after skips, the framing
// just chosen with the keys, and the spinner flags the transport controls read.
#pragma once

#include "engine/video_framing.h"
#include "framework/cells.h"
#include "framework/clock.h"

#include <memory>
#include <optional>

namespace tavoro {

struct SeekFeedback {
    std::chrono::microseconds amount{0}; // never negative
    bool forward{true};
    int count{1};
    bool operator==(const SeekFeedback &) const = default;
};

class SeekFeedbackNotifier : public fw::Notifier<std::optional<SeekFeedback>> {
public:
    static constexpr fw::Millis kHideAfter{900};
    std::optional<SeekFeedback> build() override;
    void report(std::chrono::microseconds delta);
    void clear();

private:
    std::shared_ptr<fw::Timer> m_hide{std::make_shared<fw::Timer>()};
};
inline const auto seekFeedbackProvider = fw::NotifierProvider<SeekFeedbackNotifier>({.name = "seekFeedbackProvider"});

class VideoAspectFeedbackNotifier : public fw::Notifier<std::optional<VideoAspectMode>> {
public:
    static constexpr fw::Millis kHideAfter{1600};
    std::optional<VideoAspectMode> build() override;
    void report(VideoAspectMode mode);

private:
    std::shared_ptr<fw::Timer> m_hide{std::make_shared<fw::Timer>()};
};
inline const auto videoAspectFeedbackProvider =
    fw::NotifierProvider<VideoAspectFeedbackNotifier>({.name = "videoAspectFeedbackProvider"});

class SpinnerFlagNotifier : public fw::Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool showing)
    {
        if (state() != showing)
            setState(showing);
    }
};
inline const auto liveLoadingSpinnerProvider = fw::NotifierProvider<SpinnerFlagNotifier>({.name = "liveLoadingSpinnerProvider"});
inline const auto vodBufferingSpinnerProvider = fw::NotifierProvider<SpinnerFlagNotifier>({.name = "vodBufferingSpinnerProvider"});

// The screen-brightness access the player screen takes when it opens and resets when it closes.
// Only phone layouts change the brightness (by a vertical swipe); this desktop player never does,
// so nothing is pending beyond what reset forgets.
class PlayerBrightness {
public:
    // Forgets the chain of pending brightness changes.
    void reset()
    {
        m_pending.reset();
        ++m_resets;
    }
    std::optional<double> pending() const { return m_pending; }
    int resets() const { return m_resets; }

private:
    std::optional<double> m_pending;
    int m_resets{0};
};
inline const auto playerBrightnessProvider = fw::Provider<std::shared_ptr<PlayerBrightness>>(
    [](fw::Ref &) { return std::make_shared<PlayerBrightness>(); }, {.name = "playerBrightnessProvider"});

} // namespace tavoro
