// Scene-graph items that draw rounded surfaces without offscreen passes: a filled (or gradient)
// outline with its border, a soft shadow of the same outline, and a texture clipped to it. Edges
// are smoothed by a half-pixel alpha ring, so no multisampling is needed.
#pragma once

#include "shape_geometry.h"
#include "source_texture_watch.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QSizeF>
#include <QVariantList>

namespace tavoro {

class ShapeItemBase : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal topLeftRadius READ topLeftRadius WRITE setTopLeftRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal topRightRadius READ topRightRadius WRITE setTopRightRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal bottomRightRadius READ bottomRightRadius WRITE setBottomRightRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal bottomLeftRadius READ bottomLeftRadius WRITE setBottomLeftRadius NOTIFY shapeChanged)
    Q_PROPERTY(bool squircle READ squircle WRITE setSquircle NOTIFY shapeChanged)

public:
    explicit ShapeItemBase(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal r) { setValue(m_radius, r); }
    // -1: the corner follows radius
    qreal topLeftRadius() const { return m_corners[0]; }
    void setTopLeftRadius(qreal r) { setValue(m_corners[0], r); }
    qreal topRightRadius() const { return m_corners[1]; }
    void setTopRightRadius(qreal r) { setValue(m_corners[1], r); }
    qreal bottomRightRadius() const { return m_corners[2]; }
    void setBottomRightRadius(qreal r) { setValue(m_corners[2], r); }
    qreal bottomLeftRadius() const { return m_corners[3]; }
    void setBottomLeftRadius(qreal r) { setValue(m_corners[3], r); }
    bool squircle() const { return m_squircle; }
    void setSquircle(bool on);

    CornerRadii radii() const;
    CornerStyle cornerStyle() const { return m_squircle ? CornerStyle::squircle : CornerStyle::circular; }

Q_SIGNALS:
    void shapeChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void setValue(qreal &field, qreal value);
    // Each corner gets segments by its size: small corners need few.
    int segmentsFor(qreal largestRadius) const;

private:
    qreal m_radius{0};
    qreal m_corners[4]{-1, -1, -1, -1};
    bool m_squircle{true};
};

// Fill (a colour, or a linear gradient over the bounds) and an inside border.
class ShapeSurface : public ShapeItemBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    // [{position, color}, ...]; empty: the plain colour
    // gradient stops of one shape, not rows of a list
    Q_PROPERTY(QVariantList gradient READ gradient WRITE setGradient NOTIFY appearanceChanged)
    // 0: top to bottom, 90: left to right, 45: top left to bottom right
    Q_PROPERTY(qreal gradientAngle READ gradientAngle WRITE setGradientAngle NOTIFY appearanceChanged)
    // in fractions of the size: when they differ, the gradient runs from one point to the other
    // instead of by the angle
    Q_PROPERTY(QPointF gradientFrom READ gradientFrom WRITE setGradientFrom NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF gradientTo READ gradientTo WRITE setGradientTo NOTIFY appearanceChanged)
    // above 0: a radial gradient about gradientFrom, this fraction of the shorter side across
    Q_PROPERTY(qreal gradientRadius READ gradientRadius WRITE setGradientRadius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY appearanceChanged)
    // [{position, color}, ...] along the fill's gradient line; empty: the border colour
    // gradient stops of one shape, not rows of a list
    Q_PROPERTY(QVariantList borderGradient READ borderGradient WRITE setBorderGradient NOTIFY appearanceChanged)
    // rects (item coordinates, disjoint, inside the outline) where the plain fill is left out, so
    // a translucent surface drawn over this one there does not blend over it as well
    Q_PROPERTY(QVariantList cutouts READ cutouts WRITE setCutouts NOTIFY appearanceChanged)
    // when not transparent, the cut-outs are filled with the fill composed over this colour: what
    // a surface below left out there, so the pixels come out as the two blended (less a rounding)
    Q_PROPERTY(QColor cutoutBackdrop READ cutoutBackdrop WRITE setCutoutBackdrop NOTIFY appearanceChanged)
    // items whose rects, less cutoutInset on every side, are left out as the cutouts are, where
    // they lie here: followed as they and the items holding them move or resize. A binding that
    // built those rects made script objects each time a list handed its row another channel
    Q_PROPERTY(QQmlListProperty<QQuickItem> cutoutItems READ cutoutItems)
    Q_PROPERTY(QSizeF cutoutInset READ cutoutInset WRITE setCutoutInset NOTIFY appearanceChanged)
    // where the drawing is cut off, in item coordinates (a disc lying over its holder's corner
    // cut at the holder's edges); of negative size (unset): nowhere. A clipping item instead
    // splits the draw calls of the items around it: the renderer merges none across a clip
    Q_PROPERTY(QRectF within READ within WRITE setWithin NOTIFY appearanceChanged)

