// How far one status pill is into its 220 ms switch, on the injectable clock: a pill comes in
// along the ease-out cubic curve and goes out along the ease-in cubic one, from wherever it is,
// so a pill replaced while still arriving leaves from there.
#pragma once

#include "framework/clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tavoro {

class ShellPillTransition : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // 0 (gone) to 1 (in place), along the curve of the current direction
    Q_PROPERTY(qreal value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool leaving READ leaving NOTIFY leavingChanged)

public:
    static constexpr fw::Millis kDuration{220};

    explicit ShellPillTransition(QObject *parent = nullptr);
    ShellPillTransition(fw::Clock &clock, QObject *parent = nullptr);

    qreal value() const;
    qreal linear() const { return m_linear; }
    bool leaving() const { return m_leaving; }

    // In place at once (the first pill of a switch).
    Q_INVOKABLE void show();
    Q_INVOKABLE void enter();
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void valueChanged();
    void leavingChanged();
    // the pill is fully out
    void left();

private:
    fw::Clock &clock() const { return m_clock ? *m_clock : fw::Clock::instance(); }
    void run(bool leaving);
    void step();

    fw::Clock *m_clock{nullptr};
    fw::Timer m_frames;
    qreal m_linear{0};
    qreal m_from{0};
    fw::Millis m_start{0};
    bool m_leaving{false};
};

} // namespace tavoro
