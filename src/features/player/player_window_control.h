// The window operations of the player screen: full screen, and the mini player (a borderless
// window that stays on top, sized to the picture and centred on the display under the pointer)
// that stands for picture-in-picture on the desktop. The screen's flags follow what was done.
#pragma once

#include "engine/playback_engine.h"
#include "player_chrome.h"

#include <QObject>
#include <QQuickWindow>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <qqmlregistration.h>

#include <optional>

namespace tavoro {

namespace playerwindow {
inline constexpr int miniMinimumWidth = 900;
inline constexpr int miniMinimumHeight = 520;
inline constexpr double miniWidth = 1120;
inline constexpr double miniMaximumHeight = 760;
// room for the bars below the picture
inline constexpr double miniChromeHeight = 128;
} // namespace playerwindow

// The mini window for a picture of that display ratio (16:9 when unknown or not above 0).
QSizeF pipInitialWindowSize(double displayAspect);

class PlayerWindowControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(tavoro::PlayerChrome *chrome READ chrome WRITE setChrome NOTIFY chromeChanged)

public:
    explicit PlayerWindowControl(QObject *parent = nullptr);

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    PlayerChrome *chrome() const { return m_chrome; }
    void setChrome(PlayerChrome *chrome);

    Q_INVOKABLE void toggleFullScreen();
    // Does nothing without an engine.
    Q_INVOKABLE void togglePictureInPicture(tavoro::PlaybackEngine *engine);
    // Leaving the player: full screen and the mini player end first.
    Q_INVOKABLE void restore();

Q_SIGNALS:
    void windowChanged();
    void chromeChanged();

private:
    void enterMiniPlayer(double ratio);
    void exitMiniPlayer();
    void applyMiniGeometry(double ratio);

    QPointer<QQuickWindow> m_window;
    QPointer<PlayerChrome> m_chrome;
    std::optional<QSize> m_savedSize;
    std::optional<QPoint> m_savedPosition;
    std::optional<QSize> m_savedMinimum;
    bool m_mini{false};
};

} // namespace tavoro
