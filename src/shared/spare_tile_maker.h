// Makes a grid's spare tiles (TilePool) while the GUI thread would otherwise wait: one tile a
// pass of the event loop, so rows, input and frames that come meanwhile wait for one tile at most,
// and only while the workers' jobs leave a processor free.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QTimer>

namespace tavoro {

class SpareTileMaker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // while it holds, makeOne() is emitted once a pass, after the events that came before it
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)

public:
    explicit SpareTileMaker(QObject *parent = nullptr);

    bool isRunning() const { return m_running; }
    void setRunning(bool running);

Q_SIGNALS:
    void runningChanged();
    void makeOne();

private:
    void step();

    bool m_running{false};
    // a zero timer fires once the events already queued have been handled; a short one while
    // the workers fill the processors
    QTimer m_next;
};

} // namespace tavoro
