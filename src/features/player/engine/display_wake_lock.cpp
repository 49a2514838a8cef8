/*
 * Holds one screen saver inhibition over the session bus while m_held is true. setHeld() acts only
 * on a change and calls inhibit() or uninhibit(). Inhibit is sent asynchronously, and its reply
 * brings the cookie that UnInhibit has to hand back. Without TAVORO_HAVE_DBUS only the flag
 * changes.
 */
#include "display_wake_lock.h"

#ifdef TAVORO_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace tavoro {

#ifdef TAVORO_HAVE_DBUS
namespace {
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

bool wakeLockBusAvailable()
{
    // without an address libdbus would try to autolaunch a bus of its own
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(kScreenSaverService).value();
}
} // namespace
#endif

DisplayWakeLock::DisplayWakeLock(QObject *parent)
    : QObject(parent)
{
}

DisplayWakeLock::~DisplayWakeLock()
{
    setHeld(false);
}

void DisplayWakeLock::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    if (held)
        inhibit();
    else
        uninhibit();
}

void DisplayWakeLock::inhibit()
{
#ifdef TAVORO_HAVE_DBUS
    // A request still in flight serves a new hold too: hold, release and hold again before the
    // reply sends one Inhibit and keeps its cookie.
    if (m_cookieValid || m_requestInFlight || !wakeLockBusAvailable())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("TavoroTV") << QStringLiteral("Playing video");
    m_requestInFlight = true;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_requestInFlight = false;
        QDBusPendingReply<quint32> reply = *w;
        // An error leaves no cookie while m_held stays true, so the next Inhibit goes out only
        // after a release and a new hold.
        if (reply.isError())
            return;
        m_cookie = reply.value();
        m_cookieValid = true;
        // released while the request was on its way
        if (!m_held)
            uninhibit();
    });
#endif
}

void DisplayWakeLock::uninhibit()
{
#ifdef TAVORO_HAVE_DBUS
    // Before the reply there is no cookie to return; the reply handler comes back here if the hold
    // has ended by then.
    if (!m_cookieValid)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                       QStringLiteral("UnInhibit"));
    call << m_cookie;
    QDBusConnection::sessionBus().asyncCall(call);
    m_cookieValid = false;
#endif
}

} // namespace tavoro
