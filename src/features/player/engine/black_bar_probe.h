// Letterbox bars measured in the playing picture, for the trim-bars framing. While active it
// asks for a downscaled copy of the current frame at most once a second (never while the
// picture stands still, at most 15 per source), measures it and keeps the narrowest bars.
#pragma once

#include "video_black_bars.h"
#include "video_framing.h"

#include "framework/clock.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <chrono>
#include <functional>
#include <optional>

namespace tavoro {

class BlackBarProbe : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSamples = 15;
    // Frames are read back at most this wide: a 1080p picture costs 2 MB, not 8.
    static constexpr int kSampleWidth = 960;

    // Where frames come from: the current playback position, the picture's display aspect
    // (none before the first picture) and a request for one frame of the given size, answered
    // later through deliverFrame() with the same token.
    struct Source {
        std::function<std::chrono::microseconds()> position;
        std::function<std::optional<double>()> displayAspect;
        std::function<void(QSize, int token)> requestFrame;
    };

    using QObject::QObject;

    void setSource(Source source) { m_source = std::move(source); }

    // Nothing: not measured yet, or no plausible bars found.
    std::optional<VideoBlackBars> bars() const { return m_bars; }
    bool active() const { return m_active; }
    int generation() const { return m_generation; }
    int samplesTaken() const { return m_samplesTaken; }

    void setActive(bool active);
    // Before every open: drops what was measured for the previous source.
    void reset();
    void dispose();

    // The frame asked for; frames that arrive after a reset or dispose are dropped.
    void deliverFrame(const QImage &frame, int token);
    // Where a measurement lands; bars only narrow between resets.
    void publishMeasurement(const VideoBlackBars &bars);

    // The size a frame is read back at for a display aspect.
    static QSize sampleSizeFor(double displayAspect);

Q_SIGNALS:
    void barsChanged();

private:
    void schedule();
    void sample();

    Source m_source;
    fw::Timer m_timer;
    std::optional<VideoBlackBars> m_bars;
    bool m_active{false};
    bool m_disposed{false};
    bool m_busy{false};
    int m_token{0};
    int m_generation{0};
    int m_samplesTaken{0};
    std::optional<std::chrono::microseconds> m_pendingPosition;
    std::optional<std::chrono::microseconds> m_lastSamplePosition;
};

} // namespace tavoro
