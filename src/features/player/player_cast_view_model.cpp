#include "player_cast_view_model.h"

#include "core/cast/cast_notifier.h"
#include "engine/playback_engine.h"
#include "framework/cells.h"
#include "player_notifier.h"

namespace tavoro {

PlayerCastViewModel::PlayerCastViewModel(QObject *parent) : PlayerCastViewModel(fw::appContainer(), parent) {}

PlayerCastViewModel::PlayerCastViewModel(fw::ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(&container)
{
    m_castSubscription = m_container->listen(cast::castProvider, [this](const cast::CastState *before, const cast::CastState &now) {
        const bool was = before && before->casting;
        if (was != now.casting) {
            holdDuringCast(now.casting);
            if (was && now.resumeLocalPlayback && m_container->read(playerProvider))
                m_container->read(playerProvider.notifier()).releaseLocalPlaybackHold();
        }
        Q_EMIT stateChanged();
    });
    // an engine the player swaps in during a cast is held at once
    m_playerSubscription = m_container->listen(playerProvider, [this](const std::optional<PlayerState> &) {
        if (casting())
            holdDuringCast(true);
    });
    if (casting())
        holdDuringCast(true);
}

PlayerCastViewModel::~PlayerCastViewModel()
{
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
    return s.connectedDevice && !s.connectedDevice->name.trimmed().isEmpty() ? s.connectedDevice->name.trimmed()
                                                                             : QStringLiteral("TV");
}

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

void PlayerCastViewModel::stopCasting()
{
    [](fw::ProviderContainer *c) -> QCoro::Task<> { co_await c->read(cast::castProvider.notifier()).stopCasting(); }(m_container);
}

void PlayerCastViewModel::togglePlayPause()
{
    [](fw::ProviderContainer *c) -> QCoro::Task<> { co_await c->read(cast::castProvider.notifier()).togglePlayPause(); }(m_container);
}

void PlayerCastViewModel::seekToMs(qint64 positionMs)
{
    m_container->read(cast::castProvider.notifier()).seekTo(std::chrono::milliseconds(qMax<qint64>(0, positionMs)));
}

void PlayerCastViewModel::skipForward() { m_container->read(cast::castProvider.notifier()).skipForward(); }
void PlayerCastViewModel::skipBackward() { m_container->read(cast::castProvider.notifier()).skipBackward(); }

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
        if (playing && casting() && m_container->read(playerProvider))
            m_container->read(playerProvider.notifier()).holdLocalPlayback();
    });
}

} // namespace tavoro