public:
    explicit ShapeSurface(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    QVariantList gradient() const { return m_gradient; }
    void setGradient(const QVariantList &stops);
    qreal gradientAngle() const { return m_gradientAngle; }
    void setGradientAngle(qreal angle);
    QPointF gradientFrom() const { return m_gradientFrom; }
    void setGradientFrom(QPointF p);
    QPointF gradientTo() const { return m_gradientTo; }
    void setGradientTo(QPointF p);
    qreal gradientRadius() const { return m_gradientRadius; }
    void setGradientRadius(qreal r);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal w);
    QVariantList borderGradient() const { return m_borderGradient; }
    void setBorderGradient(const QVariantList &stops);
    QVariantList cutouts() const { return m_cutouts; }
    void setCutouts(const QVariantList &rects);
    QColor cutoutBackdrop() const { return m_cutoutBackdrop; }
    void setCutoutBackdrop(const QColor &c);
    QQmlListProperty<QQuickItem> cutoutItems();
    QSizeF cutoutInset() const { return m_cutoutInset; }
    void setCutoutInset(QSizeF inset);
    QRectF within() const { return m_within; }
    void setWithin(const QRectF &rect);
    // every rect left out now, the cutouts' and the cutout items', in item coordinates
    Q_INVOKABLE QVariantList cutoutRects() const;

    Q_INVOKABLE bool containsPoint(QPointF point) const;

Q_SIGNALS:
    void appearanceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    ShapeGradient shapeGradient(const QVariantList &stops) const;

    QColor m_color{Qt::transparent};
    QVariantList m_gradient;
    qreal m_gradientAngle{0};
    QPointF m_gradientFrom;
    QPointF m_gradientTo;
    qreal m_gradientRadius{0};
    QColor m_borderColor{Qt::transparent};
    qreal m_borderWidth{0};
    QVariantList m_borderGradient;
    QVariantList m_cutouts;
    QColor m_cutoutBackdrop{Qt::transparent};
    QList<QPointer<QQuickItem>> m_cutoutItems;
    QSizeF m_cutoutInset;
    QRectF m_within{0, 0, -1, -1};
    bool cuts() const { return m_within.width() >= 0 && m_within.height() >= 0; }
    // the cutout items and those holding them, up to what holds this surface too, and this
    // surface's own place under that: a move or resize of any redraws it
    QList<QMetaObject::Connection> m_cutoutWatch;
    void followCutoutItems();
    QList<QRectF> shownCutouts() const;
};

// A soft shadow of the outline (blur radius as the design gives it, offset and spread), drawn
// around and under the item's rectangle.
class ShapeShadow : public ShapeItemBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY appearanceChanged)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY appearanceChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY appearanceChanged)
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY appearanceChanged)
    // the plain colour the shadow has deeper inside its outline than its soft edge reaches (a
    // surface over it can be drawn there composed with it, without the shadow's triangles)
    Q_PROPERTY(QColor coreColor READ coreColor NOTIFY coreColorChanged)
    // how deep inside its outline (moved and spread) that plain core begins
    Q_PROPERTY(qreal coreInset READ coreInset NOTIFY coreColorChanged)

public:
    explicit ShapeShadow(QQuickItem *parent = nullptr);
    QColor coreColor() const;
    qreal coreInset() const { return blurred().inset; }

    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    qreal blur() const { return m_blur; }
    void setBlur(qreal b);
    qreal offsetX() const { return m_offsetX; }
    void setOffsetX(qreal v);
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal v);
    qreal spread() const { return m_spread; }
    void setSpread(qreal v);

Q_SIGNALS:
    void appearanceChanged();
    void coreColorChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    // the outline's rectangle and corners once moved and spread, the blur's sigma (0: none), and
    // how deep inside the outline the soft edge begins
    struct Blurred {
        QRectF rect;
        CornerRadii radii;
        qreal sigma;
        qreal inset;
    };
    Blurred blurred() const;

    QColor m_color{Qt::transparent};
    qreal m_blur{0};
    qreal m_offsetX{0};
    qreal m_offsetY{0};
    qreal m_spread{0};
};

// The texture of another item (an Image, a layer) clipped to the outline.
class ShapeImage : public ShapeItemBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    // part of the texture to show, in 0..1 texture coordinates (before the fill mode)
    Q_PROPERTY(QRectF sourceRect READ sourceRect WRITE setSourceRect NOTIFY sourceChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY sourceChanged)

public:
    enum FillMode { Stretch, Cover, Contain };
    Q_ENUM(FillMode)

    explicit ShapeImage(QQuickItem *parent = nullptr);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *item);
    QRectF sourceRect() const { return m_sourceRect; }
    void setSourceRect(const QRectF &rect);
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);

Q_SIGNALS:
    void sourceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QPointer<QQuickItem> m_source;
    QRectF m_sourceRect{0, 0, 1, 1};
    FillMode m_fillMode{Stretch};
    SourceTextureWatch m_textureWatch;
};

} // namespace tavoro
