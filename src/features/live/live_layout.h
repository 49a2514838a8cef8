// The geometry of the live channel views for the width they get: the logo grid's columns and
// tile size, and the guide row's boxes. Every length is clamped at zero, so a window narrower
// than the views were drawn for squeezes them instead of turning sizes negative.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

namespace tavoro {

struct LiveGridMetrics {
    qreal margin{28};
    qreal spacing{16};
    int columns{2};
    qreal tileWidth{0};
    qreal tileHeight{0};

    static LiveGridMetrics desktop(qreal width);
};

struct LiveGuideRowMetrics {
    bool narrow{false};
    qreal logoWidth{0};
    qreal logoMargin{0};
    qreal logoGap{0};
    qreal nameWidth{0};
    qreal nameGap{0};
    qreal blocksWidth{0};
    bool favoriteButton{false};

    // rowWidth: the row's whole width (a right inner margin of 12 is taken off first).
    static LiveGuideRowMetrics forRow(qreal rowWidth, bool catchupButton);
};

struct LiveProgramBlocksMetrics {
    bool stacked{true};
    qreal blockWidth{0};

    static LiveProgramBlocksMetrics forArea(qreal width, bool hasNext);
};

namespace livelayout {
inline constexpr qreal kRowRightMargin = 12;
inline constexpr qreal kRowButton = 34;
inline constexpr qreal kRowButtonGap = 10;
inline constexpr qreal kNarrowRow = 760;
inline constexpr qreal kFavoriteFrom = 620;
inline constexpr qreal kNarrowBlocks = 380;
} // namespace livelayout

class LiveLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LiveLayout(QObject *parent = nullptr) : QObject(parent) {}
    // {margin, spacing, columns, tileWidth, tileHeight}
    Q_INVOKABLE static QVariantMap grid(qreal width);
    // {narrow, logoWidth, logoMargin, logoGap, nameWidth, nameGap, blocksWidth, favoriteButton}
    Q_INVOKABLE static QVariantMap guideRow(qreal rowWidth, bool catchupButton);
    // {stacked, blockWidth}
    Q_INVOKABLE static QVariantMap programBlocks(qreal width, bool hasNext);
};

} // namespace tavoro
