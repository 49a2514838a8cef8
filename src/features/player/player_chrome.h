// The player screen's own state: whether its chrome (top bar, centre transport, bottom bar) is
// shown, the auto-hide timer and its lock, the tray and standings flags, the full-screen and
// mini-player flags, the layout sizes, and what a key press does. The page binds to it and
// performs the window operations it asks for; the playback operations go to the view model.
#pragma once

#include "framework/clock.h"
#include "player_cast_view_model.h"
#include "player_key_table.h"
#include "player_view_model.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <optional>

class QKeyEvent;

namespace tavoro {

namespace playerchrome {
using namespace std::chrono_literals;
inline constexpr fw::Millis hideDelay = 3s;
// a tray opened by the wheel is not opened by it again sooner (after Escape closed it)
inline constexpr fw::Millis scrollTrayReopenGuard = 400ms;
} // namespace playerchrome

class PlayerChrome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavoro::PlayerViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(bool autoHideLocked READ autoHideLocked NOTIFY controlsVisibleChanged)
    Q_PROPERTY(bool channelTrayVisible READ channelTrayVisible WRITE setChannelTrayVisible NOTIFY traysChanged)
    Q_PROPERTY(bool episodeTrayVisible READ episodeTrayVisible WRITE setEpisodeTrayVisible NOTIFY traysChanged)
    Q_PROPERTY(bool standingsVisible READ standingsVisible WRITE setStandingsVisible NOTIFY traysChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY windowModeChanged)
    Q_PROPERTY(bool miniPlayer READ miniPlayer WRITE setMiniPlayer NOTIFY windowModeChanged)
    // The player page is the top page with no dialog over it; otherwise the timer re-arms.
    Q_PROPERTY(bool routeIsCurrent READ routeIsCurrent WRITE setRouteIsCurrent NOTIFY routeIsCurrentChanged)
    Q_PROPERTY(QString routeType READ routeType WRITE setRouteType NOTIFY routeTypeChanged)
    Q_PROPERTY(bool seriesQueueActive READ seriesQueueActive WRITE setSeriesQueueActive NOTIFY routeTypeChanged)
    Q_PROPERTY(int hideDelayMs READ hideDelayMs CONSTANT)
    // while it casts, play/pause and the seek keys act on the television
    Q_PROPERTY(tavoro::PlayerCastViewModel *cast MEMBER m_cast NOTIFY castChanged)

public:
    explicit PlayerChrome(QObject *parent = nullptr);

    PlayerViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(PlayerViewModel *model);
    bool controlsVisible() const { return m_controlsVisible; }
    bool autoHideLocked() const { return m_autoHideLocked; }
    bool channelTrayVisible() const { return m_channelTray; }
    bool episodeTrayVisible() const { return m_episodeTray; }
    bool standingsVisible() const { return m_standings; }
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);
    bool miniPlayer() const { return m_miniPlayer; }
    void setMiniPlayer(bool on);
    bool routeIsCurrent() const { return m_routeIsCurrent; }
    void setRouteIsCurrent(bool current);
    QString routeType() const { return m_routeType; }
    void setRouteType(const QString &type);
    bool seriesQueueActive() const { return m_seriesQueueActive; }
    void setSeriesQueueActive(bool active);
    int hideDelayMs() const { return int(playerchrome::hideDelay.count()); }
    bool hideTimerRunning() const { return m_hideTimer.isActive(); }

    // Shows the chrome and restarts the auto-hide timer.
    Q_INVOKABLE void showControlsBriefly();
    // A start: the chrome shows and stays until playback has started (startHideTimer).
    Q_INVOKABLE void showUntilStarted();
    // A click on the open picture: hides at once unless auto-hide is locked.
    Q_INVOKABLE void hideControlsNow();
    // Scrubbing and the standings keep the chrome up until unlocked.
    Q_INVOKABLE void lockAutoHide();
    Q_INVOKABLE void unlockAutoHide();
    Q_INVOKABLE void startHideTimer();
    // Pointer movement: shows the chrome and restarts the timer.
    Q_INVOKABLE void pointerMoved();
    // A scroll over the picture: a mouse-wheel step downwards over a series with its episode
    // queue opens the closed episode tray, at most once per 400 ms; true when it did.
    bool scrollOpensEpisodeTray(bool mouseWheel, double downwardDelta);
    void setChannelTrayVisible(bool visible);
    void setEpisodeTrayVisible(bool visible);
    void setStandingsVisible(bool visible);
    // A full-screen or mini-player toggle was done by the window: the flag follows.
    // Escape and back: closes one thing per press; true when it left nothing to close but the page.
    Q_INVOKABLE void back();
    // The key table; true when the key was handled.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat = false);
    bool handleKeyEvent(QKeyEvent *event);

    // Layout of the bars in a window of that size (logical pixels).
    Q_INVOKABLE static bool compactChrome(double width, double height);
    Q_INVOKABLE static int bottomChromeHeight(double width, double height);
    Q_INVOKABLE static int horizontalInset(double width, double height);

Q_SIGNALS:
    void castChanged();
    void viewModelChanged();
    void controlsVisibleChanged();
    void traysChanged();
    void windowModeChanged();
    void routeIsCurrentChanged();
    void routeTypeChanged();
    // What the page does with the window and the route.
    void fullScreenToggleRequested();
    void goBackRequested();
    void zapRequested(int step);

private:
    void setControlsVisible(bool visible);
    void onHideTimer();
    void perform(PlayerKeyAction action);

    QPointer<PlayerViewModel> m_viewModel;
    QPointer<PlayerCastViewModel> m_cast;
    fw::Timer m_hideTimer;
    bool m_controlsVisible{true};
    bool m_autoHideLocked{false};
    bool m_channelTray{false};
    bool m_episodeTray{false};
    bool m_standings{false};
    bool m_fullScreen{false};
    bool m_miniPlayer{false};
    bool m_routeIsCurrent{true};
    QString m_routeType{QStringLiteral("live")};
    bool m_seriesQueueActive{false};
    std::optional<QDateTime> m_lastScrollTrayOpenAt;
};

} // namespace tavoro
