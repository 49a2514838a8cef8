/*
 * Prepares what the on-demand seek bar shows and turns drags into seeks. Signals from the view
 * model, its notices, the cast and the chrome, along with a periodic ticker, lead to refresh(),
 * which reads the times and emits displayChanged only if a coarse paint key changed or a redraw
 * was forced. During a scrub, progress() and positionMs() answer from the dragged value instead. A
 * drag runs through dragStart, dragUpdate and dragEnd; the first locks the chrome's auto-hide and
 * the last releases it, so a started drag must be ended.
 */
#include "vod_bar_model.h"

#include "player_cells.h"
#include "player_chrome.h"
#include "player_view_model.h"

#include <cmath>

namespace tavoro {

namespace {
using namespace std::chrono_literals;
constexpr fw::Millis kTick = 200ms;
constexpr double kStubBelow = 0.012;
constexpr double kStub = 0.018;

// Measures a part in steps of 1/4000 of the duration, rounded to the nearest. In a two-hour title
// one step is 1.8 seconds. Without a known duration the result is 0.
int quantised(qint64 partMs, qint64 durationMs)
{
    if (durationMs <= 0)
        return 0;
    return int(std::lround(std::clamp(double(partMs) / double(durationMs), 0.0, 1.0) * 4000));
}
} // namespace

// Fractions of a second are dropped, and hours appear only when there are any: 65000 ms gives
// "01:05" and 3725000 ms gives "1:02:05".
QString formatVodTime(qint64 ms)
{
    if (ms < 0)
        return QStringLiteral("0:00");
    const qint64 total = ms / 1000;
    const qint64 hours = total / 3600;
    const QString mm = QStringLiteral("%1").arg(total / 60 % 60, 2, 10, QLatin1Char('0'));
    const QString ss = QStringLiteral("%1").arg(total % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QStringLiteral("%1:%2:%3").arg(hours).arg(mm, ss) : mm + QLatin1Char(':') + ss;
}

// Reduces the times to whole seconds and 1/4000 steps, so that ticks which change nothing visible
// give equal keys and cause no redraw. belowStub records the crossing of the stub threshold on its
// own.
VodBarPaintKey vodBarPaintKey(qint64 bufferedMs, qint64 durationMs, bool playing, qint64 positionMs)
{
    VodBarPaintKey key;
    key.buffered4000 = quantised(bufferedMs, durationMs);
    key.durationMs = durationMs;
    key.playing = playing;
    key.positionSeconds = positionMs / 1000;
    key.progress4000 = quantised(positionMs, durationMs);
    const double progress = durationMs >= 1 ? std::clamp(double(positionMs) / double(durationMs), 0.0, 1.0) : 0.0;
    key.belowStub = progress < kStubBelow;
    key.remainingSeconds = durationMs / 1000 - positionMs / 1000;
    return key;
}

double vodScrubFillFraction(double progress, qint64 durationMs)
{
    if (durationMs <= 0)
        return 0;
    const double value = std::clamp(progress, 0.0, 1.0);
    return value < kStubBelow ? kStub : value;
}

VodBarModel::VodBarModel(QObject *parent) : QObject(parent) {}

void VodBarModel::setViewModel(PlayerViewModel *model)
{
    if (m_viewModel == model)
        return;
    m_viewModel = model;
    reattach();
    Q_EMIT viewModelChanged();
}

void VodBarModel::setChrome(PlayerChrome *chrome)
{
    if (m_chrome == chrome)
        return;
    for (const auto &c : std::as_const(m_chromeConnections))
        disconnect(c);
    m_chromeConnections.clear();
    m_chrome = chrome;
    if (chrome)
        m_chromeConnections << connect(chrome, &PlayerChrome::controlsVisibleChanged, this, [this] {
            // While the controls are hidden the ticker is stopped and refresh() does nothing, so
            // showing them needs both calls to bring the bar up to date.
            syncTicker();
            refresh();
        });
    syncTicker();
    Q_EMIT chromeChanged();
}

void VodBarModel::setCast(PlayerCastViewModel *cast)
{
    if (m_cast == cast)
        return;
    disconnect(m_castConnection);
    m_cast = cast;
    if (cast)
        m_castConnection = connect(cast, &PlayerCastViewModel::stateChanged, this, [this] {
            m_needsRefresh = true;
            refresh();
        });
    // Forces a redraw, because the new source may happen to give the same paint key as the old
    // one.
    m_needsRefresh = true;
    refresh();
    Q_EMIT castChanged();
}

// Old connections go first, so a former view model can no longer move the bar. A running scrub is
// dropped, as its fraction belonged to the previous timeline.
void VodBarModel::reattach()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_scrubbing = false;
    m_scrubValue = 0;
    m_needsRefresh = true;
    if (PlayerViewModel *vm = m_viewModel) {
        // Position changes do not set m_needsRefresh, which leaves the paint key free to filter
        // them; the other signals force a redraw.
        m_connections << connect(vm, &PlayerViewModel::positionChanged, this, &VodBarModel::refresh)
                      << connect(vm, &PlayerViewModel::playbackChanged, this, [this] {
                             m_needsRefresh = true;
                             syncTicker();
                             refresh();
                         })
                      << connect(vm->notices(), &PlayerNoticesViewModel::interruptionChanged, this, [this] {
                             m_needsRefresh = true;
                             refresh();
                         })
                      << connect(vm, &PlayerViewModel::stateChanged, this, [this] {
                             // a new item or source ends any scrub
                             m_scrubbing = false;
                             m_needsRefresh = true;
                             syncTicker();
                             refresh();
                         });
    }
    syncTicker();
    refresh();
}

void VodBarModel::syncTicker()
{
    const bool visible = !m_chrome || m_chrome->controlsVisible();
    if (m_viewModel && m_viewModel->playing() && visible) {
        // An active ticker is left running, because restarting it at each signal would keep
        // pushing back the next tick.
        if (!m_ticker.isActive())
            m_ticker.startPeriodic(kTick, [this] { refresh(); });
    } else {
        m_ticker.stop();
    }
}

void VodBarModel::read()
{
    // The cast has priority over the local player. castingNow() must imply a cast object, since
    // m_cast is used here without a check.
    if (castingNow()) {
        m_positionMs = m_cast->positionMs();
        m_durationMs = m_cast->durationMs();
        m_bufferedMs = 0;
        return;
    }
    PlayerViewModel *vm = m_viewModel;
    if (!vm) {
        m_positionMs = m_durationMs = m_bufferedMs = 0;
        return;
    }
    const VodInterruption interruption = vm->notices()->interruptionState();
    m_durationMs = vm->durationMs();
    if (interruption.active) {
        // the engine may have gone back to zero: the bar keeps where playback stopped
        m_positionMs = vm->timelineOffsetMs() + interruption.targetMs;
        // The interruption's duration fills in only when the view model has none; with a duration
        // of 0 the bar would drop to the start.
        if (m_durationMs <= 0 && interruption.durationMs >= 1)
            m_durationMs = interruption.durationMs;
        m_bufferedMs = 0;
    } else {
        m_positionMs = vm->positionMs();
        m_bufferedMs = vm->bufferedMs();
    }
}

VodBarPaintKey VodBarModel::currentKey() const
{
    const bool playing = castingNow() ? m_cast->castPlaying() : m_viewModel && m_viewModel->playing();
    return vodBarPaintKey(m_bufferedMs, m_durationMs, playing, m_positionMs);
}

void VodBarModel::refresh()
{
    // Returning before the flag is cleared keeps a forced redraw pending until the controls are
    // shown again.
    if (m_chrome && !m_chrome->controlsVisible())
        return;
    read();
    const VodBarPaintKey key = currentKey();
    // A scrub skips the comparison, because the dragged value is not part of the key.
    if (!m_needsRefresh && !m_scrubbing && m_lastKey == key)
        return;
    m_needsRefresh = false;
    m_lastKey = key;
    redraw();
}

void VodBarModel::redraw()
{
    ++m_redraws;
    Q_EMIT displayChanged();
}

double VodBarModel::progress() const
{
    if (m_scrubbing)
        return m_scrubValue;
    if (m_durationMs < 1)
        return 0;
    return std::clamp(double(m_positionMs) / double(m_durationMs), 0.0, 1.0);
}

double VodBarModel::bufferedFraction() const
{
    return m_durationMs < 1 ? 0 : std::clamp(double(m_bufferedMs) / double(m_durationMs), 0.0, 1.0);
}

// Follows the drag, so remainingText() previews the target as well: 0.25 of 3600000 ms gives
// 900000.
qint64 VodBarModel::positionMs() const
{
    if (m_scrubbing && m_durationMs > 0)
        return std::llround(m_scrubValue * double(m_durationMs));
    return m_positionMs;
}

QString VodBarModel::remainingText() const
{
    if (m_durationMs <= 0)
        return {};
    // A position past the end is held at zero remaining.
    return QLatin1Char('-') + formatVodTime(std::max<qint64>(0, m_durationMs - positionMs()));
}

void VodBarModel::dragStart(double fraction)
{
    if (m_chrome)
        m_chrome->lockAutoHide();
    m_scrubbing = true;
    m_scrubValue = std::clamp(fraction, 0.0, 1.0);
    redraw();
}

void VodBarModel::dragUpdate(double fraction)
{
    // Ignores updates that arrive after a new item or source has ended the scrub.
    if (!m_scrubbing)
        return;
    m_scrubValue = std::clamp(fraction, 0.0, 1.0);
    redraw();
}

void VodBarModel::dragEnd(double fraction)
{
    const double value = std::clamp(fraction, 0.0, 1.0);
    // Seeks once, on release, and to the cast instead of the local player while casting: 0.5 of
    // 5400000 ms seeks to 2700000. Without a known duration no seek is made.
    if (castingNow() && m_durationMs > 0)
        m_cast->seekToMs(std::llround(value * double(m_durationMs)));
    else if (m_viewModel && m_durationMs > 0)
        m_viewModel->seekToMs(std::llround(value * double(m_durationMs)));
    // Makes the next refresh() redraw even if its key equals the last one, so the bar does not
    // stay on stale values after the scrub.
    m_needsRefresh = true;
    m_scrubbing = false;
    m_scrubValue = value;
    redraw();
    // Runs whether or not a seek was made; otherwise the lock taken in dragStart would remain.
    if (m_chrome)
        m_chrome->unlockAutoHide();
}

} // namespace tavoro
