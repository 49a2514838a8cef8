// One of the app's own emblems painted in a single ink colour, its shape kept: dark strokes
// become the ink, light areas clear. Recoloured on the CPU, so it draws the same in every
// renderer: once per frame at most, on a worker, and kept for the next item that shows the same
// emblem, ink and size (a hub's chips, titles and lines repeat a few).
#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>

#include <qcoro/qcorotask.h>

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
    void updatePolish() override;

private:
    void rerender();
    void show(const QImage &image, const QString &key);
    QCoro::Task<> renderLater(QString key, QString source, QColor ink, QSize pixels, qreal dpr);

    QString m_source;
    QColor m_ink{Qt::white};
    QImage m_image;
    // the emblem, ink and size of the image shown and of the one being drawn
    QString m_shownKey;
    QString m_shownSource;
    QString m_pendingKey;
};

} // namespace tavoro
