/*
 * Moves the player's window between its normal, full-screen and mini frames, and passes each
 * switch on to the chrome's flags. Entering the mini player saves size, position and minimum size
 * before the window is altered, and leaving it puts them back. Both objects sit in guarded
 * pointers, so the code tests them again before use, also in the delayed geometry pass.
 */
#include "player_window_control.h"

#include "engine/playback_engine.h"
#include "player_chrome.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace tavoro {

using namespace playerwindow;

QSizeF pipInitialWindowSize(double ratio)
{
    // Written as !(ratio > 0) so that NaN is caught along with zero and negative values; infinity
    // needs the second test.
    if (!(ratio > 0) || !std::isfinite(ratio))
        ratio = 16.0 / 9.0;
    // A 16:9 picture gives 1120 / 1.778 + 128 = 758, just under the cap. 4:3 would need 968 and is
    // held to 760, and a 3:1 picture would get 501 and is raised to 520.
    const double height = std::clamp(miniWidth / ratio + miniChromeHeight, double(miniMinimumHeight), miniMaximumHeight);
    return {miniWidth, height};
}

PlayerWindowControl::PlayerWindowControl(QObject *parent) : QObject(parent) {}

void PlayerWindowControl::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    Q_EMIT windowChanged();
}

void PlayerWindowControl::setChrome(PlayerChrome *chrome)
{
    if (m_chrome == chrome)
        return;
    m_chrome = chrome;
    Q_EMIT chromeChanged();
}

void PlayerWindowControl::toggleFullScreen()
{
    if (!m_window)
        return;
    const bool wasFull = m_window->visibility() == QWindow::FullScreen;
    if (wasFull)
        m_window->showNormal();
    else
        m_window->showFullScreen();
    if (m_chrome)
        m_chrome->setFullScreen(!wasFull);
}

void PlayerWindowControl::togglePictureInPicture(PlaybackEngine *engine)
{
    // Leaving comes before the engine test, so the mini player can be closed without an engine.
    if (m_mini) {
        exitMiniPlayer();
        return;
    }
    if (!engine || !m_window)
        return;
    enterMiniPlayer(engine->videoParams().displayAspect());
}

void PlayerWindowControl::restore()
{
    // Full screen has to end first: exitMiniPlayer shows a window that is still full screen as
    // full screen again.
    if (m_window && m_window->visibility() == QWindow::FullScreen) {
        m_window->showNormal();
        if (m_chrome)
            m_chrome->setFullScreen(false);
    }
    if (m_mini)
        exitMiniPlayer();
}

void PlayerWindowControl::enterMiniPlayer(double ratio)
{
    QQuickWindow *w = m_window;
    if (w->visibility() == QWindow::FullScreen) {
        w->showNormal();
        if (m_chrome)
            m_chrome->setFullScreen(false);
    }
    // the normal frame, not the full-screen one, is what the exit restores
    m_savedSize = w->size();
    m_savedPosition = w->position();
    m_savedMinimum = w->minimumSize();
    m_mini = true;
    if (m_chrome)
        m_chrome->setMiniPlayer(true);
    w->setFlags(w->flags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setMinimumSize(QSize(miniMinimumWidth, miniMinimumHeight));
    w->show();
    applyMiniGeometry(ratio);
    // some window managers settle the frame after the first request
    QTimer::singleShot(32, this, [this, ratio] {
        if (m_mini)
            applyMiniGeometry(ratio);
    });
}

void PlayerWindowControl::applyMiniGeometry(double ratio)
{
    QQuickWindow *w = m_window;
    if (!w)
        return;
    const QSize size = pipInitialWindowSize(ratio).toSize();
    w->resize(size);
    // Null when the pointer is on no screen.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry().isValid() ? screen->availableGeometry() : screen->geometry();
    // On an available area of 1920x1040 at the origin, a 1120x758 window lands at (400, 141).
    w->setPosition(area.topLeft() + QPoint((area.width() - w->width()) / 2, (area.height() - w->height()) / 2));
}

void PlayerWindowControl::exitMiniPlayer()
{
    // Cleared even when the window is gone, which also turns a pending geometry pass into a no-op.
    m_mini = false;
    if (QQuickWindow *w = m_window) {
        const bool full = w->visibility() == QWindow::FullScreen;
        w->setFlags(w->flags() & ~(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
        w->setMinimumSize(m_savedMinimum.value_or(QSize(miniMinimumWidth, miniMinimumHeight)));
        if (full)
            w->showFullScreen();
        else
            w->show();
        if (m_savedSize)
            w->resize(*m_savedSize);
        if (m_savedPosition)
            w->setPosition(*m_savedPosition);
    }
    if (m_chrome)
        m_chrome->setMiniPlayer(false);
}

} // namespace tavoro
