/*
 * Works out which playback issue card to show. Engine signals, two timers and the player's
 * providers set a few members, chiefly m_error, m_slow and m_opened, and update() derives the card
 * from them, emitting changed() only when it differs. attach() begins a fresh run for a new
 * target. An error after opening must first pass the stall check, unless the video is undecodable,
 * and markOpened() wipes errors and notices once the stream plays. playbackIssueText maps facts to
 * message keys without side effects; playbackIssueMessage translates them on request.
 */
#include "playback_issue_monitor.h"

#include "core/api/playlist_health.h"
#include "core/api/xtream_providers.h"
#include "l10n/language_controller.h"
#include "player_cells.h"
#include "player_notifier.h"
#include "provider_error_page.h"
#include "within_time.h"

#include <QUrl>

namespace tavoro {

using namespace playbackissue;

std::optional<PlaybackIssueText> playbackIssueText(const PlaybackIssueFacts &f)
{
    if (!f.error && !f.slow)
        return std::nullopt;
    const bool live = f.type == playertype::live;
    // A programme that failed after it had opened is an ordinary error, so opened has to be part
    // of this test.
    const bool catchupUnavailable = f.type == playertype::catchup && f.error && !f.opened;
    PlaybackIssueText t;
    // The connection limit outranks slowness here as it does in the title, so its card gets the
    // error mark.
    t.slow = !f.error && !f.connectionLimitReached;
    if (f.connectionLimitReached)
        t.titleKey = QStringLiteral("playbackErrorConnectionLimitTitle");
    else if (catchupUnavailable)
        t.titleKey = QStringLiteral("catchupUnavailableTitle");
    else if (!f.error)
        t.titleKey = QStringLiteral("playbackSlowTitle");
    else
        t.titleKey = QStringLiteral("playbackErrorTitle");

    // The first matching branch wins, so the order is a ranking. An undecodable downloaded file,
    // for example, gets the undecodable text and not the offline one, because that test comes
    // first.
    if (f.connectionLimitReached) {
        t.bodyKey = QStringLiteral("playbackErrorConnectionLimit");
    } else if (catchupUnavailable) {
        t.bodyKey = QStringLiteral("catchupUnavailableBody");
    } else if (f.error && !live && f.providerPage) {
        t.bodyKey = QStringLiteral("playbackErrorProviderPage");
    } else if (f.error && f.error->kind == PlaybackErrorKind::undecodable) {
        t.bodyKey = QStringLiteral("playbackErrorUndecodable");
    } else if (f.localFile) {
        t.bodyKey = f.error ? QStringLiteral("offlinePlaybackFailed") : QStringLiteral("offlinePlaybackSlow");
    } else if (!f.error) {
        t.bodyKey = live ? QStringLiteral("playbackSlowLiveBody") : QStringLiteral("playbackSlowVodBody");
    } else if (f.error->kind == PlaybackErrorKind::cannotOpen) {
        // this explanation already says the provider may not serve it: no wrapper saying it again
        t.bodyKey = f.error->messageKey();
        t.connectionHint = true;
    } else {
        // A refused live channel gives the live wrapper around playbackErrorForbidden, without the
        // hint. For verbatim the explanation key is empty and detail carries the text instead.
        t.wrapKey = live ? QStringLiteral("playbackErrorLiveBody") : QStringLiteral("playbackErrorTitleBody");
        t.explanationKey = f.error->messageKey();
        t.detail = f.error->detail;
        const auto k = f.error->kind;
        t.connectionHint = k == PlaybackErrorKind::noDetails || k == PlaybackErrorKind::timeout || k == PlaybackErrorKind::cannotOpen
                           || k == PlaybackErrorKind::verbatim;
    }
    return t;
}

QString playbackIssueMessage(const PlaybackIssueText &t)
{
    const LanguageController &l10n = *LanguageController::instance();
    QString body;
    // The wrapper takes one argument: the translated explanation, or the engine's own text when
    // there is no key for it.
    if (!t.wrapKey.isEmpty())
        body = l10n.message(t.wrapKey, {t.explanationKey.isEmpty() ? t.detail : l10n.message(t.explanationKey)});
    else if (!t.bodyKey.isEmpty())
        body = l10n.message(t.bodyKey);
    if (t.connectionHint)
        body += QStringLiteral("\n\n") + l10n.message(QStringLiteral("playbackCheckConnectionHint"));
    return body;
}

PlaybackIssueMonitor::PlaybackIssueMonitor(QObject *parent) : QObject(parent) {}

PlaybackIssueMonitor::PlaybackIssueMonitor(fw::ProviderContainer &container, QObject *parent) : PlaybackIssueMonitor(parent)
{
    takeContainer(container);
}

void PlaybackIssueMonitor::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    m_cells.attach(container);
    // This replaces a probe set earlier, so setConnectionProbe has to come after the container is
    // handed over. Without a service the answer is false and no limit is claimed.
    m_probe = [container = &container]() -> QCoro::Task<bool> {
        const auto service = container->read(xtreamServiceProvider);
        if (!service)
            co_return false;
        co_return co_await service->hasNoFreeConnection();
    };
    m_cells.bind(playerProvider, [this](const std::optional<PlayerState> &) { followState(); });
    m_cells.bind(vodInterruptionProvider, [this](const VodInterruption &) { update(); });
    m_cells.bind(providerErrorPageProvider, [this](const std::optional<QString> &) { update(); });
    // a held failure shows once nothing is left to try
    m_cells.bind(playerRecoverySpentProvider, [this](const bool &) { update(); });
    // The keys stay the same in another language, so update() would see no difference; message()
    // has to be announced as changed here.
    connect(LanguageController::instance(), &LanguageController::languageChanged, this, [this] {
        if (m_text)
            Q_EMIT changed();
    });
    followState();
}

