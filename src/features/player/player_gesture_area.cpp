#include "player_gesture_area.h"

#include "player_view_model.h"

#include <QQuickWindow>

namespace tavoro {

PlayerGestureArea::PlayerGestureArea(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
    setActiveFocusOnTab(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void PlayerGestureArea::setViewModel(PlayerViewModel *model)
{
    if (m_viewModel == model)
        return;
    m_viewModel = model;
    Q_EMIT viewModelChanged();
}

void PlayerGestureArea::keyPressEvent(QKeyEvent *event)
{
    if (!m_viewModel) {
        event->ignore();
        return;
    }
    const bool live = m_viewModel->type() == QLatin1String("live");
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_K:
    case Qt::Key_MediaTogglePlayPause:
        m_viewModel->togglePlayPause();
        break;
    case Qt::Key_Right:
    case Qt::Key_L:
        m_viewModel->skipForward();
        break;
    case Qt::Key_Left:
    case Qt::Key_J:
        m_viewModel->skipBackward();
        break;
    case Qt::Key_Up:
        m_viewModel->changeVolume(kVolumeStep);
        break;
    case Qt::Key_Down:
        m_viewModel->changeVolume(-kVolumeStep);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!live) {
            event->ignore();
            return;
        }
        Q_EMIT zapRequested(event->key() == Qt::Key_PageUp ? -1 : 1);
        break;
    case Qt::Key_A:
        m_viewModel->cycleAspect(!shift);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        m_viewModel->stepZoom(1);
        break;
    case Qt::Key_Minus:
        m_viewModel->stepZoom(-1);
        break;
    case Qt::Key_F:
        toggleFullScreen();
        break;
    case Qt::Key_Escape:
        if (window() && window()->visibility() == QWindow::FullScreen) {
            toggleFullScreen();
            break;
        }
        event->ignore();
        return;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void PlayerGestureArea::mousePressEvent(QMouseEvent *event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
    if (event->button() == Qt::LeftButton)
        Q_EMIT tapped();
}

void PlayerGestureArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    toggleFullScreen();
    event->accept();
}

void PlayerGestureArea::wheelEvent(QWheelEvent *event)
{
    if (!m_viewModel) {
        event->ignore();
        return;
    }
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        m_viewModel->changeVolume(notches * kVolumeStep);
    event->accept();
}

void PlayerGestureArea::toggleFullScreen()
{
    QQuickWindow *w = window();
    if (!w)
        return;
    const bool full = w->visibility() != QWindow::FullScreen;
    if (full)
        w->showFullScreen();
    else
        w->showNormal();
    Q_EMIT fullScreenToggled(full);
}

} // namespace tavoro
