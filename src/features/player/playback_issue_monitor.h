// The playback issue card: why the stream on the player does not come up. It watches the engine
// of the player state: opening that takes long (12 s live, 18 s otherwise), an engine error
// before the first picture, an error after it that 5 s without progress confirm, a refusal that
// the account's connection limit explains, a provider web page, an unavailable catch-up
// programme. A live channel that plays on for 1 s clears it by itself; a new engine, stream or
// address starts over. While the player still has a source or a retry step to try, a failed
// source is no failure of the item: the card waits (the slow notice still comes in time, counted
// from the item's first source). It never changes playback except through the failure reports.
#pragma once

#include "engine/playback_engine.h"
#include "framework/cells.h"
#include "framework/clock.h"
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"
#include "playback_error_kind.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

namespace playbackissue {
using namespace std::chrono_literals;
inline constexpr fw::Millis slowLive = 12s;
inline constexpr fw::Millis slowOther = 18s;
inline constexpr fw::Millis stallCheck = 5s;
inline constexpr qint64 stallProgressMs = 500;
inline constexpr qint64 liveRecoveryMs = 1000;
} // namespace playbackissue

// What the card says, as message keys: title, then either a plain body or a wrapper around an
// explanation (a key, or the scrubbed engine text), with the connection hint after either.
struct PlaybackIssueText {
    QString titleKey;
    QString bodyKey;
    QString wrapKey;
    QString explanationKey;
    QString detail;
    bool connectionHint{false};
    bool slow{false};
    bool operator==(const PlaybackIssueText &) const = default;
};

struct PlaybackIssueFacts {
    QString type;
    std::optional<PlaybackErrorInfo> error;
    bool slow{false};
    bool opened{false};
    bool connectionLimitReached{false};
    bool providerPage{false};
    // a downloaded file on this device: no provider is involved
    bool localFile{false};
};
// The card for those facts; none when nothing is to be shown.
std::optional<PlaybackIssueText> playbackIssueText(const PlaybackIssueFacts &facts);
// The card's body in the interface language.
QString playbackIssueMessage(const PlaybackIssueText &text);

class PlaybackIssueMonitor : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool casting READ casting WRITE setCasting NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString titleKey READ titleKey NOTIFY changed)
    Q_PROPERTY(QString bodyKey READ bodyKey NOTIFY changed)
    Q_PROPERTY(QString wrapKey READ wrapKey NOTIFY changed)
    Q_PROPERTY(QString explanationKey READ explanationKey NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(bool connectionHint READ connectionHint NOTIFY changed)
    // the body as shown, in the interface language
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // an hourglass for the slow notice, else the error mark
    Q_PROPERTY(bool slow READ slow NOTIFY changed)

public:
    using ConnectionProbe = std::function<QCoro::Task<bool>()>;

    explicit PlaybackIssueMonitor(QObject *parent = nullptr);
    explicit PlaybackIssueMonitor(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~PlaybackIssueMonitor() override;

    bool casting() const { return m_casting; }
    void setCasting(bool casting);
    bool shown() const { return m_text.has_value(); }
    QString titleKey() const { return m_text ? m_text->titleKey : QString(); }
    QString bodyKey() const { return m_text ? m_text->bodyKey : QString(); }
    QString wrapKey() const { return m_text ? m_text->wrapKey : QString(); }
    QString explanationKey() const { return m_text ? m_text->explanationKey : QString(); }
    QString detail() const { return m_text ? m_text->detail : QString(); }
    bool connectionHint() const { return m_text && m_text->connectionHint; }
    QString message() const { return m_text ? playbackIssueMessage(*m_text) : QString(); }
    bool slow() const { return m_text && m_text->slow; }
    const std::optional<PlaybackIssueText> &text() const { return m_text; }
    // Whether the account has no free connection; by default asks the active panel account.
    void setConnectionProbe(ConnectionProbe probe) { m_probe = std::move(probe); }
    // Watches this engine instead of the player state's (tests); another engine, stream id or
    // address starts over.
    void watch(PlaybackEngine *engine, const QString &type, qint64 streamId, const QString &url);

Q_SIGNALS:
    void changed();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void followState();
    void follow(PlaybackEngine *engine, const QString &type, qint64 streamId, const QString &url);
    void attach();
    void detach();
    bool isPlayerOpened() const;
    void startSlowTimer();
    bool recoveryPending() const;
    void markOpened();
    void onError(const QString &message);
    void scheduleStallConfirm(const QString &message);
    void confirmStallIfNoProgress();
    void onLivePosition(qint64 ms);
    void probeConnectionLimit();
    bool watchesLocalFile() const;
    void reportFailure();
    void update();

    fw::ProviderContainer *m_container{nullptr};
    fw::QmlCellBridge m_cells;
    QPointer<PlaybackEngine> m_engine;
    qint64 m_streamId{0};
    QString m_url;
    QString m_type;
    QList<QMetaObject::Connection> m_connections;
    fw::Timer m_slowTimer;
    fw::Timer m_stallTimer;
    bool m_casting{false};
    bool m_opened{false};
    bool m_slow{false};
    std::optional<PlaybackErrorInfo> m_error;
    std::optional<QString> m_pendingStallMessage;
    std::optional<qint64> m_stallPositionMs;
    std::optional<qint64> m_liveBaselineMs;
    bool m_connectionLimitReached{false};
    bool m_limitProbed{false};
    int m_attachRun{0};
    bool m_followsPlayer{true};
    // when the wait for the item's first picture began (monotonic), over every source it tries
    std::optional<fw::Millis> m_waitingSince;
    int m_waitingItem{-1};
    ConnectionProbe m_probe;
    std::optional<PlaybackIssueText> m_text;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
