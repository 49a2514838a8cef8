// A grid tile's shared picture of its resting surfaces, shown as a plain texture: one blended
// textured quad with the node's opacity, the cheapest fill a software renderer has. Tinted, the
// picture's white takes the tint (its colour and alpha): tiles of other colours show one picture
// in one draw, as the tint rides on the quad's corners.
#pragma once

#include "shared/live_channel_tiles.h"
#include "shared/source_texture_watch.h"

#include <QColor>

#include <QPointer>
#include <QVariantList>
#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

// Sets an item's property, says so and draws the item again, if the value is new.
template <typename Item, typename Field, typename Value>
void assignAndRedraw(Item *item, Field &field, const Value &value, void (Item::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(item->*changed)();
    item->update();
}

class LiveTilePicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // an item that provides a texture (a ShaderEffectSource, a layer)
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    // unset: the picture as it is
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    // a logo's tint the picture takes instead, read here as it comes (its rim colour with
    // tintFromRim), and `untinted` while the logo has none: a colour bound to the picture was an
    // object for the script collector at each logo a scroll handed its tile
    Q_PROPERTY(tavoro::LiveLogoTint *tintFrom READ tintFrom WRITE setTintFrom NOTIFY tintChanged)
    Q_PROPERTY(bool tintFromRim READ tintFromRim WRITE setTintFromRim NOTIFY tintChanged)
    Q_PROPERTY(QColor untinted READ untinted WRITE setUntinted NOTIFY tintChanged)
    // only the picture's rim is drawn, this wide along its sides and in squares of rimCorner at
    // its corners, for a picture of an outline: the rest is clear and would be blended for
    // nothing. 0: all of it
    Q_PROPERTY(qreal rim READ rim WRITE setRim NOTIFY shapeChanged)
    Q_PROPERTY(qreal rimCorner READ rimCorner WRITE setRimCorner NOTIFY shapeChanged)
    // a halo drawn over the picture in the same pass: a rounded rectangle (in the item's space)
    // with corners of haloRadius, white with the alpha haloStops gives down it
    // ([Qt.point(y, alpha), ...] in the item's space, straight between) and tinted with haloTint.
    // Worked out as it is drawn, not read from a second picture: a software renderer samples
    // two textures for a pixel far slower than one. Empty: none
    Q_PROPERTY(QRectF halo READ halo WRITE setHalo NOTIFY haloChanged)
    Q_PROPERTY(qreal haloRadius READ haloRadius WRITE setHaloRadius NOTIFY haloChanged)
    Q_PROPERTY(QVariantList haloStops READ haloStops WRITE setHaloStops NOTIFY haloChanged)
    Q_PROPERTY(QColor haloTint READ haloTint WRITE setHaloTint NOTIFY haloChanged)
    // a logo's tint the halo takes instead (none while the logo has none), read as tintFrom is
    Q_PROPERTY(tavoro::LiveLogoTint *haloTintFrom READ haloTintFrom WRITE setHaloTintFrom NOTIFY haloChanged)
    // the halo tint's alpha is taken this much: a fading tint is bound here as a number, and
    // no colour is made for each step of its fade
    Q_PROPERTY(qreal haloOpacity READ haloOpacity WRITE setHaloOpacity NOTIFY haloChanged)
    // with a halo: a rectangle (in the item's space) where the picture is one plain colour,
    // coreLayers' colours composed bottom to top, under the halo. It is filled from those
    // colours, and the picture is drawn only around it: a software renderer samples a texture
    // for a pixel several times slower than it fills one with a colour
    Q_PROPERTY(QRectF core READ core WRITE setCore NOTIFY haloChanged)
    Q_PROPERTY(QVariantList coreLayers READ coreLayers WRITE setCoreLayers NOTIFY haloChanged)
    // with a core: which of the two this item draws. Drawn by two items, a grid's cores follow
    // each other in the drawing order and merge into one draw, as do the pictures around them;
    // a core drawn just after its own picture kept each tile's picture and core draws apart
    Q_PROPERTY(bool ringDrawn READ ringDrawn WRITE setRingDrawn NOTIFY haloChanged)
    Q_PROPERTY(bool coreDrawn READ coreDrawn WRITE setCoreDrawn NOTIFY haloChanged)

public:
    explicit LiveTilePicture(QQuickItem *parent = nullptr);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *item);
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    LiveLogoTint *tintFrom() const { return m_tintFrom; }
    void setTintFrom(LiveLogoTint *tint);
    bool tintFromRim() const { return m_tintFromRim; }
    void setTintFromRim(bool rim);
    QColor untinted() const { return m_untinted; }
    void setUntinted(const QColor &color);
    qreal rim() const { return m_rim; }
    void setRim(qreal rim);
    qreal rimCorner() const { return m_rimCorner; }
    void setRimCorner(qreal size);
    QRectF halo() const { return m_halo; }
    void setHalo(const QRectF &rect);
    qreal haloRadius() const { return m_haloRadius; }
    void setHaloRadius(qreal radius);
    QVariantList haloStops() const { return m_haloStops; }
    void setHaloStops(const QVariantList &points);
    QColor haloTint() const { return m_haloTint; }
    void setHaloTint(const QColor &tint);
    LiveLogoTint *haloTintFrom() const { return m_haloTintFrom; }
    void setHaloTintFrom(LiveLogoTint *tint);
    qreal haloOpacity() const { return m_haloOpacity; }
    void setHaloOpacity(qreal opacity);
    QRectF core() const { return m_core; }
    void setCore(const QRectF &rect);
    QVariantList coreLayers() const { return m_coreLayers; }
    void setCoreLayers(const QVariantList &colors);
    bool ringDrawn() const { return m_ringDrawn; }
    void setRingDrawn(bool drawn);
    bool coreDrawn() const { return m_coreDrawn; }
    void setCoreDrawn(bool drawn);

