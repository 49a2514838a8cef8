// Whether one channel tile or guide row offers catch-up: its own archive, or a recorded copy of
// the channel found by the catch-up index. Answers from its own flag at once and from the set of
// replayable channels once that is known.
#pragma once

#include "framework/qml_cell_bridge.h"

#include <QObject>
#include <QQmlEngine>

#include <optional>

namespace tavoro {

class LiveReplayState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 streamId READ streamId WRITE setStreamId NOTIFY availableChanged)
    // the channel's own archive flag
    Q_PROPERTY(bool recorded READ recorded WRITE setRecorded NOTIFY availableChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    explicit LiveReplayState(QObject *parent = nullptr);
    explicit LiveReplayState(fw::ProviderContainer &container, QObject *parent = nullptr);

    qint64 streamId() const { return m_streamId; }
    void setStreamId(qint64 id);
    bool recorded() const { return m_recorded; }
    void setRecorded(bool recorded);
    bool available() const { return m_available; }

Q_SIGNALS:
    void availableChanged();

private:
    void update();
    fw::QmlCellBridge *cells();

    std::optional<fw::QmlCellBridge> m_cells;
    qint64 m_streamId{0};
    bool m_recorded{false};
    bool m_available{false};
    bool m_bound{false};
};

} // namespace tavoro
