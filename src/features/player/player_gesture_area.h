// The keys and pointer gestures of the player screen: play and pause, skips, volume, framing,
// zoom and full screen. It only forwards what the user asked for to the view model.
#pragma once

#include "player_view_model.h"

#include <QPointer>
#include <QQuickItem>
#include <qqmlregistration.h>

namespace tavoro {

class PlayerGestureArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavoro::PlayerViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)

public:
    static constexpr double kVolumeStep = 5;

    explicit PlayerGestureArea(QQuickItem *parent = nullptr);

    PlayerViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(PlayerViewModel *model);

Q_SIGNALS:
    void viewModelChanged();
    // Live arrow keys and the channel keys ask the screen to zap.
    void zapRequested(int step);
    void fullScreenToggled(bool fullScreen);
    // A press on the picture: the screen shows or hides its chrome.
    void tapped();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void toggleFullScreen();
    QPointer<PlayerViewModel> m_viewModel;
};

} // namespace tavoro
