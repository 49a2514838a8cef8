/*
 * Joins the player screen to the shared player cells: getters read the container when called,
 * commands go to the notifier, and cell changes come back as signals. The container has to be
 * handed over first, since that creates the child view models and the bindings and starts
 * following the engine. Opening runs in a detached coroutine that a newer call can overtake, so
 * m_openRun numbers the attempts, and m_alive, shared with the coroutines, tells whether the
 * object still exists. s_owner marks the screen that opened last, so an older screen's destruction
 * does not close the newer one's playback.
 */
#include "player_view_model.h"

#include "core/api/playlist_health.h"
#include "core/cast/cast_notifier.h"
#include "core/api/xtream_providers.h"
#include "player_open_request.h"
#include "core/prefs/playback_preferences.h"
#include "l10n/language_controller.h"
#include "live_zap.h"
#include "playback_sync_hold.h"
#include "shared/toast_service.h"
#include "shared/router/player_locations.h"

#include "playback_error_kind.h"
#include "player_log.h"
#include "player_feedback.h"
#include "player_notifier.h"
#include "provider_error_page.h"
#include "series_queue_start.h"
#include "track_preferences.h"
#include "video_framing_cells.h"
#include "within_time.h"

#include <QDateTime>
#include <QTimeZone>

namespace tavoro {

PlayerViewModel *PlayerViewModel::s_owner = nullptr;

// Without a key the detail itself becomes the message; with one, the detail is passed as the
// argument of the translated text. Either result is then wrapped in the general error text.
QString failureNoticeText(const QString &messageKey, const QString &detail)
{
    const LanguageController *l10n = LanguageController::instance();
    const QString message = messageKey.isEmpty() ? detail : l10n->message(messageKey, {detail});
    return l10n->message(QStringLiteral("errorWithMessage"), {message});
}

PlayerViewModel::PlayerViewModel(QObject *parent) : QObject(parent) {}

PlayerViewModel::PlayerViewModel(fw::ProviderContainer &container, QObject *parent) : PlayerViewModel(parent)
{
    takeContainer(container);
}

void PlayerViewModel::takeContainer(fw::ProviderContainer &container)
{
    // Set before the rest, because bindCells, healthMonitor and followEngine all read through this
    // pointer.
    m_container = &container;
    m_cells.attach(container);
    // This object is the parent of the view models created here, so Qt deletes them with it and
    // they need no delete of their own.
    m_sources = new PlayerSourcesViewModel(container, this);
    m_notices = new PlayerNoticesViewModel(container, this);
    m_framing = new PlayerFramingViewModel(container, this);
    m_feedback = new PlayerFeedbackViewModel(container, this);
    m_sound = new PlayerSoundViewModel(container, this);
    m_tracksMonitor = std::make_unique<PreferredTracksMonitor>(container);
    bindCells();
    // the provider is not probed, and the account sync waits, while the screen plays
    healthMonitor().onPlaybackStarted();
    m_syncHold = std::make_unique<PlaybackSyncHold>(container);
    connect(this, &PlayerViewModel::stateChanged, this, &PlayerViewModel::followEngine);
    // The signal tells only of later changes, so an engine that already plays when the screen is
    // created is picked up by this direct call.
    followEngine();
}

// The flag is cleared first: coroutines hold their own share of it and test it after a wait,
// before they touch this object again. The closing call to the health monitor pairs with
// onPlaybackStarted in takeContainer.
PlayerViewModel::~PlayerViewModel()
{
    *m_alive = false;
    // a page that goes away without its back (another route, a closed window) still ends what it
    // opened, also an open still in flight, so no engine keeps playing without a screen
    if (s_owner == this)
        close();
    healthMonitor().onPlaybackEnded();
}

PlaylistHealthMonitor &PlayerViewModel::healthMonitor() { return m_container->read(playlistHealthMonitorProvider.notifier()); }

void PlayerViewModel::bindCells()
{
    m_cells.bind(playerProvider, this, &PlayerViewModel::stateChanged);
    m_cells.bind(playerFailureProvider, [this](const std::optional<PlayerFailure> &failure) { showGivenUpFailure(failure); });
    m_cells.bind(skipDurationSecondsProvider, this, &PlayerViewModel::skipSecondsChanged);
    // a cast that ends with the item handed back finds it failed when recovery gave up on the
    // engine held meanwhile: the item opens again where the television was, with no retry asked
    m_cells.bind(cast::castProvider, [this](const cast::CastState *before, const cast::CastState &now) {
        // Only the step from casting to not casting counts, and only with local playback to be
        // resumed; updates during a running cast pass by. The state before may be null, so it is
        // tested first.
        if (before && before->casting && !now.casting && now.resumeLocalPlayback)
            reopenAfterCast(now.castPosition);
    });
    // one sound preset for as long as the player screen is shown
    m_cells.bind(playerAudioPresetProvider, [](const AudioPreset &) {});
    // the monitor counts this screen's playback for as long as the screen lives
    m_cells.bind(playlistHealthMonitorProvider, [](const std::optional<PlaylistHealthReport> &) {});
}

bool PlayerViewModel::hasPlayback() const { return m_container->read(playerProvider).has_value(); }
QString PlayerViewModel::type() const
{
    const auto &s = m_container->read(playerProvider);
    return s ? s->type : QString();
}
QString PlayerViewModel::title() const
{
    const auto &s = m_container->read(playerProvider);
    return s ? s->title : QString();
}
// Zero stands for nothing playing, as the empty string does in the text getters.
qint64 PlayerViewModel::streamId() const
{
    const auto &s = m_container->read(playerProvider);
    return s ? s->streamId : 0;
}
QString PlayerViewModel::sourceUrl() const
{
    const auto &s = m_container->read(playerProvider);
    return s ? s->url : QString();
}
int PlayerViewModel::skipSeconds() const { return m_container->read(skipDurationSecondsProvider); }

namespace {
PlayerNotifier &notifierOf(fw::ProviderContainer &c) { return c.read(playerProvider.notifier()); }
} // namespace

void PlayerViewModel::togglePlayPause() { notifierOf(*m_container).togglePlayPause(); }
void PlayerViewModel::skipForward() { notifierOf(*m_container).skipForward(); }
void PlayerViewModel::skipBackward() { notifierOf(*m_container).skipBackward(); }
void PlayerViewModel::seekToMs(qint64 positionMs) { notifierOf(*m_container).seekTo(std::chrono::milliseconds(positionMs)); }
// Steps from the channel the route names, not from the playing state, so it also works while that
// channel is still opening or has failed. An id that is not a number, another item type or a step
// of zero does nothing.
void PlayerViewModel::zap(int step)
{
    bool ok = false;
    const qint64 from = m_route.id.trimmed().toLongLong(&ok);
    if (!ok || m_route.type != playertype::live || step == 0)
        return;
    // Created at the first step and kept for the later ones.
    if (!m_zapper)
        m_zapper = std::make_unique<LiveZapper>(*m_container);
    // Two quick presses from channel 7 both look for a neighbour of 7. Once the page has moved the
    // route to channel 8, the second result no longer matches its starting id and is dropped.
    auto task = [](PlayerViewModel *self, std::shared_ptr<bool> alive, qint64 from, int step) -> QCoro::Task<> {
        std::optional<StreamItem> next;
        try {
            next = co_await self->m_zapper->neighbor(from, step);
        } catch (const std::exception &e) {
            qCWarning(lcPlayer).noquote() << "[PLAYER] zap failed:" << e.what();
            co_return;
        }
        // the screen went, or another channel was chosen meanwhile
        if (!*alive || !next || self->m_route.type != playertype::live || self->m_route.id.trimmed() != QString::number(from))
            co_return;
        Q_EMIT self->replaceLocationRequested(liveChannelPlayerLocation(*next));
    };
    runDetachedTask(task(this, m_alive, from, step));
}
// The engine as the player state has it now; m_engine is the one whose signals are connected, and
// followEngine brings the two together.
PlaybackEngine *PlayerViewModel::engine() const
{
    const auto &s = m_container->read(playerProvider);
    return s ? s->engine : nullptr;
}
bool PlayerViewModel::live() const
{
    const auto &s = m_container->read(playerProvider);
    return s && s->isLive();
}
// The guarded pointer turns null when the engine is deleted; isDisposed covers an engine that is
// shut down but still exists. The getters below make the same two tests before they ask the engine
// anything.
bool PlayerViewModel::playing() const { return m_engine && !m_engine->isDisposed() && m_engine->playing(); }
bool PlayerViewModel::buffering() const { return m_engine && !m_engine->isDisposed() && m_engine->buffering(); }
bool PlayerViewModel::hasPicture() const
{
    if (!m_engine || m_engine->isDisposed())
        return false;
    // A size that is not known counts as zero, so a picture is reported only once both width and
    // height are there.
    const auto params = m_engine->videoParams();
    return params.width.value_or(0) > 0 && params.height.value_or(0) > 0;
}
bool PlayerViewModel::audioOnly() const { return m_engine && !m_engine->isDisposed() && m_engine->audioOnly(); }
bool PlayerViewModel::hdrShown() const
{
    if (!m_engine || m_engine->isDisposed())
        return false;
    const PlaybackHdrInfo info = m_engine->hdrInfo();
    // a display not reported as lacking HDR is taken to show it
    return info.sourceHdr && info.displayHdr.value_or(true);
}
qint64 PlayerViewModel::positionMs() const
{
    const auto &s = m_container->read(playerProvider);
    if (!m_engine || m_engine->isDisposed() || !s)
        return 0;
    // The engine counts from the start of its stream, the screen from the start of the item's
    // timeline: an offset of 600 s and an engine position of 30 s give 630000 ms.
    return wholeMs(s->timelineOffset + m_engine->position());
}
qint64 PlayerViewModel::durationMs() const
{
    const auto &s = m_container->read(playerProvider);
    if (!m_engine || m_engine->isDisposed() || !s)
        return 0;
    // An item with a timeline length of its own shows that one; otherwise the engine's length is
    // used.
    return wholeMs(s->timelineDuration.value_or(m_engine->duration()));
}
qint64 PlayerViewModel::bufferedMs() const
{
    const auto &s = m_container->read(playerProvider);
    if (!m_engine || m_engine->isDisposed() || !s)
        return 0;
    // Shifted by the same offset as positionMs, so the two can be drawn on one bar.
    return wholeMs(s->timelineOffset + m_engine->bufferedPosition());
}
qint64 PlayerViewModel::timelineOffsetMs() const
{
    const auto &s = m_container->read(playerProvider);
    return s ? wholeMs(s->timelineOffset) : 0;
}

void PlayerViewModel::followEngine()
{
    PlaybackEngine *next = engine();
    // The player state also changes while the engine stays the same; returning here keeps its
    // signals from being connected twice.
    if (next == m_engine)
        return;
    // The previous engine may live on for a while; without this its signals would still reach the
    // screen.
    for (const auto &c : std::as_const(m_engineConnections))
        disconnect(c);
    m_engineConnections.clear();
    m_engine = next;
    m_tracksMonitor->attach(next, type());
    m_sound->follow(next);
    if (next) {
        m_engineConnections << connect(next, &PlaybackEngine::playingChanged, this, &PlayerViewModel::playbackChanged)
                            << connect(next, &PlaybackEngine::bufferingChanged, this, &PlayerViewModel::playbackChanged)
                            << connect(next, &PlaybackEngine::videoParamsChanged, this, &PlayerViewModel::playbackChanged)
                            << connect(next, &PlaybackEngine::hdrInfoChanged, this, &PlayerViewModel::playbackChanged)
                            << connect(next, &PlaybackEngine::tracksChanged, this, &PlayerViewModel::playbackChanged)
                            << connect(next, &PlaybackEngine::positionChanged, this, &PlayerViewModel::positionChanged)
                            << connect(next, &PlaybackEngine::durationChanged, this, &PlayerViewModel::positionChanged);
        m_engineConnections << connect(next, &PlaybackEngine::soundOutputMissingChanged, this, &PlayerViewModel::noteSoundOutput);
        // An output lost before the connection was made sends no further signal, so the present
        // state is asked once.
        if (next->soundOutputMissing())
            noteSoundOutput(true);
    }
    // Sent without an engine too, so that bindings fall back to false and zero instead of keeping
    // the last engine's values.
    Q_EMIT playbackChanged();
    Q_EMIT positionChanged();
}

// Runs at each change of the sound output, but the toast appears only when the notice cell grants
// the turn; sound that is back is reported to the same cell.
void PlayerViewModel::noteSoundOutput(bool missing)
{
    auto &notice = m_container->read(soundOutputNoticeProvider.notifier());
    if (!missing)
        notice.soundHeard();
    else if (notice.takeTurn())
        ToastService::instance()->show({.messageKey = QStringLiteral("playerNoSoundOutput")});
}

void PlayerViewModel::showGivenUpFailure(const std::optional<PlayerFailure> &failure)
{
    const auto &s = m_container->read(playerProvider);
    // A failure is shown only when its type and stream id match the playing item, so one left over
    // from an earlier item is ignored.
    if (!failure || !s || s->type != failure->type || s->streamId != failure->streamId)
        return;
    // recovery gave up on the playing item: explain it like a failed start
    const PlaybackErrorInfo info = classifyPlaybackError(failure->message);
    // A local file gets the offline text whatever the cause. For other items a verbatim error,
    // which has no explained text of its own, takes the general key, and its detail is left out
    // below.
    const QString key = s->isLocalFile()                            ? QStringLiteral("offlinePlaybackFailed")
                        : info.kind == PlaybackErrorKind::verbatim ? QStringLiteral("playbackErrorCannotOpen")
                                                                    : info.messageKey();
    // Makes an open that is still waiting outdated: it returns at its next check and cannot
    // replace this error with its own result.
    ++m_openRun;
    setOpening(false);
    setError(explainedKey(key), info.kind == PlaybackErrorKind::verbatim ? QString() : info.detail);
}

QString PlayerViewModel::explainedKey(const QString &key) const
{
    // a provider that answers with a web page is its own fault, not the stream's
    return m_notices->providerErrorPage() ? QStringLiteral("playbackErrorProviderPage") : key;
}

void PlayerViewModel::setOpening(bool opening)
{
    if (opening != m_opening) {
        m_opening = opening;
        Q_EMIT openingChanged();
    }
}

// Clearing the error also restores the usual title, which a connection limit failure may have
// changed. The title has no signal of its own: it is announced with errorChanged, so a new title
// must be set before this call.
void PlayerViewModel::setError(const QString &key, const QString &detail)
{
    if (key.isEmpty() && detail.isEmpty())
        m_errorTitleKey = QStringLiteral("playbackErrorTitle");
    if (key != m_errorKey || detail != m_errorDetail) {
        m_errorKey = key;
        m_errorDetail = detail;
        Q_EMIT errorChanged();
    }
}

void PlayerViewModel::open(const PlayerRouteArguments &route)
{
    // Each call takes the next number: if two opens take 4 and 5, the first finds 5 after its wait
    // and returns without starting anything.
    const int run = ++m_openRun;
    s_owner = this;
    m_route = route;
    Q_EMIT routeChanged();
    setError({}, {});
    setOpening(true);
    auto alive = m_alive;
    // The lambda captures nothing and takes all it needs as parameters, because these are copied
    // into the coroutine and last across its waits, while captures would go with the lambda
    // object.
    auto task = [](PlayerViewModel *self, std::shared_ptr<bool> alive, int run, PlayerRouteArguments a) -> QCoro::Task<> {
        PlayerNotifier &player = notifierOf(*self->m_container);
        QString failure;
        bool failed = false;
        bool tellMonitor = true;
        bool offlineFile = false;
        // yield first: several route changes within one turn of the event loop open only the last
        co_await NextTurn{};
        if (!*alive || run != self->m_openRun)
            co_return;
        const auto decoded = decodePlayerOpenRequest(a);
        try {
            // A refusal is thrown so that it takes the same way through the handlers below as a
            // failed start.
            if (const auto *refusal = std::get_if<PlayerOpenRefusal>(&decoded))
                throw PlayerOpenError(refusal->message.toStdString());
            const auto &request = std::get<PlayerOpenRequest>(decoded);
            const std::optional<QString> posterUrl = a.poster && !a.poster->isEmpty() ? a.poster : std::nullopt;
            if (request.type == playertype::catchup) {
                co_await player.openCatchup(posterUrl, a.resumeMs, *a.catchupStart, *a.catchupStop, request.streamId, a.title);
            } else if (a.offline) {
                // a downloaded file plays from disk; the player falls back to the stream only when
                // the file is gone and the provider can be reached
                const QVariant series = a.offlineArgs.value(QStringLiteral("seriesId"));
                // A series id among the offline arguments goes before the one of the route, which
                // is used when the arguments have none.
                const std::optional<qint64> seriesId = series.isValid() ? std::optional<qint64>(series.toLongLong()) : a.seriesId;
                const bool fromFile = co_await player.openLocalFile(a.offlineArgs.value(QStringLiteral("filePath")).toString(),
                                                                    request.extension, posterUrl, a.resumeMs, seriesId,
                                                                    request.streamId, a.title, request.type);
                // The wait may have outlasted this screen or this attempt, so the notice is held
                // back unless both are still current.
                if (!fromFile && *alive && run == self->m_openRun)
                    ToastService::instance()->show({.messageKey = QStringLiteral("offlineFileMissingPlayingOnline")});
            } else {
                OpenStreamOptions options;
                options.seriesId = a.seriesId;
                options.pinLiveSource = a.pinSource;
                options.extFromHistory = a.extFromHistory;
                if (a.sourceIndex)
                    options.liveSourceId = *a.sourceIndex;
                co_await player.openStream(request.type, QString::number(request.streamId), a.title, request.extension, posterUrl,
                                           a.resumeMs, options);
            }
            // the episode tray and the next-up prompt walk the series' queue
            if (request.type == playertype::series && a.seriesId && *alive && run == self->m_openRun)
                runDetachedTask(ensureSeriesQueue(*self->m_container, *a.seriesId, QString::number(request.streamId), posterUrl));
        } catch (const OfflineLocalFallbackUnavailable &e) {
            failed = true;
            // A missing file that cannot be streamed instead says nothing about the playlist, so
            // the monitor is not told; the flag also selects the message below and leaves the
            // detail out.
            tellMonitor = false;
            failure = QString::fromUtf8(e.what());
        } catch (const OfflineFileUnplayable &e) {
            // the downloaded file itself: neither the playlist's health nor the provider's fault
            failed = true;
            tellMonitor = false;
            offlineFile = true;
            failure = QString::fromUtf8(e.what());
        } catch (const std::exception &e) {
            failed = true;
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            // Something other than a standard exception carries no text, so the failure stays
            // empty and is classified as such.
            failed = true;
        }
        // An overtaken attempt ends here without a word: the opening flag and the error now belong
        // to whoever raised the number.
        if (!*alive || run != self->m_openRun)
            co_return;
        self->setOpening(false);
        if (failed) {
            const PlaybackErrorInfo info = classifyPlaybackError(failure);
            // read before the close below drops the item the page was served for
            QString key = offlineFile  ? QStringLiteral("offlinePlaybackFailed")
                          : tellMonitor ? self->explainedKey(info.messageKey())
                                        : QStringLiteral("offlineFileMissingNoConnection");
            // The detail is dropped only for the missing file without a connection; an unplayable
            // file keeps it, although the monitor is not told of that either.
            const QString detail = tellMonitor || offlineFile ? info.detail : QString();
            // the open left a half-started session behind: close it like the screen's back does
            runDetachedTask(player.disposePlayer());
            if (tellMonitor)
                self->healthMonitor().onPlaybackFailed();
            // a refusal is first checked against the account's connection limit
            if (tellMonitor && info.kind == PlaybackErrorKind::forbidden) {
                const auto service = self->m_container->read(xtreamServiceProvider);
                // Without a service the question is skipped and the refusal keeps its own message.
                const bool full = service && co_await service->hasNoFreeConnection();
                // The question to the account is another wait, so both checks are made again
                // before the object is touched.
                if (!*alive || run != self->m_openRun)
                    co_return;
                if (full) {
                    // Set ahead of setError, whose signal makes the page read the title together
                    // with the key.
                    self->m_errorTitleKey = QStringLiteral("playbackErrorConnectionLimitTitle");
                    key = QStringLiteral("playbackErrorConnectionLimit");
                }
            }
            self->setError(key, detail);
            ToastService::instance()->show({.text = failureNoticeText(key, detail)});
        }
    };
    runDetachedTask(task(this, alive, run, route));
}

void PlayerViewModel::reopenAfterCast(std::chrono::milliseconds tvPosition)
{
    // a healthy item is resumed by the player itself; only the screen that plays reopens
    if (s_owner != this || m_opening || (m_errorKey.isEmpty() && m_errorDetail.isEmpty()))
        return;
    PlayerRouteArguments again = m_route;
    if (again.type != playertype::live) {
        const auto &s = m_container->read(playerProvider);
        // The television's position is added to the timeline offset: 600 s and 45 s resume at
        // 645000 ms. A live channel has no place to return to and opens as the route says.
        again.resumeMs = (s ? wholeMs(s->timelineOffset) : 0) + tvPosition.count();
    }
    open(again);
}

QCoro::Task<bool> PlayerViewModel::resyncLive() { return notifierOf(*m_container).resyncLive(); }
void PlayerViewModel::confirmStall() { notifierOf(*m_container).reportVodStallConfirmed(); }
// Also run by the destructor of the owning screen. Giving up ownership here keeps that destructor
// from closing a second time after the page has closed the player itself.
void PlayerViewModel::close()
{
    if (s_owner == this)
        s_owner = nullptr;
    // An open still in flight finds its number outdated after its wait and does not report a
    // result on the closed screen.
    ++m_openRun;
    setOpening(false);
    m_container->read(playerBrightnessProvider)->reset();
    m_container->read(videoZoomProvider.notifier()).reset();
    // the cast goes with the player, so no television plays on unseen and the next item plays
    // here; a re-cast under way (another source or episode of the same cast) is left alone
    cast::CastNotifier &casts = m_container->read(cast::castProvider.notifier());
    if (casts.isActive() && !casts.isRecasting())
        runDetachedTask(casts.disconnect());
    // Detached, as neither the page nor the destructor can wait; the notifier is taken from the
    // container and not from this object.
    runDetachedTask(notifierOf(*m_container).disposePlayer());
}

} // namespace tavoro
