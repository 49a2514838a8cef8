// A frame's share of a view's making: a view that makes its rows a few a frame asks it before
// each one and stops once the frame has had its share, so that a row that took long (one that
// ran into a collection of the script heap) is not followed by more in the same frame.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>

namespace tavoro {

class FrameBudget : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // the frame's share, in milliseconds from its first ask
    Q_PROPERTY(double share READ share WRITE setShare NOTIFY shareChanged)

public:
    explicit FrameBudget(QObject *parent = nullptr);

    double share() const { return m_share; }
    void setShare(double share);
    // Whether the frame has room for one more: the first ask of a frame starts its clock and
    // always has room, the others while less than share has passed since.
    Q_INVOKABLE bool hasRoom();
    // The next frame begins: its first ask starts the clock again.
    Q_INVOKABLE void renew();

Q_SIGNALS:
    void shareChanged();

private:
    double m_share{3.0};
    QElapsedTimer m_since;
};

} // namespace tavoro
