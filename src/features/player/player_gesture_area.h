// The keys and pointer gestures over the player's picture: keys go through the screen's key
// table; a click shows or hides the chrome once the double-click interval has passed without a
// second click; a double click toggles full screen; a wheel step downwards over a series opens
// its episode tray. It only forwards what the user asked for.
#pragma once

#include "player_chrome.h"
#include "player_view_model.h"

#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <qqmlregistration.h>

namespace tavoro {

class PlayerGestureArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavoro::PlayerViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(tavoro::PlayerChrome *chrome READ chrome WRITE setChrome NOTIFY chromeChanged)

public:
    explicit PlayerGestureArea(QQuickItem *parent = nullptr);

    PlayerViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(PlayerViewModel *model);
    PlayerChrome *chrome() const { return m_chrome; }
    void setChrome(PlayerChrome *chrome);

Q_SIGNALS:
    void viewModelChanged();
    void chromeChanged();
    // A single click on the picture (after the double-click interval).
    void tapped();
    void doubleTapped();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointer<PlayerViewModel> m_viewModel;
    QPointer<PlayerChrome> m_chrome;
    QTimer m_singleClick;
    bool m_secondClick{false};
};

} // namespace tavoro
