/*
 * Holds the state of one lift at a time and turns calls into signals for the overlay: lift, then
 * reveal or cancel, then finished, which alone makes it inactive again.
 */
#include "profile_open_transition_host.h"

#include <QQmlEngine>

namespace tavoro {

ProfileOpenTransitionHost *ProfileOpenTransitionHost::instance()
{
    static ProfileOpenTransitionHost *host = new ProfileOpenTransitionHost();
    return host;
}

ProfileOpenTransitionHost *ProfileOpenTransitionHost::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would take ownership and delete the static instance along with
    // itself.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ProfileOpenTransitionHost::lift(const QUrl &snapshot, const QRectF &avatarRect, const QColor &accent)
{
    m_active = true;
    m_revealing = false;
    Q_EMIT activeChanged();
    Q_EMIT lifted(snapshot, avatarRect, accent);
}

void ProfileOpenTransitionHost::reveal()
{
    if (!m_active || m_revealing)
        return;
    m_revealing = true;
    Q_EMIT revealRequested();
}

void ProfileOpenTransitionHost::cancel(bool settle)
{
    // Once the reveal has begun, a late cancel does nothing.
    if (m_active && !m_revealing)
        Q_EMIT cancelRequested(settle);
}

void ProfileOpenTransitionHost::finished()
{
    if (!m_active)
        return;
    m_active = false;
    m_revealing = false;
    Q_EMIT activeChanged();
}

} // namespace tavoro
