// The live screen's clock as its tiles and rows read it: the time, set again at each tick.
// Each follows it in C++: a time bound to every tile through QML was a script Date per tile a tick.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>

namespace tavoro {

class LiveClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the live screen's view model gives its clock")
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)

public:
    using QObject::QObject;

    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now)
    {
        if (now == m_now)
            return;
        m_now = now;
        Q_EMIT nowChanged();
    }

Q_SIGNALS:
    void nowChanged();

private:
    QDateTime m_now;
};

} // namespace tavoro
