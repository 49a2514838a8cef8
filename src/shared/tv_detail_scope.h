// The television layout hosted inside the desktop window: the factor that enlarges it to fill
// the window, and the test for lying inside one (DesktopTvDetailScope.qml marks its subtree).
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

// min(w / 1000, h / 680), kept between 1 and 2.
double desktopTvDetailScale(double windowWidth, double windowHeight);
// True when item lies below a DesktopTvDetailScope.
bool isDesktopTvDetail(const QQuickItem *item);

class TvDetailScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TvDetailScope(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static double scaleFor(double windowWidth, double windowHeight)
    {
        return desktopTvDetailScale(windowWidth, windowHeight);
    }
    Q_INVOKABLE static bool contains(QQuickItem *item) { return isDesktopTvDetail(item); }
};

} // namespace tavoro
