/*
 * Turns engine state, aspect mode and zoom into item geometry. Setters and probe reports go
 * through retarget, which works out the wanted bars and scale and either snaps to them or starts
 * the two animations. Each animation step ends in relayout, the one place that positions the
 * frame, the picture and the subtitles. The picture view is a child of the clipping frame, over a
 * black rectangle painted by the surface itself. m_built says that a first snapped layout exists;
 * before that the setters do not animate.
 */
#include "video_surface.h"

#include "display_wake_lock.h"
#include "black_bar_probe.h"
#include "subtitle_overlay.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QSGSimpleRectNode>

#include <cmath>

namespace tavoro {

namespace {
constexpr int kBarsAnimationMs = 260;
constexpr int kScaleAnimationMs = 180;
} // namespace

VideoSurface::VideoSurface(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    setClip(true);
    m_frame = new QQuickItem(this);
    m_frame->setClip(true);
    m_subtitles = new SubtitleOverlay(this);
    m_wakeLock = new DisplayWakeLock(this);

    m_barsAnimation.setDuration(kBarsAnimationMs);
    m_barsAnimation.setEasingCurve(QEasingCurve::OutCubic);
    // Runs over a plain 0..1 fraction, since bars are a pair of values; the handler blends
    // m_barsFrom into m_barsTarget by that fraction.
    m_barsAnimation.setStartValue(0.0);
    m_barsAnimation.setEndValue(1.0);
    connect(&m_barsAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        m_bars = VideoBlackBars::lerp(m_barsFrom, m_barsTarget, t.toDouble());
        relayout();
    });
    m_scaleAnimation.setDuration(kScaleAnimationMs);
    m_scaleAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_scaleAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toDouble();
        relayout();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &VideoSurface::onApplicationStateChanged);
}

VideoSurface::~VideoSurface()
{
    // The engine can go on living without this surface, so a probe switched on for trimming is
    // switched off here.
    if (m_engine && m_mode == VideoAspectMode::trimBars)
        m_engine->blackBars()->setActive(false);
}

PlaybackEngine *VideoSurface::engine() const
{
    return m_engine.data();
}

void VideoSurface::setEngine(PlaybackEngine *engine)
{
    if (engine == m_engine)
        return;
    if (m_engine) {
        // Three calls are needed because the connections differ in sender or receiver: subtitle
        // text goes straight to m_subtitles, and bars come from the probe, not the engine.
        QObject::disconnect(m_engine, nullptr, this, nullptr);
        QObject::disconnect(m_engine, nullptr, m_subtitles, nullptr);
        QObject::disconnect(m_engine->blackBars(), nullptr, this, nullptr);
        if (m_mode == VideoAspectMode::trimBars)
            m_engine->blackBars()->setActive(false);
    }
    // a new engine gets a new picture view
    delete m_video;
    m_video = nullptr;
    m_engine = engine;
    m_built = false;
    if (engine) {
        m_video = engine->createVideoView();
        // a visual parent does not own: the view (and the player core it holds) goes with the surface
        m_video->setParent(m_frame);
        m_video->setParentItem(m_frame);
        m_subtitles->setFontSize(engine->subtitleFontSize());
        m_subtitles->setText(engine->subtitleText());
        connect(engine, &PlaybackEngine::subtitleTextChanged, m_subtitles, &SubtitleOverlay::setText);
        connect(engine, &PlaybackEngine::videoParamsChanged, this, &VideoSurface::relayout);
        connect(engine, &PlaybackEngine::playingChanged, this, &VideoSurface::onPlayingChanged);
        connect(engine, &PlaybackEngine::disposed, this, &VideoSurface::releaseWakeLock);
        connect(engine, &QObject::destroyed, this, &VideoSurface::releaseWakeLock);
        connect(engine->blackBars(), &BlackBarProbe::barsChanged, this, [this] { retarget(true); });
        // An engine that is already playing sends no playingChanged for it, so the wake lock takes
        // its first state from here.
        onPlayingChanged(engine->playing());
    } else {
        m_subtitles->setText({});
        releaseWakeLock();
    }
    syncProbeActivation();
    retarget(false);
    Q_EMIT engineChanged();
}

void VideoSurface::setAspectMode(VideoAspectMode mode)
{
    // Before the first layout even an unchanged mode goes through, so that the layout gets built.
    if (mode == m_mode && m_built)
        return;
    if (m_engine && m_mode == VideoAspectMode::trimBars && mode != VideoAspectMode::trimBars)
        m_engine->blackBars()->setActive(false);
    m_mode = mode;
    syncProbeActivation();
    retarget(m_built);
    Q_EMIT framingChanged();
}