// Clearing the shared flag makes a connection probe that is still waiting return without touching
// the destroyed monitor.
PlaybackIssueMonitor::~PlaybackIssueMonitor()
{
    *m_alive = false;
    detach();
}

void PlaybackIssueMonitor::setCasting(bool casting)
{
    if (casting == m_casting)
        return;
    m_casting = casting;
    update();
}

void PlaybackIssueMonitor::followState()
{
    // After watch() has named an engine, changes of the player state no longer replace it.
    if (!m_followsPlayer)
        return;
    const auto &state = m_container->read(playerProvider);
    if (state)
        follow(state->engine.data(), state->type, state->streamId, state->url);
    else
        follow(nullptr, {}, 0, {});
}

void PlaybackIssueMonitor::watch(PlaybackEngine *engine, const QString &type, qint64 streamId, const QString &url)
{
    m_followsPlayer = false;
    follow(engine, type, streamId, url);
}

void PlaybackIssueMonitor::follow(PlaybackEngine *engine, const QString &type, qint64 streamId, const QString &url)
{
    m_type = type;
    // The same engine, stream and address keep their timers, errors and opened mark; only the card
    // is worked out again.
    if (engine == m_engine && streamId == m_streamId && url == m_url) {
        update();
        return;
    }
    m_engine = engine;
    m_streamId = streamId;
    m_url = url;
    attach();
}

void PlaybackIssueMonitor::detach()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_slowTimer.stop();
    m_stallTimer.stop();
}

void PlaybackIssueMonitor::attach()
{
    // Dropping the old connections first keeps a late signal of the previous engine from changing
    // the new run, and keeps signals from arriving twice.
    detach();
    // A probe started for the previous target compares this number and discards its answer.
    ++m_attachRun;
    m_error.reset();
    m_slow = false;
    m_pendingStallMessage.reset();
    m_stallPositionMs.reset();
    m_liveBaselineMs.reset();
    m_connectionLimitReached = false;
    m_limitProbed = false;
    PlaybackEngine *engine = m_engine;
    // An engine may already be playing when it is attached, and its earlier signals will not come
    // again, so the present state is read once.
    m_opened = engine && !engine->isDisposed() && isPlayerOpened();
    if (engine && !engine->isDisposed()) {
        const bool live = m_type == playertype::live;
        // Needs m_opened and the cleared m_slow from above, because it may set m_slow at once.
        startSlowTimer();
        m_connections << connect(engine, &PlaybackEngine::errorOccurred, this, &PlaybackIssueMonitor::onError)
                      << connect(engine, &PlaybackEngine::videoParamsChanged, this, [this](const PlaybackVideoParams &p) {
                             if (p.width.value_or(0) > 0 && p.height.value_or(0) > 0)
                                 markOpened();
                         });
        // For live, playing or having a duration does not count as opened; only a picture size
        // does. Its position is followed instead, to notice recovery after an error.
        if (live) {
            m_connections << connect(engine, &PlaybackEngine::positionChanged, this,
                                     [this](PlaybackDuration p) { onLivePosition(wholeMs(p)); });
        } else {
            m_connections << connect(engine, &PlaybackEngine::playingChanged, this, [this](bool playing) {
                if (playing)
                    markOpened();
            }) << connect(engine, &PlaybackEngine::durationChanged, this, [this](PlaybackDuration d) {
                if (wholeMs(d) > 0)
                    markOpened();
            });
        }
    }
    update();
}

