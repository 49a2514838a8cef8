// Draws a view's snapshot as a cloud of particles at `progress` (0 whole, 1 blown away). The item
// takes the snapshot itself (capture) and tells when it has one; the owner animates progress.
#pragma once

#include "particle_dissolve_field.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickPaintedItem>

#include <memory>

class QQuickItemGrabResult;
class QQuickWindow;

namespace tavoro {

class ParticleDissolve : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(double cell READ cell WRITE setCell NOTIFY cellChanged)
    // room around the snapshot for particles that blow away; the snapshot's origin sits at (bleed, bleed)
    Q_PROPERTY(double bleed READ bleed WRITE setBleed NOTIFY bleedChanged)
    Q_PROPERTY(bool hasField READ hasField NOTIFY fieldChanged)

public:
    explicit ParticleDissolve(QQuickItem *parent = nullptr);
    ~ParticleDissolve() override;

    double progress() const { return m_progress; }
    void setProgress(double progress);
    double cell() const { return m_cell; }
    void setCell(double cell);
    double bleed() const { return m_bleed; }
    void setBleed(double bleed);
    bool hasField() const { return m_field != nullptr; }
    const ParticleDissolveField *field() const { return m_field.get(); }

    // Snapshots source at the window's pixel ratio; captured(ok) follows. A source not laid out
    // or not in a window counts as no snapshot.
    Q_INVOKABLE void capture(QQuickItem *source);
    Q_INVOKABLE void clear();

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void progressChanged();
    void cellChanged();
    void bleedChanged();
    void fieldChanged();
    void captured(bool ok);

private:
    void dropGrab();

    double m_progress{0};
    double m_cell{3};
    double m_bleed{0};
    std::unique_ptr<ParticleDissolveField> m_field;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    QPointer<QQuickWindow> m_grabWindow;
};

} // namespace tavoro
