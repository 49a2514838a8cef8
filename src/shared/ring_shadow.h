// The contact shadow under a glass lens: a soft dark band along its top and bottom edges,
// moved down under the lens, that leaves the middle of the glass clear. Rendered once per
// change of size, blur, opacity or radius.
#pragma once

#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>

namespace tavoro {

struct RingShadowImage {
    QImage image;  // premultiplied; null when nothing is painted
    QPointF origin; // of the image's top left corner, relative to the child's
};

// For a child of size `child`: blur is the sigma, opacity 0…1, radius the child's corners.
RingShadowImage renderRingShadow(QSizeF child, qreal blur, qreal opacity, qreal radius);

// Paints the ring shadow of a child of childWidth × childHeight; place the item at origin
// (relative to the child) with the size of area, which holds the whole band.
class RingShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY shadowChanged)
    Q_PROPERTY(qreal shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY shadowChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal childWidth READ childWidth WRITE setChildWidth NOTIFY shadowChanged)
    Q_PROPERTY(qreal childHeight READ childHeight WRITE setChildHeight NOTIFY shadowChanged)
    Q_PROPERTY(bool painted READ painted NOTIFY renderedChanged)
    Q_PROPERTY(QRectF area READ area NOTIFY renderedChanged)

public:
    explicit RingShadow(QQuickItem *parent = nullptr);

    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    qreal shadowOpacity() const { return m_opacity; }
    void setShadowOpacity(qreal opacity);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal childWidth() const { return m_child.width(); }
    void setChildWidth(qreal width);
    qreal childHeight() const { return m_child.height(); }
    void setChildHeight(qreal height);
    bool painted() const { return !m_shadow.image.isNull(); }
    QRectF area() const { return painted() ? QRectF(m_shadow.origin, m_shadow.image.size()) : QRectF(); }
    // Renders made so far (tests: a change of nothing renders nothing).
    int renders() const { return m_renders; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void shadowChanged();
    void renderedChanged();

private:
    void rerender();

    qreal m_blur{0};
    qreal m_opacity{0};
    qreal m_radius{0};
    QSizeF m_child;
    RingShadowImage m_shadow;
    int m_renders{0};
};

} // namespace tavoro
