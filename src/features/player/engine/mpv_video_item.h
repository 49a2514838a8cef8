// The texture view of one libmpv engine: renders the engine's picture through libmpv's OpenGL
// render API on the scene-graph thread. It only draws; the engine owns the player.
#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>

#include <memory>

namespace tavoro {

class MpvCore;
class MpvPlaybackEngine;

class MpvVideoItem : public QQuickFramebufferObject {
    Q_OBJECT
public:
    explicit MpvVideoItem(QQuickItem *parent = nullptr);
    ~MpvVideoItem() override;

    void setEngine(MpvPlaybackEngine *engine);
    MpvPlaybackEngine *engine() const { return m_engine; }
    // Stretch the picture to the item instead of keeping its ratio.
    void setFill(bool fill);
    bool fill() const { return m_fill; }

    Renderer *createRenderer() const override;
    std::shared_ptr<MpvCore> core() const { return m_core; }

private:
    void releaseRenderContext();

    QPointer<MpvPlaybackEngine> m_engine;
    std::shared_ptr<MpvCore> m_core;
    bool m_fill{false};
};

} // namespace tavoro