void VideoSurface::setAspectModeName(const QString &name)
{
    setAspectMode(videoAspectModeFromName(name).value_or(VideoAspectMode::original));
}

void VideoSurface::setZoomScale(double scale)
{
    if (scale == m_zoomScale)
        return;
    m_zoomScale = scale;
    // Outside zoom mode the value is only remembered: retarget keeps aiming at 1.0 until the mode
    // becomes zoom.
    retarget(m_built);
    Q_EMIT framingChanged();
}

bool VideoSurface::wakeLockHeld() const
{
    return m_wakeLock->held();
}

void VideoSurface::syncProbeActivation()
{
    if (m_engine)
        m_engine->blackBars()->setActive(m_mode == VideoAspectMode::trimBars);
}

// Without animate both values jump, and running animations are stopped because their next step
// would overwrite the new values. With it, only a target that really changed restarts its
// animation.
void VideoSurface::retarget(bool animate)
{
    const bool trim = m_mode == VideoAspectMode::trimBars;
    std::optional<VideoBlackBars> measured = m_engine ? m_engine->blackBars()->bars() : std::nullopt;
    // Bars not measured yet count as zero, so the picture starts untrimmed and moves when the
    // probe reports.
    const VideoBlackBars barsTarget = trim && measured ? *measured : VideoBlackBars{};
    const double scaleTarget = m_mode == VideoAspectMode::zoom ? m_zoomScale : 1.0;
    if (m_engine && !m_engine->isDisposed())
        m_engine->setVideoFill(!(m_mode == VideoAspectMode::original || m_mode == VideoAspectMode::zoom));

    if (!animate) {
        m_barsAnimation.stop();
        m_scaleAnimation.stop();
        m_bars = m_barsTarget = barsTarget;
        m_scale = m_scaleTarget = scaleTarget;
        m_built = true;
        relayout();
        return;
    }
    if (!(barsTarget == m_barsTarget)) {
        m_barsFrom = m_bars;
        m_barsTarget = barsTarget;
        m_barsAnimation.stop();
        m_barsAnimation.start();
    }
    if (scaleTarget != m_scaleTarget) {
        m_scaleTarget = scaleTarget;
        m_scaleAnimation.stop();
        // Starting from the drawn value avoids a jump when the target changes midway: at 1.3 on
        // the way from 1.0 to 1.5, a return to 1.0 runs from 1.3 down.
        m_scaleAnimation.setStartValue(m_scale);
        m_scaleAnimation.setEndValue(scaleTarget);
        m_scaleAnimation.start();
    }
    // A mode change can alter the layout while bars and scale stay the same, and then no animation
    // would trigger this.
    relayout();
}

void VideoSurface::relayout()
{
    const double aspect = m_engine ? m_engine->videoParams().displayAspect() : kDefaultDisplayAspect;
    m_layout = desktopVideoLayout(size(), m_mode, m_bars, m_scale, aspect);
    m_frame->setPosition(m_layout.frame.topLeft());
    m_frame->setSize(m_layout.frame.size());
    if (m_video) {
        // The layout is in surface coordinates but m_video sits inside m_frame: a frame at x 100
        // and a picture at x 60 give the child x -40, and the frame clips the overhang.
        m_video->setPosition(m_layout.video.topLeft() - m_layout.frame.topLeft());
        m_video->setSize(m_layout.video.size());
    }
    const QRectF subtitleArea = m_layout.separateSubtitles ? QRectF(QPointF(0, 0), size()) : m_layout.frame;
    m_subtitles->setPosition(subtitleArea.topLeft());
    m_subtitles->setSize(subtitleArea.size());
}

void VideoSurface::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    relayout();
    update();
}

QSGNode *VideoSurface::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGSimpleRectNode *>(oldNode);
    if (!node)
        node = new QSGSimpleRectNode(boundingRect(), Qt::black);
    node->setRect(boundingRect());
    return node;
}

void VideoSurface::onPlayingChanged(bool playing)
{
    m_wakeLock->setHeld(playing && m_engine && !m_engine->isDisposed());
}

void VideoSurface::releaseWakeLock()
{
    m_wakeLock->setHeld(false);
}

void VideoSurface::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (!m_engine || m_engine->isDisposed() || !m_engine->playing())
        return;
    // Merely losing focus gives ApplicationInactive, which does not pause.
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
        auto task = m_engine->pause();
        Q_UNUSED(task);
    }
}

} // namespace tavoro
