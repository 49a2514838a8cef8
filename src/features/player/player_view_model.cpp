#include "player_view_model.h"

#include "player_feedback.h"
#include "player_notifier.h"
#include "provider_error_page.h"
#include "track_preferences.h"
#include "video_framing_cells.h"
#include "within_time.h"

namespace tavoro {


PlayerViewModel::PlayerViewModel(QObject *parent) : PlayerViewModel(fw::appContainer(), parent) {}

PlayerViewModel::PlayerViewModel(fw::ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(&container), m_cells(container)
{
    bindCells();
}

void PlayerViewModel::bindCells()
{
    m_cells.bind(playerProvider, this, &PlayerViewModel::stateChanged);
    m_cells.bind(vodInterruptionProvider, this, &PlayerViewModel::interruptionChanged);
    m_cells.bind(providerErrorPageProvider, this, &PlayerViewModel::providerErrorPageChanged);
    m_cells.bind(playerFailureProvider, this, &PlayerViewModel::failureChanged);
    m_cells.bind(sourceSwitchNoticeProvider, this, &PlayerViewModel::switchNoticeChanged);
    m_cells.bind(seekFeedbackProvider, this, &PlayerViewModel::seekFeedbackChanged);
    m_cells.bind(videoAspectFeedbackProvider, this, &PlayerViewModel::aspectFeedbackChanged);
    m_cells.bind(videoAspectModeProvider, this, &PlayerViewModel::aspectModeChanged);
    m_cells.bind(videoZoomLevelProvider, this, &PlayerViewModel::zoomLevelChanged);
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
qint64 PlayerViewModel::streamId() const
{
    const auto &s = m_container->read(playerProvider);
    return s ? s->streamId : 0;
}
QVariantList PlayerViewModel::sourceRows() const
{
    const auto &s = m_container->read(playerProvider);
    QVariantList out;
    if (!s)
        return out;
    const auto rows = playbackSourceRows(s->sourceOptions, tr("Source"));
    for (int i = 0; i < rows.size(); ++i)
        out << QVariantMap{{"label", rows[i].label},
                           {"extension", rows[i].extension},
                           {"isBackup", rows[i].isBackup},
                           {"beyondDevice", rows[i].beyondDevice},
                           {"streamId", s->sourceOptions[i].streamId}};
    return out;
}
int PlayerViewModel::selectedSourceIndex() const
{
    const auto &s = m_container->read(playerProvider);
    return s ? s->selectedSourceIndex : 0;
}
bool PlayerViewModel::interrupted() const { return m_container->read(vodInterruptionProvider).active; }
bool PlayerViewModel::providerErrorPage() const
{
    const auto &page = m_container->read(providerErrorPageProvider);
    const auto &s = m_container->read(playerProvider);
    return page && s && s->isVod() && s->url == *page;
}
QString PlayerViewModel::failure() const
{
    const auto &f = m_container->read(playerFailureProvider);
    return f ? f->message : QString();
}
QString PlayerViewModel::switchNotice() const
{
    const auto &n = m_container->read(sourceSwitchNoticeProvider);
    return n ? n->sourceLabel().value_or(QString()) : QString();
}
bool PlayerViewModel::seekFeedbackVisible() const { return m_container->read(seekFeedbackProvider).has_value(); }
int PlayerViewModel::seekFeedbackSeconds() const
{
    const auto &f = m_container->read(seekFeedbackProvider);
    return f ? int(std::chrono::duration_cast<std::chrono::seconds>(f->amount).count()) : 0;
}
bool PlayerViewModel::seekFeedbackForward() const
{
    const auto &f = m_container->read(seekFeedbackProvider);
    return !f || f->forward;
}
QString PlayerViewModel::aspectFeedback() const
{
    const auto &f = m_container->read(videoAspectFeedbackProvider);
    return f ? videoAspectModeName(*f) : QString();
}
QString PlayerViewModel::aspectMode() const { return videoAspectModeName(m_container->read(videoAspectModeProvider)); }
int PlayerViewModel::zoomLevel() const { return m_container->read(videoZoomLevelProvider); }

namespace {
PlayerNotifier &notifierOf(fw::ProviderContainer &c) { return c.read(playerProvider.notifier()); }
} // namespace

void PlayerViewModel::togglePlayPause() { notifierOf(*m_container).togglePlayPause(); }
void PlayerViewModel::skipForward() { notifierOf(*m_container).skipForward(); }
void PlayerViewModel::skipBackward() { notifierOf(*m_container).skipBackward(); }
void PlayerViewModel::seekToMs(qint64 positionMs) { notifierOf(*m_container).seekTo(std::chrono::milliseconds(positionMs)); }
void PlayerViewModel::changeVolume(double delta) { setVolume(m_volume + delta); }
void PlayerViewModel::setVolume(double volume)
{
    const double next = PlayerNotifier::normalizePlaybackVolume(volume);
    if (next == m_volume)
        return;
    m_volume = next;
    Q_EMIT volumeChanged();
    runDetachedTask(notifierOf(*m_container).setVolume(next));
}
void PlayerViewModel::switchSource(qint64 id)
{
    const auto &s = m_container->read(playerProvider);
    if (!s)
        return;
    runDetachedTask(s->isLive() ? notifierOf(*m_container).switchLiveSource(id) : notifierOf(*m_container).switchMovieSource(id));
}
void PlayerViewModel::cycleAspect(bool forward)
{
    m_container->read(videoAspectModeProvider.notifier()).cycle(forward);
    m_container->read(videoAspectFeedbackProvider.notifier()).report(m_container->read(videoAspectModeProvider));
}
void PlayerViewModel::stepZoom(int steps)
{
    m_container->read(videoZoomLevelProvider.notifier()).step(steps);
    m_container->read(videoAspectModeProvider.notifier()).set(VideoAspectMode::zoom);
    m_container->read(videoAspectFeedbackProvider.notifier()).report(VideoAspectMode::zoom);
}
void PlayerViewModel::confirmStall() { notifierOf(*m_container).reportVodStallConfirmed(); }
void PlayerViewModel::close() { runDetachedTask(notifierOf(*m_container).disposePlayer()); }

} // namespace tavoro
