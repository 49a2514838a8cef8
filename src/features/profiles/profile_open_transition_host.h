// The lift-and-open animation of a chosen profile lives above every route (so it survives the
// picker being replaced by the home page): the picker hands it a snapshot of itself and the
// avatar's rectangle, then reveals the new page or settles back. The window's overlay draws it.
#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tavoro {

class ProfileOpenTransitionHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    static ProfileOpenTransitionHost *instance();
    static ProfileOpenTransitionHost *create(QQmlEngine *, QJSEngine *);

    bool active() const { return m_active; }
    // The picker's snapshot (an image URL of the whole window area), the avatar's rectangle in
    // window coordinates and the profile's accent colour.
    Q_INVOKABLE void lift(const QUrl &snapshot, const QRectF &avatarRect, const QColor &accent);
    Q_INVOKABLE void reveal();
    // settle: play the lift back first (the picker is still there).
    Q_INVOKABLE void cancel(bool settle);
    // The overlay is gone.
    Q_INVOKABLE void finished();

Q_SIGNALS:
    void activeChanged();
    void lifted(const QUrl &snapshot, const QRectF &avatarRect, const QColor &accent);
    void revealRequested();
    void cancelRequested(bool settle);

private:
    // not default-constructible from outside, so QML takes the one instance from create()
    ProfileOpenTransitionHost() = default;
    bool m_active{false};
    bool m_revealing{false};
};

} // namespace tavoro
