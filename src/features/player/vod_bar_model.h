// What the bottom bar of a film, episode or replay draws: the played, buffered and remaining
// parts, the elapsed and remaining times, and a scrub in progress with its preview time. The
// engine reports positions far more often than the bar changes: the bar is redrawn only when
// something it shows changes (a whole second, 1/4000 of the bar, the duration, playing), and
// not at all while the chrome is hidden. A scrub locks the chrome's auto-hide until it ends.
#pragma once

#include "framework/clock.h"
#include "player_cast_view_model.h"
#include "player_chrome.h"
#include "player_view_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <optional>

namespace tavoro {


// "m:ss" under an hour is "mm:ss" (05:07), from an hour on "h:mm:ss"; negative gives "0:00".
QString formatVodTime(qint64 ms);

// The values the bar shows, compared whole: two equal keys draw the same bar.
struct VodBarPaintKey {
    int buffered4000{0};
    qint64 durationMs{0};
    bool playing{false};
    qint64 positionSeconds{0};
    int progress4000{0};
    bool belowStub{false};
    qint64 remainingSeconds{0};
    bool operator==(const VodBarPaintKey &) const = default;
};
VodBarPaintKey vodBarPaintKey(qint64 bufferedMs, qint64 durationMs, bool playing, qint64 positionMs);

// The drawn played part: a short stub for a just-started item, nothing while the duration is unknown.
double vodScrubFillFraction(double progress, qint64 durationMs);

class VodBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavoro::PlayerViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(tavoro::PlayerChrome *chrome READ chrome WRITE setChrome NOTIFY chromeChanged)
    // while it casts, the bar shows the television's position and a scrub seeks the television
    Q_PROPERTY(tavoro::PlayerCastViewModel *cast READ cast WRITE setCast NOTIFY castChanged)
    Q_PROPERTY(double progress READ progress NOTIFY displayChanged)
    Q_PROPERTY(double fillFraction READ fillFraction NOTIFY displayChanged)
    Q_PROPERTY(double bufferedFraction READ bufferedFraction NOTIFY displayChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY displayChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY displayChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY displayChanged)
    // empty while the duration is unknown
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY displayChanged)
    Q_PROPERTY(bool scrubbing READ scrubbing NOTIFY displayChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY displayChanged)
    Q_PROPERTY(int redraws READ redraws NOTIFY displayChanged)

public:
    explicit VodBarModel(QObject *parent = nullptr);

    PlayerViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(PlayerViewModel *model);
    PlayerChrome *chrome() const { return m_chrome; }
    void setChrome(PlayerChrome *chrome);
    PlayerCastViewModel *cast() const { return m_cast; }
    void setCast(PlayerCastViewModel *cast);

    double progress() const;
    double fillFraction() const { return vodScrubFillFraction(progress(), m_durationMs); }
    double bufferedFraction() const;
    qint64 positionMs() const;
    qint64 durationMs() const { return m_durationMs; }
    QString elapsedText() const { return formatVodTime(positionMs()); }
    QString remainingText() const;
    bool scrubbing() const { return m_scrubbing; }
    bool dragging() const { return m_scrubbing; }
    // How often the bar was told to redraw.
    int redraws() const { return m_redraws; }

    // A press or drag on the bar, as a fraction of its width from the left.
    Q_INVOKABLE void dragStart(double fraction);
    Q_INVOKABLE void dragUpdate(double fraction);
    // Seeks there (nowhere while the duration is unknown) and ends the scrub.
    Q_INVOKABLE void dragEnd(double fraction);

Q_SIGNALS:
    void viewModelChanged();
    void chromeChanged();
    void castChanged();
    void displayChanged();

private:
    void reattach();
    void refresh();
    void syncTicker();
    void read();
    bool castingNow() const { return m_cast && m_cast->casting(); }
    VodBarPaintKey currentKey() const;
    void redraw();

    QPointer<PlayerViewModel> m_viewModel;
    QPointer<PlayerChrome> m_chrome;
    QPointer<PlayerCastViewModel> m_cast;
    QMetaObject::Connection m_castConnection;
    QList<QMetaObject::Connection> m_connections;
    QList<QMetaObject::Connection> m_chromeConnections;
    fw::Timer m_ticker;
    qint64 m_positionMs{0};
    qint64 m_durationMs{0};
    qint64 m_bufferedMs{0};
    bool m_scrubbing{false};
    double m_scrubValue{0};
    bool m_needsRefresh{true};
    std::optional<VodBarPaintKey> m_lastKey;
    int m_redraws{0};
};

} // namespace tavoro
