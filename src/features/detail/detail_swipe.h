// The sideways drag between the titles of a detail dialog's list: the pane sizes for a view, how
// far a drag moves the page (with resistance towards a side that has no title), how much of the
// neighbour's preview shows, and what letting go does (show the neighbour or glide back).
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

namespace tavoro {

namespace detailswipe {
inline constexpr double kFarEnough = 72;       // logical pixels
inline constexpr double kFlingSpeed = 360;     // logical pixels per second
inline constexpr double kResistance = 0.25;    // towards a side without a title
} // namespace detailswipe

struct DetailSwipeMetrics {
    double pageWidth{0};
    double gap{0};
    double extent{0};
    double maxDrag{0};
    double reveal{0};
};

DetailSwipeMetrics detailSwipeMetrics(double viewWidth, bool tvLayout);
// How much of a preview shows: the ease-out cubic of |offset| / reveal, within 0..1.
double detailSwipeProgress(double offset, double reveal);
// The offset after a drag step of delta, clamped to ±maxDrag.
double detailSwipeDragged(double offset, double delta, bool hasPrevious, bool hasNext, double maxDrag);
// -1 (the next title's preview), 1 (the previous one's) or 0.
int detailSwipePreviewSide(double offset, bool hasPrevious, bool hasNext);
// "next", "previous" or "settle".
QString detailSwipeRelease(double offset, double velocity, bool hasPrevious, bool hasNext);

class DetailSwipe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DetailSwipe(QObject *parent = nullptr) : QObject(parent) {}

    // {pageWidth, gap, extent, maxDrag, reveal}
    Q_INVOKABLE static QVariantMap metrics(double viewWidth, bool tvLayout);
    Q_INVOKABLE static double progress(double offset, double reveal) { return detailSwipeProgress(offset, reveal); }
    Q_INVOKABLE static double dragged(double offset, double delta, bool hasPrevious, bool hasNext, double maxDrag)
    {
        return detailSwipeDragged(offset, delta, hasPrevious, hasNext, maxDrag);
    }
    Q_INVOKABLE static int previewSide(double offset, bool hasPrevious, bool hasNext)
    {
        return detailSwipePreviewSide(offset, hasPrevious, hasNext);
    }
    Q_INVOKABLE static QString release(double offset, double velocity, bool hasPrevious, bool hasNext)
    {
        return detailSwipeRelease(offset, velocity, hasPrevious, hasNext);
    }
    // The URL trimmed when it is a web address, else "".
    Q_INVOKABLE static QString webUrl(const QVariant &url);
};

} // namespace tavoro
