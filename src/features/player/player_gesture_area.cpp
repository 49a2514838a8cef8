#include "player_gesture_area.h"

#include <QGuiApplication>
#include <QPointingDevice>
#include <QStyleHints>

namespace tavoro {

PlayerGestureArea::PlayerGestureArea(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
    setActiveFocusOnTab(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    m_singleClick.setSingleShot(true);
    m_singleClick.setInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    connect(&m_singleClick, &QTimer::timeout, this, &PlayerGestureArea::tapped);
}

void PlayerGestureArea::setViewModel(PlayerViewModel *model)
{
    if (m_viewModel == model)
        return;
    m_viewModel = model;
    Q_EMIT viewModelChanged();
}

void PlayerGestureArea::setChrome(PlayerChrome *chrome)
{
    if (m_chrome == chrome)
        return;
    m_chrome = chrome;
    Q_EMIT chromeChanged();
}

void PlayerGestureArea::keyPressEvent(QKeyEvent *event)
{
    if (m_chrome && m_chrome->handleKeyEvent(event))
        event->accept();
    else
        event->ignore();
}

void PlayerGestureArea::mousePressEvent(QMouseEvent *event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
}

void PlayerGestureArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // the release that ends a double click is not a click of its own
    if (std::exchange(m_secondClick, false))
        return;
    if (event->button() == Qt::LeftButton && contains(event->position()))
        m_singleClick.start();
}

void PlayerGestureArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    m_singleClick.stop();
    m_secondClick = true;
    Q_EMIT doubleTapped();
}

void PlayerGestureArea::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (!m_chrome)
        return;
    // a trackpad's pan gesture comes in phases; a mouse wheel's steps come without
    const bool mouseWheel = event->phase() == Qt::NoScrollPhase
                            && !(event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchPad);
    // Qt counts a step away from the user (scrolling up) as positive
    m_chrome->scrollOpensEpisodeTray(mouseWheel, -event->angleDelta().y());
}

} // namespace tavoro
