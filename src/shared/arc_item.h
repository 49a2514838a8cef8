// A ring with an arc over it, as one geometry node: the track of a circular progress indicator
// and its value (a fraction of the turn from 12 o'clock, clockwise).
#pragma once

#include <QColor>
#include <QQuickItem>

namespace tavoro {

class ArcItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)

public:
    explicit ArcItem(QQuickItem *parent = nullptr);

    qreal value() const { return m_value; }
    void setValue(qreal v);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal w);
    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &c);

Q_SIGNALS:
    void changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    qreal m_value{0.25};
    qreal m_strokeWidth{2};
    QColor m_color{Qt::white};
    QColor m_trackColor{Qt::transparent};
};

} // namespace tavoro
