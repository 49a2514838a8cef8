/*
 * Joins casting to the local player. Two listeners do the lasting work: the cast one holds or
 * resumes the local engine and raises the toasts, the player one repeats the hold when the player
 * state changes during a cast. Both go through holdDuringCast, which keeps a single watch on the
 * current engine. The getters read the cast state afresh on each call, and the commands pass on to
 * the cast or player notifier.
 */
#include "player_cast_view_model.h"

#include "shared/external_player_launcher.h"

#include "core/cast/cast_notifier.h"
#include "engine/playback_engine.h"
#include "framework/cells.h"
#include "core/prefs/playback_preferences.h"
#include "player_feedback.h"
#include "player_notifier.h"
#include "shared/dialog_service.h"
#include "shared/router/remote_play_location.h"
#include "shared/send_to_tv_opener.h"
#include "shared/toast_service.h"
#include "l10n/language_controller.h"

#include <QPointer>

namespace tavoro {

PlayerCastViewModel::PlayerCastViewModel(QObject *parent) : QObject(parent) {}

PlayerCastViewModel::PlayerCastViewModel(fw::ProviderContainer &container, QObject *parent) : PlayerCastViewModel(parent)
{
    takeContainer(container);
}

// The other methods use the container, so after the constructor that takes only a parent this has
// to run before them.
void PlayerCastViewModel::takeContainer(fw::ProviderContainer &container)
{
    m_container = &container;
    m_castSubscription = m_container->listen(cast::castProvider, [this](const cast::CastState *before, const cast::CastState &now) {
        const bool was = before && before->casting;
        // The cast state also changes for other reasons, such as an error, so the hold reacts only
        // when casting starts or ends.
        if (was != now.casting) {
            // Comes before the resume: ending the hold drops the watch that would pause the local
            // engine again as soon as it plays.
            holdDuringCast(now.casting);
            if (was && now.resumeLocalPlayback && m_container->read(playerProvider))
                runDetachedTask(m_container->read(playerProvider.notifier()).resumeAfterCast(now.castPosition));
        }
        // Called on each change, not just at a start, because an error can arrive at any time; the
        // previous error lets it tell a new one from an old one.
        reportCastChange(!was && now.casting, before ? before->error : std::nullopt);
        Q_EMIT stateChanged();
    });
    // an engine the player swaps in during a cast is held at once
    m_playerSubscription = m_container->listen(playerProvider, [this](const std::optional<PlayerState> &) {
        if (casting())
            holdDuringCast(true);
    });
    // The listeners above answer to changes; a cast that was already running is held here.
    if (casting())
        holdDuringCast(true);
}

PlayerCastViewModel::~PlayerCastViewModel()
{
    // QObject's own destructor would cut the connection too, but only after this class's members
    // are gone.
    QObject::disconnect(m_playingWatch);
}

bool PlayerCastViewModel::casting() const { return m_container->read(cast::castProvider).casting; }
bool PlayerCastViewModel::connecting() const { return m_container->read(cast::castProvider).connecting; }
bool PlayerCastViewModel::castPlaying() const { return m_container->read(cast::castProvider).castPlaying; }

bool PlayerCastViewModel::stopMode() const
{
    const cast::CastState &s = m_container->read(cast::castProvider);
    // an AirPlay hand-off cannot be stopped from here
    return s.casting && !(s.connectedDevice && s.connectedDevice->isAirPlay);
}

QString PlayerCastViewModel::deviceName() const
{
    const cast::CastState &s = m_container->read(cast::castProvider);
    // "  Den " gives "Den"; no device or a blank name gives "TV".
    return s.connectedDevice && !s.connectedDevice->name.trimmed().isEmpty() ? s.connectedDevice->name.trimmed()
                                                                             : QStringLiteral("TV");
}

qint64 PlayerCastViewModel::positionMs() const
{
    return m_container->read(cast::castProvider).castPosition.count();
}

qint64 PlayerCastViewModel::durationMs() const
{
    const auto &d = m_container->read(cast::castProvider).castDuration;
    // An unknown length is reported as 0.
    return d ? d->count() : 0;
}

void PlayerCastViewModel::reportCastChange(bool startedCasting, const std::optional<QString> &previousError)
{
    const cast::CastState &s = m_container->read(cast::castProvider);
    if (startedCasting)
        ToastService::instance()->show({.text = LanguageController::instance()->catalogue().castingToDevice(deviceName()), .durationMs = 2000});
    // An error that stays in the state through later changes is shown once; it appears again only
    // after it was cleared or replaced.
    if (!s.error || s.error == previousError)
        return;
    const QString text = s.error->trimmed();
    // A blank error text has nothing to show, so the toast uses a message key instead.
    Toast toast{.text = text, .messageKey = text.isEmpty() ? QStringLiteral("castPlaybackFailed") : QString(),
                .tone = Toast::Tone::danger, .durationMs = 6000};
    if (text.isEmpty())
        toast.text.clear();
    if (!s.diagnostics.isEmpty()) {
        // with "Details" the snack bar stays until it is acted on or dismissed
        toast.actionText = LanguageController::instance()->catalogue().castDiagnosticsDetails();
        toast.durationMs = 24 * 3600 * 1000;
        // The lines are copied, because the cast state may have moved on by the time the button is
        // pressed. The inner lambda takes them as a parameter, which lives in the coroutine's
        // frame; a capture would be gone after the first wait.
        toast.onAction = [lines = s.diagnostics] {
            [](QStringList l) -> QCoro::Task<> {
                co_await DialogService::instance()->open(QStringLiteral("Cast/CastDiagnosticsDialog.qml"),
                                                         {{QStringLiteral("lines"), l}});
            }(lines);
        };
    }
    ToastService::instance()->show(std::move(toast));
}

// Builds a location the other device can open, lets the user send it, and pauses here only once it
// was sent. Does nothing without a playing item.
void PlayerCastViewModel::sendToTv(const QRectF &origin, const QString &liveLocation)
{
    const std::optional<PlayerState> &s = m_container->read(playerProvider);
    if (!s)
        return;
    // Stays 0 without a usable engine. Of a position of 65000 ms, 60000 is sent; up to 5000 the
    // other device starts at the beginning.
    qint64 positionMs = 0;
    if (s->engine && !s->engine->isDisposed())
        positionMs = wholeMs(s->engine->position());
    // the other device starts a few seconds before where this one is
    const qint64 resumeMs = positionMs > 5000 ? positionMs - 5000 : 0;
    std::optional<QString> location;
    if (s->type == playertype::catchup)
        location = m_container->read(playerProvider.notifier())
                       .catchupHandoffLocation(liveLocation.isEmpty() ? std::nullopt : std::optional<QString>(liveLocation));
    // Also the way out for catch-up when the player could give no location of its own.
    if (!location)
        location = buildRemotePlayLocation({.kind = s->type, .streamId = s->streamId, .title = s->title, .extension = s->ext,
                                            .poster = s->posterUrl.value_or(QString()), .resumeMs = resumeMs,
                                            .seriesId = s->seriesId, .pinLiveSource = true});
    // The view model may be destroyed while the user is still choosing, so the coroutine holds a
    // pointer that turns null then.
    QPointer<PlayerCastViewModel> self(this);
    [](QPointer<PlayerCastViewModel> self, SendToTvRequest request) -> QCoro::Task<> {
        const bool sent = co_await openSendToTv(std::move(request));
        if (!sent || !self)
            co_return;
        fw::ProviderContainer *cells = self->m_container;
        // Read again after the wait, because another item may be playing by now or none at all.
        const std::optional<PlayerState> &now = cells->read(playerProvider);
        // The call is a toggle, so it is made only while the engine plays; on a paused one it
        // would start playback.
        if (now && now->engine && !now->engine->isDisposed() && now->engine->playing())
            cells->read(playerProvider.notifier()).togglePlayPause();
    }(self, {.location = *location, .title = s->title, .posterUrl = s->posterUrl.value_or(QString()), .origin = origin});
}

// The map is empty when nothing plays or the item has no address. A live channel starts at 0;
// other items start at the engine's position, never below 0.
QVariantMap PlayerCastViewModel::pickerArguments() const
{
    const std::optional<PlayerState> &s = m_container->read(playerProvider);
    if (!s || s->url.isEmpty())
        return {};
    qint64 start = 0;
    if (!s->isLive() && s->engine && !s->engine->isDisposed())
        start = qMax<qint64>(0, wholeMs(s->engine->position()));
    return {{QStringLiteral("streamUrl"), s->url},
            {QStringLiteral("mediaTitle"), s->title},
            {QStringLiteral("posterUrl"), s->posterUrl.value_or(QString())},
            {QStringLiteral("startPositionMs"), start}};
}

void PlayerCastViewModel::openInExternalPlayer()
{
    const std::optional<PlayerState> &s = m_container->read(playerProvider);
    // With nothing playing, an empty address is passed on.
    openStreamInExternalPlayer(*m_container, s ? s->url : QString());
}

void PlayerCastViewModel::stopCasting()
{
    // The container is a parameter and not a capture, so it stays valid in the coroutine's frame
    // after the lambda is gone, and the view model is not needed after the wait.
    [](fw::ProviderContainer *c) -> QCoro::Task<> { co_await c->read(cast::castProvider.notifier()).stopCasting(); }(m_container);
}

void PlayerCastViewModel::togglePlayPause()
{
    [](fw::ProviderContainer *c) -> QCoro::Task<> { co_await c->read(cast::castProvider.notifier()).togglePlayPause(); }(m_container);
}

void PlayerCastViewModel::seekToMs(qint64 positionMs)
{
    // Negative targets become 0; the upper end is not limited here.
    m_container->read(cast::castProvider.notifier()).seekTo(std::chrono::milliseconds(qMax<qint64>(0, positionMs)));
}

// the relative seeks of a cast show the same seek feedback as local ones
void PlayerCastViewModel::skipForward()
{
    if (!casting())
        return;
    m_container->read(seekFeedbackProvider.notifier()).report(m_container->read(skipDurationProvider));
    m_container->read(cast::castProvider.notifier()).skipForward();
}

void PlayerCastViewModel::skipBackward()
{
    if (!casting())
        return;
    // The sign tells the direction: a skip of 10 seconds is reported as -10 seconds. The value is
    // converted to microseconds before it is negated.
    m_container->read(seekFeedbackProvider.notifier()).report(-std::chrono::microseconds(m_container->read(skipDurationProvider)));
    m_container->read(cast::castProvider.notifier()).skipBackward();
}

// Can be called repeatedly: the old watch is cut first, so there is never more than one, also
// after an engine swap. With castingNow false it only lets go and does not resume playback.
void PlayerCastViewModel::holdDuringCast(bool castingNow)
{
    QObject::disconnect(m_playingWatch);
    m_heldEngine.clear();
    const std::optional<PlayerState> &s = m_container->read(playerProvider);
    if (!castingNow || !s || !s->engine)
        return;
    m_container->read(playerProvider.notifier()).holdLocalPlayback();
    m_heldEngine = s->engine;
    // a key press, a source switch or recovery that restarts the local engine is paused again
    m_playingWatch = QObject::connect(s->engine.data(), &PlaybackEngine::playingChanged, this, [this](bool playing) {
        // Only a change to playing counts. The pause that the hold itself causes arrives here with
        // false and ends, so the two do not call each other in a circle.
        if (playing && casting() && m_container->read(playerProvider))
            m_container->read(playerProvider.notifier()).holdLocalPlayback();
    });
}

} // namespace tavoro
