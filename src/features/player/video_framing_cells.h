// The framing the user chose (aspect mode, fill flag, zoom level), kept per profile and apart
// for live television (channels, catch-up) and on-demand titles; each cell reloads when the
// framing context of the playing item changes.
#pragma once

#include "core/prefs/playback_preference_values.h"
#include "engine/video_framing.h"
#include "framework/cells.h"
#include "player_state.h"

#include <QString>

#include <optional>

namespace tavoro {

std::optional<PlayerFramingContext> playerFramingContextOf(const std::optional<PlayerState> &state);

class VideoAspectModeNotifier : public fw::Notifier<VideoAspectMode> {
public:
    VideoAspectMode build() override;
    void set(VideoAspectMode mode);
    void cycle(bool forward);
    void setFor(PlayerFramingContext context, VideoAspectMode mode);
    VideoAspectMode load(std::optional<PlayerFramingContext> context) const;
    void reload();
    std::optional<PlayerFramingContext> context() const { return m_context; }

private:
    std::optional<PlayerFramingContext> m_context;
};
inline const auto videoAspectModeProvider = fw::NotifierProvider<VideoAspectModeNotifier>({.name = "videoAspectModeProvider"});

class VideoFillModeNotifier : public fw::Notifier<bool> {
public:
    bool build() override;
    void set(bool fill);
    void toggle() { set(!state()); }
    void setFor(PlayerFramingContext context, bool fill);
    bool load(std::optional<PlayerFramingContext> context) const;
    void reload();

private:
    std::optional<PlayerFramingContext> m_context;
};
inline const auto videoFillModeProvider = fw::NotifierProvider<VideoFillModeNotifier>({.name = "videoFillModeProvider"});

class VideoZoomLevelNotifier : public fw::Notifier<int> {
public:
    static int snap(int percent);
    int build() override;
    void set(int percent);
    void step(int n) { set(state() + 5 * n); }
    int load(std::optional<PlayerFramingContext> context) const;
    void reload();

private:
    std::optional<PlayerFramingContext> m_context;
};
inline const auto videoZoomLevelProvider = fw::NotifierProvider<VideoZoomLevelNotifier>({.name = "videoZoomLevelProvider"});

// The pinch and wheel zoom of the picture: scale 1.0, centred and not tracking by default, and
// back to that whenever another item plays.
class VideoZoomNotifier : public fw::Notifier<VideoZoom> {
public:
    VideoZoom build() override;
    VideoZoom reset();
};
inline const auto videoZoomProvider = fw::NotifierProvider<VideoZoomNotifier>({.name = "videoZoomProvider"});

} // namespace tavoro
