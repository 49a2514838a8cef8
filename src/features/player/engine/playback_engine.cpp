/*
 * Ties the abstract engine to its libmpv implementation, so callers work with PlaybackEngine and
 * an opaque PreparedBackend without the mpv header. A backend made by preparePlaybackBackend
 * travels in options.prepared into createPlaybackEngine, which hands it to the new engine.
 */
#include "playback_engine.h"

#include "mpv_playback_engine.h"
#include "video_surface.h"

#include "core/libmpv/libmpv_loader.h"

namespace tavoro {

double subtitleFontSizeFor(SubtitleSize size)
{
    switch (size) {
    case SubtitleSize::small:
        return 26;
    case SubtitleSize::medium:
        return 32;
    case SubtitleSize::large:
        return 40;
    }
    // Reached only by a value outside the three enumerators, which then gets the medium size.
    return 32;
}

QQuickItem *PlaybackEngine::buildSurface(VideoAspectMode mode, double zoomScale)
{
    auto *surface = new VideoSurface;
    surface->setAspectMode(mode);
    surface->setZoomScale(zoomScale);
    // The engine comes last, when mode and zoom are already set.
    surface->setEngine(this);
    return surface;
}

QFuture<bool> loadPlaybackBackend()
{
    return libmpv::loadOffThread();
}

QFuture<std::shared_ptr<PreparedBackend>> preparePlaybackBackend(const PlaybackEngineOptions &options)
{
    return MpvPlaybackEngine::prepare(options.bufferBytes);
}

std::unique_ptr<PlaybackEngine> createPlaybackEngine(AudioPreset preset, SubtitleSize subtitleSize,
                                                     const PlaybackEngineOptions &options)
{
    return std::make_unique<MpvPlaybackEngine>(preset, options.bufferBytes, options.live,
                                               subtitleFontSizeFor(subtitleSize), nullptr, options.prepared);
}

} // namespace tavoro
