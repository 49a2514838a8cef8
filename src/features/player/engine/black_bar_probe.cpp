/*
 * Samples the playing picture on a one-second timer and folds each measurement into the bars
 * announced through barsChanged. schedule() starts the timer and samples at once; sample() asks
 * the source for a frame, and the answer comes back through deliverFrame(), which measures it and
 * hands any result to publishMeasurement(). One request is outstanding at a time, guarded by
 * m_busy and matched by m_token. setActive() pauses and resumes, reset() starts over for a new
 * source, and dispose() is final.
 */
#include "black_bar_probe.h"

#include <QPointer>

#include <cmath>

namespace tavoro {

QSize BlackBarProbe::sampleSizeFor(double displayAspect)
{
    // Zero, negative, infinite or NaN aspects fall back to 16:9, which gives 960x540; 2.4 gives
    // 960x400, and extremely wide values still get 16 rows.
    const double aspect = std::isfinite(displayAspect) && displayAspect > 0 ? displayAspect : 16.0 / 9.0;
    const int height = std::max(16, int(std::lround(kSampleWidth / aspect)));
    return QSize(kSampleWidth, height);
}

void BlackBarProbe::setActive(bool active)
{
    if (m_disposed || active == m_active)
        return;
    m_active = active;
    if (active)
        schedule();
    else
        m_timer.stop();
}

void BlackBarProbe::reset()
{
    if (m_disposed)
        return;
    ++m_generation;
    m_timer.stop();
    // Lets the next source ask at once instead of waiting for an answer to the old request.
    m_busy = false;
    m_samplesTaken = 0;
    m_lastSamplePosition.reset();
    if (m_bars) {
        m_bars.reset();
        Q_EMIT barsChanged();
    }
    if (m_active)
        schedule();
}

void BlackBarProbe::dispose()
{
    m_disposed = true;
    m_active = false;
    m_timer.stop();
}

void BlackBarProbe::schedule()
{
    // Pausing does not refill the sample budget; only reset() sets the count back to zero.
    if (m_timer.isActive() || m_samplesTaken >= kMaxSamples)
        return;
    QPointer<BlackBarProbe> self(this);
    m_timer.startPeriodic(std::chrono::seconds(1), [self] {
        if (self)
            self->sample();
    });
    sample();
}

void BlackBarProbe::sample()
{
    if (m_busy || m_disposed || !m_source.requestFrame)
        return;
    const auto position = m_source.position ? m_source.position() : std::chrono::microseconds(0);
    // a picture that has not moved on gives no new sample
    if (m_lastSamplePosition && std::chrono::abs(position - *m_lastSamplePosition) < std::chrono::milliseconds(800))
        return;
    const std::optional<double> aspect = m_source.displayAspect ? m_source.displayAspect() : std::nullopt;
    if (!aspect)
        return;
    m_busy = true;
    ++m_token;
    m_pendingPosition = position;
    m_source.requestFrame(sampleSizeFor(*aspect), m_token);
}

void BlackBarProbe::deliverFrame(const QImage &frame, int token)
{
    // a frame asked for before a reset carries an older token
    if (!m_busy || token != m_token)
        return;
    // Cleared before the null check, so an empty frame uses up no sample and the next tick can ask
    // again at the same position.
    m_busy = false;
    if (m_disposed || frame.isNull())
        return;
    const QImage pixels = frame.format() == QImage::Format_RGBA8888 ? frame : frame.convertToFormat(QImage::Format_RGBA8888);
    const VideoFrameSample sample{QByteArray(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes()),
                                  pixels.width(), pixels.height(), int(pixels.bytesPerLine())};
    // a downscaled frame is small: the scan stops at the first row or column with content
    const std::optional<VideoBlackBars> measured = measureVideoBlackBars(sample);
    m_lastSamplePosition = m_pendingPosition;
    if (++m_samplesTaken >= kMaxSamples)
        m_timer.stop();
    if (measured)
        publishMeasurement(*measured);
}

void BlackBarProbe::publishMeasurement(const VideoBlackBars &bars)
{
    if (m_disposed)
        return;
    const VideoBlackBars next = m_bars ? m_bars->narrowest(bars) : bars;
    if (m_bars == next)
        return;
    m_bars = next;
    Q_EMIT barsChanged();
}

} // namespace tavoro
