// The sizes of the detail pages outside the television-style view: whether a window gets the
// bottom sheet, and the sheet's card layout (banner, poster, title, paddings) for a window. Film
// and show pages share them.
#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

class DetailLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DetailLayout(QObject *parent = nullptr) : QObject(parent) {}

    // Whether a window this size gets the bottom sheet instead of the dialog (shortest side under
    // 700; a size that is not a number gets the dialog).
    Q_INVOKABLE static bool usesSheet(double windowWidth, double windowHeight);
    // {width, height, bannerHeight, headerHeight, posterTop, posterWidth, posterHeight, titleSize,
    // horizontalPadding, playButtonHeight, posterGap, episodeRailHeight}; a show's page (series)
    // has a narrower poster, a lower banner and an episode row
    Q_INVOKABLE static QVariantMap sheetMetrics(double windowWidth, double windowHeight, bool series = false);
    // The width of an episode card outside the television-style page: the window less 68, at
    // most 454; {cardWidth, stillWidth}
    Q_INVOKABLE static QVariantMap episodeCardSize(double windowWidth);
};

} // namespace tavoro
