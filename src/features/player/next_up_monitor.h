// The next-up prompt of a playing episode: in the episode's last minute it offers what follows in
// the series queue (the next episode of the season with a 15 s countdown, the first episode of
// the next season, or the note that the season is finished). A position that jumps into the last
// minute without a seek behind it is trusted one event later; the viewer's dismissal holds for
// the episode; seeking back before the last minute takes an undismissed prompt away.
#pragma once

#include "engine/playback_engine.h"
#include "framework/cells.h"
#include "framework/clock.h"
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"
#include "series_playback_queue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <optional>

namespace tavoro {

struct PlayerState;

namespace nextup {
using namespace std::chrono_literals;
inline constexpr qint64 promptWindowMs = 60'000;
inline constexpr int countdownSeconds = 15;
inline constexpr qint64 untrustedJumpMs = 10'000;
inline constexpr qint64 jumpSlackMs = 5'000;
inline constexpr fw::Millis seekExplainsJump = 6s;
} // namespace nextup

struct NextUpPrompt {
    NextUpKind kind{NextUpKind::seasonEndFinal};
    int nextIndex{-1};
    int finishedSeason{0};
    int nextSeason{0};
    QString title;
    int season{0};
    int episodeNumber{0};
    std::optional<QString> stillUrl;
    bool operator==(const NextUpPrompt &) const = default;
};

// The prompt for the playing episode of that series; none without a queue of it or when the
// episode is not in it.
std::optional<NextUpPrompt> buildNextUpPrompt(const std::optional<SeriesPlaybackQueueState> &queue, qint64 seriesId,
                                              const QString &streamId);

class NextUpMonitor : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // a tray is open: nothing is evaluated and the card is not shown
    Q_PROPERTY(bool suspended READ suspended WRITE setSuspended NOTIFY changed)
    Q_PROPERTY(bool casting READ casting WRITE setCasting NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // "autoNext", "seasonEndNext" or "seasonEndFinal"
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(int nextIndex READ nextIndex NOTIFY changed)
    Q_PROPERTY(int finishedSeason READ finishedSeason NOTIFY changed)
    Q_PROPERTY(int nextSeason READ nextSeason NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int season READ season NOTIFY changed)
    Q_PROPERTY(int episodeNumber READ episodeNumber NOTIFY changed)
    Q_PROPERTY(QString stillUrl READ stillUrl NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)

public:
    explicit NextUpMonitor(QObject *parent = nullptr);
    explicit NextUpMonitor(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~NextUpMonitor() override;

    bool suspended() const { return m_suspended; }
    void setSuspended(bool suspended);
    bool casting() const { return m_casting; }
    void setCasting(bool casting);
    bool shown() const { return m_prompt.has_value() && !m_suspended; }
    const std::optional<NextUpPrompt> &prompt() const { return m_prompt; }
    QString kind() const;
    int nextIndex() const { return m_prompt ? m_prompt->nextIndex : -1; }
    int finishedSeason() const { return m_prompt ? m_prompt->finishedSeason : 0; }
    int nextSeason() const { return m_prompt ? m_prompt->nextSeason : 0; }
    QString title() const { return m_prompt ? m_prompt->title : QString(); }
    int season() const { return m_prompt ? m_prompt->season : 0; }
    int episodeNumber() const { return m_prompt ? m_prompt->episodeNumber : 0; }
    QString stillUrl() const { return m_prompt ? m_prompt->stillUrl.value_or(QString()) : QString(); }
    int secondsLeft() const { return m_secondsLeft; }

    // A new start of the screen: everything about the last episode is forgotten.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void dismiss();
    // "Play now" and "Start season".
    Q_INVOKABLE void playNext();
    // Runs the evaluation as a position report does.
    void evaluate();

Q_SIGNALS:
    void changed();
    void secondsLeftChanged();
    // The screen plays the queue entry (and hides its controls when a prompt appears).
    void playRequested(int queueIndex);
    void promptAppeared();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void followEngine();
    void setPrompt(std::optional<NextUpPrompt> prompt);
    void restartCountdown();
    void tick();

    fw::ProviderContainer *m_container{nullptr};
    fw::QmlCellBridge m_cells;
    QPointer<PlaybackEngine> m_engine;
    QMetaObject::Connection m_positionConnection;
    bool m_suspended{false};
    bool m_casting{false};
    std::optional<NextUpPrompt> m_prompt;
    bool m_dismissed{false};
    std::optional<QString> m_promptedStreamId;
    std::optional<qint64> m_lastCheckAtMs;
    std::optional<qint64> m_lastRemainingMs;
    fw::Timer m_countdown;
    int m_secondsLeft{nextup::countdownSeconds};
};

} // namespace tavoro
