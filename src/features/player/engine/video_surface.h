// The view of one engine's picture: a black background, the picture framed by the aspect mode,
// zoom and trimmed black bars (animated), and the subtitle lines. Keeps the display awake while
// the engine plays and pauses it when the application is sent away.
#pragma once

#include "playback_engine.h"
#include "video_framing.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariantAnimation>
#include <qqmlregistration.h>

#include <optional>

namespace tavoro {

class DisplayWakeLock;
class SubtitleOverlay;

class VideoSurface : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavoro::PlaybackEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QString aspectMode READ aspectModeName WRITE setAspectModeName NOTIFY framingChanged)
    Q_PROPERTY(double zoomScale READ zoomScale WRITE setZoomScale NOTIFY framingChanged)
public:
    explicit VideoSurface(QQuickItem *parent = nullptr);
    ~VideoSurface() override;

    PlaybackEngine *engine() const;
    void setEngine(PlaybackEngine *engine);

    VideoAspectMode aspectMode() const { return m_mode; }
    void setAspectMode(VideoAspectMode mode);
    QString aspectModeName() const { return videoAspectModeName(m_mode); }
    void setAspectModeName(const QString &name);
    double zoomScale() const { return m_zoomScale; }
    void setZoomScale(double scale);

    // Current (animated) layout, for checks and the screen's own overlays.
    DesktopVideoLayout currentLayout() const { return m_layout; }
    VideoBlackBars animatedBars() const { return m_bars; }
    double animatedScale() const { return m_scale; }
    // The engine's picture view; nothing without an engine.
    QQuickItem *videoItem() const { return m_video; }
    SubtitleOverlay *subtitleOverlay() const { return m_subtitles; }
    bool wakeLockHeld() const;

Q_SIGNALS:
    void engineChanged();
    void framingChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    void retarget(bool animate);
    void relayout();
    void syncProbeActivation();
    void onPlayingChanged(bool playing);
    void releaseWakeLock();
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<PlaybackEngine> m_engine;
    VideoAspectMode m_mode{VideoAspectMode::original};
    double m_zoomScale{1.0};
    bool m_built{false};

    VideoBlackBars m_bars;
    VideoBlackBars m_barsTarget;
    double m_scale{1.0};
    double m_scaleTarget{1.0};
    QVariantAnimation m_barsAnimation;
    QVariantAnimation m_scaleAnimation;
    VideoBlackBars m_barsFrom;
    DesktopVideoLayout m_layout;

    QQuickItem *m_frame{nullptr};
    QQuickItem *m_video{nullptr};
    SubtitleOverlay *m_subtitles{nullptr};
    DisplayWakeLock *m_wakeLock{nullptr};
};

} // namespace tavoro
