// One of the app's own emblems painted in a single ink colour, its shape kept: dark strokes
// become the ink, light areas clear. Recoloured on the CPU once per change of emblem, ink or
// size, so it draws the same in every renderer.
#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>

namespace tavoro {

// The asset (a qrc path under the sports assets) at size × dpr, through the ink filter; null
// for anything that is not one of those assets.
QImage renderInkedEmblem(const QString &source, QColor ink, QSize pixels);

class SportsInkImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY inkChanged)
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY inkChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY renderedChanged)

public:
    explicit SportsInkImage(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QColor ink() const { return m_ink; }
    void setInk(const QColor &ink);
    bool ready() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void inkChanged();
    void renderedChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void rerender();

    QString m_source;
    QColor m_ink{Qt::white};
    QImage m_image;
};

} // namespace tavoro
