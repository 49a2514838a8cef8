// Collects the script heap ahead of the engine, in a turn of the loop of its own. The engine
// collects once its heap has doubled since the last collection, in whichever allocation comes
// then; for a view that makes its rows a few a frame and keeps them, that is most often in a
// frame's making of a row, and the collection (5 ms and more once a day's lines are many) was the
// longest part of that frame. The view notes each row it makes and asks after each frame; once it
// has made half again as many as at the last collection (and at least `least`), the pacer
// collects on the loop's next turn of timers, before the next frame's making.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QQmlEngine>

namespace tavoro {

class ScriptHeapPacer : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    // the fewest rows between two collections: below that many the engine's own suffice
    static constexpr int least = 20;

    explicit ScriptHeapPacer(QObject *parent = nullptr);

    // `count` more rows made
    Q_INVOKABLE void made(int count = 1);
    // The view's rows went and it makes them anew: counted from none again, so the new rows are
    // paced as the first were (the old ones' garbage goes with the first collection).
    Q_INVOKABLE void restart();
    // Whether a collection is due or under way: it then runs on the loop's next turn of timers
    // and `collected` follows; the view makes nothing more before it.
    Q_INVOKABLE bool collectSoon();
    // rows made in all, and since the last collection
    int madeInAll() const { return m_inAll; }
    int madeSince() const { return m_since; }

Q_SIGNALS:
    void collected();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    int m_inAll{0};
    int m_since{0};
    QBasicTimer m_turn;
};

} // namespace tavoro
