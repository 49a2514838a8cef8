// The texture view of one libmpv engine: renders the engine's picture through libmpv's OpenGL
// render API on the scene-graph thread. It only draws; the engine owns the player.
#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QQuickWindow>

#include <memory>

namespace tavoro {

class MpvCore;

class MpvVideoItem : public QQuickFramebufferObject {
    Q_OBJECT
public:
    // Nothing to draw without a core (an engine that is already disposed).
    explicit MpvVideoItem(std::shared_ptr<MpvCore> core, QQuickItem *parent = nullptr);
    ~MpvVideoItem() override;

    Renderer *createRenderer() const override;
    std::shared_ptr<MpvCore> core() const { return m_core; }

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void releaseRenderContext();

    std::shared_ptr<MpvCore> m_core;
    QPointer<QQuickWindow> m_shownIn;
};

} // namespace tavoro