void PlaybackIssueMonitor::startSlowTimer()
{
    // another source or retry of the same item goes on with the wait its first source began
    const int item = m_followsPlayer ? m_container->read(playerProvider.notifier()).item() : -1;
    const fw::Millis now = fw::Clock::instance().monotonic();
    // The wait starts anew for another item, for a watched engine, or once the stream has opened.
    // Otherwise the earlier start stands.
    if (m_opened || !m_followsPlayer || item != m_waitingItem || !m_waitingSince)
        m_waitingSince = now;
    m_waitingItem = item;
    // If a live channel's first source began at 100 s and its second is attached at 109 s, 9 of
    // the 12 seconds are used and 3 are left. At zero or less the notice is due immediately, and
    // the update() that ends attach() shows it.
    const fw::Millis left = (m_type == playertype::live ? slowLive : slowOther) - (now - *m_waitingSince);
    if (left <= fw::Millis(0)) {
        m_slow = !m_opened;
        return;
    }
    m_slowTimer.start(left, [this] {
        // A final error already has its own card, so slowness is only noted when there is no error
        // or another try is pending.
        if (!m_opened && (!m_error || recoveryPending())) {
            m_slow = true;
            update();
        }
    });
}

// True while m_error belongs to one failed try and not yet to the item. update() then hides the
// error, and the slow notice may stay or still appear.
bool PlaybackIssueMonitor::recoveryPending() const
{
    // catch-up has its own rule below; an undecodable picture is no matter for another try
    if (!m_followsPlayer || !m_error || m_error->kind == PlaybackErrorKind::undecodable)
        return false;
    // nothing recovers a downloaded file
    if (watchesLocalFile())
        return false;
    // live recovery takes every error on; a film's takes those before its first picture, later
    // ones only once the picture stands still (never while paused)
    const bool recovers = m_type == playertype::live
                          || (!m_opened && (m_type == playertype::movie || m_type == playertype::series));
    return recovers && !m_container->read(playerRecoverySpentProvider);
}

// Dereferences m_engine, so the caller must have checked it for null and disposal, as attach()
// does.
bool PlaybackIssueMonitor::isPlayerOpened() const
{
    const bool live = m_type == playertype::live;
    const auto params = m_engine->videoParams();
    return (!live && m_engine->playing()) || (params.width.value_or(0) > 0 && params.height.value_or(0) > 0)
           || (!live && wholeMs(m_engine->duration()) > 0);
}

void PlaybackIssueMonitor::markOpened()
{
    // A sign of playback also cancels a stall check under way, even when nothing else needs
    // clearing.
    m_stallTimer.stop();
    m_pendingStallMessage.reset();
    // The first picture ends the item's wait; a later source of the same item counts from its own
    // start.
    m_waitingSince.reset();
    if (!m_opened || m_slow || m_error || m_connectionLimitReached) {
        m_opened = true;
        m_slow = false;
        m_error.reset();
        m_connectionLimitReached = false;
        // Allows a new probe, since a later refusal may have another cause.
        m_limitProbed = false;
        update();
    }
}

bool PlaybackIssueMonitor::watchesLocalFile() const { return QUrl(m_url).isLocalFile(); }

void PlaybackIssueMonitor::reportFailure()
{
    // a downloaded file's failure says nothing about the playlist
    if (!watchesLocalFile())
        m_container->read(playlistHealthMonitorProvider.notifier()).onPlaybackFailed();
}

void PlaybackIssueMonitor::onError(const QString &message)
{
    // Tested before m_opened, because a stream can count as opened by its duration or sound alone;
    // waiting for a stall would then hide that no picture comes.
    if (m_engine && m_engine->undecodableVideo()) {
        m_error = PlaybackErrorInfo{PlaybackErrorKind::undecodable, {}};
        m_slow = false;
        update();
        return;
    }
    if (m_opened) {
        scheduleStallConfirm(message);
        return;
    }
    reportFailure();
    // recoveryPending() reads m_error, so the error has to be stored before m_slow is decided.
    m_error = classifyPlaybackError(message);
    // a slow notice stays while the failure waits for the next try
    m_slow = m_slow && recoveryPending();
    update();
}

