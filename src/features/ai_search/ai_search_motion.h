// The timing rules of the AI search's effects for its views: the reveal's curve and disc, the
// staggered entrances, the orb's flight and its arrival.
#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tavoro {

class AiSearchMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AiSearchMotion *create(QQmlEngine *, QJSEngine *) { return new AiSearchMotion; }

    // The eased reveal progress of the route's value a.
    Q_INVOKABLE double revealEase(double a) const;
    // {x, y, startRadius, endRadius} of the reveal in an area of this size from the origin
    // rectangle (window coordinates), or from above the middle without one.
    Q_INVOKABLE QVariantMap revealDisc(double width, double height, const QVariant &origin) const;
    // True the first time a page of this key asks (an empty key: always): a page built anew,
    // as a new appearance does, shows at once instead of opening again.
    Q_INVOKABLE bool firstOpening(const QString &pageKey) const;
    // The staggered entrance at the route's value a: ease-out cubic over begin … end.
    Q_INVOKABLE double entrance(double a, double begin, double end) const;
    // The arrival bloom's strength (ease-out over 0.55 … 1) and ring (ease-out cubic over 0.72 … 1).
    Q_INVOKABLE double arrivalBloom(double a) const;
    Q_INVOKABLE double arrivalRing(double a) const;
    // The orb's flight box at the route's value a between the button (from) and the header (to).
    Q_INVOKABLE QRectF orbFlight(const QRectF &from, const QRectF &to, double a, bool closing) const;
};

} // namespace tavoro