Q_SIGNALS:
    void sourceChanged();
    void tintChanged();
    void shapeChanged();
    void haloChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    template <typename Field, typename Value>
    void assign(Field &field, const Value &value, void (LiveTilePicture::*changed)())
    {
        assignAndRedraw(this, field, value, changed);
    }

    // follows a logo's tint: drawn again as it changes
    void follow(QPointer<LiveLogoTint> &field, QMetaObject::Connection &watch, LiveLogoTint *tint, void (LiveTilePicture::*changed)());
    // the picture's tint: its own, or the one it follows
    QColor shownTint() const;
    // the core's node (a CoreNode) takes the core's rect, colours and the halo
    void placeCore(QSGNode *node, const QRectF &core) const;
    // the halo's tint with its alpha taken by the opacity (an unset tint as black)
    QColor shownHaloTint() const;

    QPointer<QQuickItem> m_source;
    QColor m_tint;
    QPointer<LiveLogoTint> m_tintFrom;
    QMetaObject::Connection m_tintWatch;
    bool m_tintFromRim{false};
    QColor m_untinted;
    QPointer<LiveLogoTint> m_haloTintFrom;
    QMetaObject::Connection m_haloTintWatch;
    qreal m_rim{0};
    qreal m_rimCorner{0};
    QRectF m_halo;
    qreal m_haloRadius{0};
    QVariantList m_haloStops;
    // haloStops as points by y
    QList<QPointF> m_haloPoints;
    QColor m_haloTint{Qt::white};
    qreal m_haloOpacity{1};
    QRectF m_core;
    QVariantList m_coreLayers;
    bool m_ringDrawn{true};
    bool m_coreDrawn{true};
    SourceTextureWatch m_textureWatch;
};

// A logo tile's halo drawn by itself, as LiveTilePicture draws it over the picture: a rounded
// rectangle over the item in its colour, with the alpha stops give down it ([[position, alpha],
// ...], positions from 0 at the top to 1 at the bottom, straight between), and its edge smoothed
// over a pixel. Both work the outline out alike, so a tile drawn either way looks the same.
class LiveTileHalo : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY haloChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY haloChanged)
    Q_PROPERTY(QVariantList stops READ stops WRITE setStops NOTIFY haloChanged)

public:
    explicit LiveTileHalo(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QVariantList stops() const { return m_stops; }
    void setStops(const QVariantList &stops);

Q_SIGNALS:
    void haloChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QColor m_color{Qt::transparent};
    qreal m_radius{0};
    QVariantList m_stops;
};

} // namespace tavoro