void PlaybackIssueMonitor::scheduleStallConfirm(const QString &message)
{
    // Each further error replaces the message and the starting position and begins the five
    // seconds again, so only the last one is judged.
    m_pendingStallMessage = message;
    m_stallPositionMs = m_engine && !m_engine->isDisposed() ? std::optional<qint64>(wholeMs(m_engine->position())) : std::nullopt;
    m_stallTimer.stop();
    m_stallTimer.start(stallCheck, [this] { confirmStallIfNoProgress(); });
}

void PlaybackIssueMonitor::confirmStallIfNoProgress()
{
    // Both values are taken out and cleared together, so one error is confirmed at most once.
    const auto message = std::exchange(m_pendingStallMessage, std::nullopt);
    const auto position = std::exchange(m_stallPositionMs, std::nullopt);
    if (!message || !position || !m_engine || m_engine->isDisposed())
        return;
    // With an error at 60,000 ms, a position of 60,500 ms five seconds later drops the error,
    // while 60,400 ms confirms it.
    if (wholeMs(m_engine->position()) - *position >= stallProgressMs)
        return;
    reportFailure();
    if (m_type != playertype::live)
        m_container->read(playerProvider.notifier()).reportVodStallConfirmed();
    m_error = classifyPlaybackError(*message);
    m_slow = m_slow && recoveryPending();
    update();
}

void PlaybackIssueMonitor::onLivePosition(qint64 ms)
{
    if (!m_error) {
        m_liveBaselineMs.reset();
        return;
    }
    if (m_error->kind == PlaybackErrorKind::undecodable)
        return;
    // The first position after an error is the baseline, and a jump backwards sets a new one. From
    // 4,000 ms the error clears at 5,000 ms, provided the engine is playing.
    if (!m_liveBaselineMs || ms < *m_liveBaselineMs) {
        m_liveBaselineMs = ms;
        return;
    }
    if (ms - *m_liveBaselineMs >= liveRecoveryMs && m_engine && m_engine->playing())
        markOpened();
}

void PlaybackIssueMonitor::probeConnectionLimit()
{
    if (m_limitProbed || !m_probe)
        return;
    // Set before the probe starts, because update() can run many times while the answer is
    // awaited. A failed probe is not repeated in this state either.
    m_limitProbed = true;
    // Everything the coroutine needs is passed as a parameter and so lives in its frame; captures
    // would be gone with the lambda after the first suspension.
    auto task = [](PlaybackIssueMonitor *self, std::shared_ptr<bool> alive, int run, ConnectionProbe probe) -> QCoro::Task<> {
        bool full = false;
        try {
            full = co_await probe();
        } catch (...) {
            co_return;
        }
        // The alive flag must be tested first, since self may only be read while the monitor
        // exists. An answer for an earlier target, or for an error cleared meanwhile, is dropped.
        if (!*alive || run != self->m_attachRun || !full || !self->m_error)
            co_return;
        self->m_connectionLimitReached = true;
        self->update();
    };
    runDetachedTask(task(this, m_alive, m_attachRun, m_probe));
}

void PlaybackIssueMonitor::update()
{
    // An interruption only hides the card. m_error stays, so the card can return when the provider
    // reports the end of the interruption.
    const bool suppressed = m_type != playertype::live && m_container->read(vodInterruptionProvider).active;
    std::optional<PlaybackIssueText> next;
    // the player is about to open the next source or retry: only the slow notice, in its time
    const bool held = recoveryPending();
    const std::optional<PlaybackErrorInfo> error = held ? std::nullopt : m_error;
    if (m_engine && !m_casting && !suppressed && (error || m_slow)) {
        // The card for the refusal appears at once; if the probe finds the limit reached, it calls
        // update() again and the text changes.
        if (error && error->kind == PlaybackErrorKind::forbidden)
            probeConnectionLimit();
        // the player still has another catch-up format or channel to try
        const bool catchupFallback = m_type == playertype::catchup && error && !m_opened
                                     && m_container->read(playerProvider.notifier()).hasCatchupFallback();
        // With a fallback left, next stays empty, which also removes a card already shown.
        if (!catchupFallback) {
            const auto &page = m_container->read(providerErrorPageProvider);
            // The limit counts only together with a visible error, so a held failure cannot bring
            // up its card.
            next = playbackIssueText({m_type, error, m_slow, m_opened, m_connectionLimitReached && error.has_value(),
                                      page && *page == m_url, watchesLocalFile()});
        }
    }
    if (next == m_text)
        return;
    m_text = std::move(next);
    Q_EMIT changed();
}

} // namespace tavoro
