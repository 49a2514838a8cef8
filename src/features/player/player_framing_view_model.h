// The picture's framing on the player screen: the aspect mode and zoom level the surface draws
// with, the menu's choices, and the key steps that report what they chose.
#pragma once

#include "framework/qml_cell_bridge.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <qqmlregistration.h>

namespace tavoro {

class PlayerFramingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed out by PlayerViewModel")
    Q_PROPERTY(QString aspectMode READ aspectMode NOTIFY aspectModeChanged)
    Q_PROPERTY(int zoomLevel READ zoomLevel NOTIFY zoomLevelChanged)

public:
    explicit PlayerFramingViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);

    QString aspectMode() const;
    int zoomLevel() const;
    // A key's step through the formats, or of the zoom; the badge shows what it chose.
    Q_INVOKABLE void cycleAspect(bool forward);
    Q_INVOKABLE void stepZoom(int steps);
    // The picture formats in the menu's order, by name.
    Q_INVOKABLE QStringList offeredAspectModes() const;
    // Choosing the current format again changes (and stores) nothing.
    Q_INVOKABLE void setAspectMode(const QString &name);
    // A zoom level picked on the gauge; the format becomes zoom.
    Q_INVOKABLE void setZoomLevel(int percent);

Q_SIGNALS:
    void aspectModeChanged();
    void zoomLevelChanged();

private:
    fw::ProviderContainer *m_container;
    fw::QmlCellBridge m_cells;
};

// The badges of a key's effect: relative seeks adding up, the picture format just chosen.
class PlayerFeedbackViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed out by PlayerViewModel")
    Q_PROPERTY(bool seekVisible READ seekVisible NOTIFY seekChanged)
    Q_PROPERTY(int seekSeconds READ seekSeconds NOTIFY seekChanged)
    Q_PROPERTY(bool seekForward READ seekForward NOTIFY seekChanged)
    Q_PROPERTY(QString aspect READ aspect NOTIFY aspectChanged)

public:
    explicit PlayerFeedbackViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);

    bool seekVisible() const;
    int seekSeconds() const;
    bool seekForward() const;
    // The format's name; empty once the badge has gone.
    QString aspect() const;

Q_SIGNALS:
    void seekChanged();
    void aspectChanged();

private:
    fw::ProviderContainer *m_container;
    fw::QmlCellBridge m_cells;
};

} // namespace tavoro
