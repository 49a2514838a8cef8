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
    // a second picture drawn over this one in the same pass, over overlayRect (in the item's
    // space; clear around it) and tinted with overlayTint: one blend a pixel instead of two
    Q_PROPERTY(QQuickItem *overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
    Q_PROPERTY(QRectF overlayRect READ overlayRect WRITE setOverlayRect NOTIFY overlayChanged)
    Q_PROPERTY(QColor overlayTint READ overlayTint WRITE setOverlayTint NOTIFY overlayChanged)
    // a logo's tint the overlay takes instead (none while the logo has none), read as tintFrom is
    Q_PROPERTY(tavoro::LiveLogoTint *overlayTintFrom READ overlayTintFrom WRITE setOverlayTintFrom NOTIFY overlayChanged)
    // the overlay tint's alpha is taken this much: a fading tint is bound here as a number, and
    // no colour is made for each step of its fade
    Q_PROPERTY(qreal overlayOpacity READ overlayOpacity WRITE setOverlayOpacity NOTIFY overlayChanged)
    // with an overlay: a rectangle (in the item's space) where the picture is one plain colour,
    // coreLayers' colours composed bottom to top, and the overlay white with the alpha coreOverlay
    // gives along its height ([Qt.point(y, alpha), ...] by y, straight between). It is filled
    // from those colours, and the pictures are drawn only around it: a software renderer samples
    // two textures for a pixel several times slower than it fills one with a colour
    Q_PROPERTY(QRectF core READ core WRITE setCore NOTIFY overlayChanged)
    Q_PROPERTY(QVariantList coreLayers READ coreLayers WRITE setCoreLayers NOTIFY overlayChanged)
    Q_PROPERTY(QVariantList coreOverlay READ coreOverlay WRITE setCoreOverlay NOTIFY overlayChanged)
    // with a core: which of the two this item draws. Drawn by two items, a grid's cores follow
    // each other in the drawing order and merge into one draw, as do the pictures around them;
    // a core drawn just after its own picture kept each tile's picture and core draws apart
    Q_PROPERTY(bool ringDrawn READ ringDrawn WRITE setRingDrawn NOTIFY overlayChanged)
    Q_PROPERTY(bool coreDrawn READ coreDrawn WRITE setCoreDrawn NOTIFY overlayChanged)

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
    QQuickItem *overlay() const { return m_overlay; }
    void setOverlay(QQuickItem *item);
    QRectF overlayRect() const { return m_overlayRect; }
    void setOverlayRect(const QRectF &rect);
    QColor overlayTint() const { return m_overlayTint; }
    void setOverlayTint(const QColor &tint);
    LiveLogoTint *overlayTintFrom() const { return m_overlayTintFrom; }
    void setOverlayTintFrom(LiveLogoTint *tint);
    qreal overlayOpacity() const { return m_overlayOpacity; }
    void setOverlayOpacity(qreal opacity);
    QRectF core() const { return m_core; }
    void setCore(const QRectF &rect);
    QVariantList coreLayers() const { return m_coreLayers; }
    void setCoreLayers(const QVariantList &colors);
    QVariantList coreOverlay() const { return m_coreOverlay; }
    void setCoreOverlay(const QVariantList &points);
    bool ringDrawn() const { return m_ringDrawn; }
    void setRingDrawn(bool drawn);
    bool coreDrawn() const { return m_coreDrawn; }
    void setCoreDrawn(bool drawn);

Q_SIGNALS:
    void sourceChanged();
    void tintChanged();
    void shapeChanged();
    void overlayChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    // sets a property, says so and draws again, if the value is new
    template <typename Field, typename Value>
    void assign(Field &field, const Value &value, void (LiveTilePicture::*changed)())
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*changed)();
        update();
    }

    // follows a logo's tint: drawn again as it changes
    void follow(QPointer<LiveLogoTint> &field, QMetaObject::Connection &watch, LiveLogoTint *tint, void (LiveTilePicture::*changed)());
    // the picture's tint: its own, or the one it follows
    QColor shownTint() const;
    // the core's node (a CoreNode) takes the core's rect, colours and the overlay's tint
    void placeCore(QSGNode *node, const QRectF &core, const QColor &tint) const;

    QPointer<QQuickItem> m_source;
    QColor m_tint;
    QPointer<LiveLogoTint> m_tintFrom;
    QMetaObject::Connection m_tintWatch;
    bool m_tintFromRim{false};
    QColor m_untinted;
    QPointer<LiveLogoTint> m_overlayTintFrom;
    QMetaObject::Connection m_overlayTintWatch;
    qreal m_rim{0};
    qreal m_rimCorner{0};
    QPointer<QQuickItem> m_overlay;
    QRectF m_overlayRect;
    QColor m_overlayTint{Qt::white};
    qreal m_overlayOpacity{1};
    // the overlay tint with its alpha taken by the opacity (an unset tint as black)
    QColor shownOverlayTint() const;
    QRectF m_core;
    QVariantList m_coreLayers;
    QVariantList m_coreOverlay;
    bool m_ringDrawn{true};
    bool m_coreDrawn{true};
    SourceTextureWatch m_textureWatch;
    SourceTextureWatch m_overlayWatch;
};

} // namespace tavoro
