// Halftone dots: a soft white dot and a halo sprite drawn once, and thousands of tinted copies
// of one of them drawn in a single batch (one geometry node) added onto what is beneath.
#pragma once

#include <QImage>
#include <QQuickItem>

#include <vector>

namespace tavoro {

namespace halftone {
inline constexpr int kSpriteSize = 64;
} // namespace halftone

// 64 × 64, a disc of radius 32: opaque white to 0.72 of the radius, transparent at the edge.
QImage renderHalftoneDotSprite();
// The same disc: opaque white at the centre, alpha 0x66 at 0.3, transparent at the edge.
QImage renderHalftoneHaloSprite();
// n copies of (0, 0, 64, 64).
std::vector<float> halftoneSpriteRects(int n);

// Draws the first count entries of caller-filled arrays: per dot a transform (scaled cos,
// scaled sin, x, y), a source rectangle (x, y, w, h in the sprite) and an ARGB colour. The
// arrays may be longer than count; they are never shrunk. With "points" every dot is the whole
// round sprite (its rectangle and turn do not show): one point each, its ramp computed in the
// shader instead of a textured quad of two triangles, for many small dots.
class HalftoneDots : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool halo READ halo WRITE setHalo NOTIFY haloChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool points READ points WRITE setPoints NOTIFY pointsChanged)

public:
    explicit HalftoneDots(QQuickItem *parent = nullptr);

    bool halo() const { return m_halo; }
    void setHalo(bool halo);
    int count() const { return m_count; }
    bool points() const { return m_points; }
    void setPoints(bool points);

    void setBatch(const std::vector<float> &transforms, const std::vector<float> &rects,
                  const std::vector<quint32> &colors, int count);
    // For QML callers: a list of {x, y, size, color} dots, upright.
    Q_INVOKABLE void setDots(const QVariantList &dots);

Q_SIGNALS:
    void haloChanged();
    void countChanged();
    void pointsChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void releaseResources() override;

private:
    QSGNode *updatePointNode(QSGNode *old);

    bool m_halo{false};
    bool m_points{false};
    int m_count{0};
    bool m_spriteDirty{true};
    bool m_nodeDirty{false};
    std::vector<float> m_transforms;
    std::vector<float> m_rects;
    std::vector<quint32> m_colors;
};

} // namespace tavoro
