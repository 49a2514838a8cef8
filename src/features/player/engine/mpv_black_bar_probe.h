// Letterbox bars measured in the playing picture, for the trim-bars framing. Until the
// measurement lands this holds the observable value and the activation/reset/dispose rules.
#pragma once

#include "video_framing.h"

#include <QObject>

#include <optional>

namespace tavoro {

class MpvBlackBarProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Nothing: not measured yet, or no plausible bars found.
    std::optional<VideoBlackBars> bars() const { return m_bars; }
    bool active() const { return m_active; }
    int generation() const { return m_generation; }

    void setActive(bool active);
    // Before every open: drops what was measured for the previous source.
    void reset();
    void dispose();

    // Where a measurement lands; bars only narrow between resets.
    void publishMeasurement(const VideoBlackBars &bars);

Q_SIGNALS:
    void barsChanged();

private:
    std::optional<VideoBlackBars> m_bars;
    bool m_active{false};
    bool m_disposed{false};
    int m_generation{0};
};

} // namespace tavoro
