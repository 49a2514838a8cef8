// The send-to-TV flight's painted layer (tail, edge flare, sparks) over the whole window, and the
// capsule's placement for the QML that draws the capsule itself. Repaints only when t changes.
#pragma once

#include "send_to_tv_flight.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

class SendToTvFlightItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    // the sending control in this item's coordinates; an empty rectangle: none
    Q_PROPERTY(QRectF originRect READ originRect WRITE setOriginRect NOTIFY geometryChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY paletteChanged)
    Q_PROPERTY(QRectF capsuleRect READ capsuleRect NOTIFY progressChanged)
    Q_PROPERTY(QSizeF capsuleFullSize READ capsuleFullSize NOTIFY geometryChanged)
    Q_PROPERTY(qreal contentOpacity READ contentOpacity NOTIFY progressChanged)

public:
    explicit SendToTvFlightItem(QQuickItem *parent = nullptr);

    qreal progress() const { return m_t; }
    void setProgress(qreal t);
    QRectF originRect() const { return m_origin; }
    void setOriginRect(const QRectF &rect);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QRectF capsuleRect() const;
    QSizeF capsuleFullSize() const { return path().capsule(); }
    qreal contentOpacity() const { return SendToTvFlightPath::contentOpacity(m_t); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void progressChanged();
    void geometryChanged();
    void paletteChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    SendToTvFlightPath path() const;

    qreal m_t{0};
    QRectF m_origin;
    bool m_dark{true};
    // made on the first paint, from that capsule size, and kept
    QList<FlightSpark> m_sparks;
    bool m_sparksMade{false};
};

} // namespace tavoro
