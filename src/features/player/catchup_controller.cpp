/*
 * Plays a past programme from a channel's archive as a series of stream windows laid on one
 * programme timeline. open() gathers the panel's formats and the alternate channels into a shared
 * Session, and openAt() turns a timeline position into a request and opens its stream. Seeking,
 * reopening, feed fallback and moving on to the next programme all come back to openAt(). Work
 * that spans a wait keeps its own pointer to the Session and, where it matters, compares it with
 * m_programme afterwards, since another programme may have been opened meanwhile.
 */
#include "catchup_controller.h"

#include "framework/caught.h"

#include "core/api/xtream_providers.h"
#include "core/catchup/catchup_programme.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "engine/playback_engine.h"
#include "player_catalog.h"
#include "player_feedback.h"
#include "player_log.h"
#include "player_titles.h"
#include "shared/router/player_locations.h"
#include "vod_recovery.h"

namespace tavoro {

namespace {
PlaybackDuration ms(qint64 v) { return std::chrono::milliseconds(v); }
} // namespace

// Position zero of the timeline; the other positions in milliseconds are counted from this
// instant, not from the start of the stream that is open.
qint64 CatchupController::Session::timelineStartMs() const { return catchupTimelineStart(programmeStartsAt).toMSecsSinceEpoch(); }
qint64 CatchupController::Session::programmeEndMs() const { return programmeEndsAt.toMSecsSinceEpoch() - timelineStartMs(); }
// Leaves five minutes after the programme's end: with the timeline starting at 20:00 and an end at
// 21:00, the end is 3600000 and the length 3900000.
qint64 CatchupController::Session::timelineLengthMs() const { return programmeEndMs() + 300000; }

// True while a further format of the current channel or an unused alternate remains. With two
// formats and one alternate it turns false once the alternate is on its second format.
bool CatchupController::hasFallback() const
{
    return m_programme
        && (m_programme->formatIndex < m_programme->formats.size() - 1 || m_programme->alternateIndex < m_programme->alternates.size());
}

// The new session replaces m_programme only after both waits, so until then the previous one stays
// in force. Parameters are taken by value because they are used after the coroutine has been
// suspended. A failed panel read is logged and the default panel info is used.
QCoro::Task<> CatchupController::open(std::optional<QString> posterUrl, qint64 resumeMs, QDateTime startsAt, QDateTime endsAt,
                                      qint64 streamId, QString title)
{
    auto keep = m_session.keepAlive();
    CatchupPanelInfo panel;
    if (auto service = m_session.cells().read(xtreamServiceProvider)) {
        try {
            panel = co_await service->getCatchupPanelInfo();
        } catch (...) {
            fw::logCaught("tavoro.player", "reading the catch-up panel info");
        }
    }
    if (!m_session.alive())
        co_return;
    auto session = std::make_shared<Session>();
    session->streamId = streamId;
    session->programmeStartsAt = startsAt.toUTC();
    session->programmeEndsAt = endsAt.toUTC();
    session->title = title;
    session->posterUrl = posterUrl;
    session->panelInfo = panel;
    session->formats = panel.streamFormats();
    session->alternates = co_await alternates(streamId);
    if (!m_session.alive())
        co_return;
    m_programme = session;
    publish();
    co_await openAt(resumeMs);
}

QCoro::Task<QList<StreamItem>> CatchupController::alternates(qint64 streamId)
{
    auto &cells = m_session.cells();
    auto catalog = cells.read(playerCatalogProvider);
    // Uses the channel list only if it is already there; a replay does not wait for it and simply
    // has no alternates.
    const auto channels = catalog->loadedLiveChannels();
    if (!channels)
        co_return {};
    const CatalogProfilePreferences prefs = cells.read(catalogProfilePreferencesProvider);
    const DevicePlaybackCaps caps = cells.read(devicePlaybackCapsProvider);
    LiveCatchupIndex index;
    try {
        // If this fails, the variants are worked out with an empty index.
        index = co_await catalog->liveCatchupIndex();
    } catch (...) {
        fw::logCaught("tavoro.player", "reading the catch-up index");
    }
    QList<StreamItem> out;
    for (const auto &channel : liveCatchupVariants(*channels, streamId, prefs, caps, index))
        if (channel.streamId != streamId)
            out << channel;
    co_return out;
}

// Opens the stream for a timeline position and throws PlayerOpenError without a programme or a
// service. The request is stored on the session before the open, because seek() and
// continueAtWindowEnd() measure against it.
QCoro::Task<bool> CatchupController::openAt(qint64 positionMs)
{
    auto session = m_programme;
    if (!session)
        throw PlayerOpenError("No replay open");
    auto service = m_session.cells().read(xtreamServiceProvider);
    if (!service)
        throw PlayerOpenError("Not connected");
    auto keep = m_session.keepAlive();
    session->request = CatchupRequest::at(fw::Clock::instance().now(), session->panelInfo, positionMs, session->programmeStartsAt,
                                          session->programmeEndsAt);
    const QString format = session->formats.value(session->formatIndex, QStringLiteral("ts"));
    PlaybackSourceOption option;
    option.streamId = session->streamId;
    option.name = session->title;
    option.containerExtension = format;
    option.url = service->catchupStreamUrl(session->streamId, *session->request, format);
    option.qualityLabel = QStringLiteral("Auto");
    ++session->opensInFlight;
    // Lowers the count on every way out, exceptions included, and holds the session so the counter
    // still exists then. continueAtWindowEnd() does nothing while the count is above zero.
    struct InFlight {
        std::shared_ptr<Session> s;
        ~InFlight() { --s->opensInFlight; }
    } inFlight{session};
    VodOpenExtras extras;
    extras.reuseEngine = true;
    // Places the stream's own zero on the timeline; timelinePositionMs() adds it back.
    extras.timelineOffset = ms(session->request->offsetMs);
    extras.timelineDuration = ms(session->timelineLengthMs());
    co_return co_await m_session.openVodSource({option, session->posterUrl, 0, {option}, session->title, playertype::catchup, 0, {}, extras});
}

void CatchupController::openAtQuietly(qint64 positionMs)
{
    auto keep = m_session.keepAlive();
    runQuietly([this, keep, positionMs]() -> QCoro::Task<> { co_await openAt(positionMs); });
}

std::optional<QString> CatchupController::handoffLocation(const std::optional<QString> &liveLocation) const
{
    const PlayerState *now = m_session.current();
    if (!now || now->type != playertype::catchup || !m_programme)
        return std::nullopt;
    const Session &session = *m_programme;
    // Resumes five seconds earlier, but not before the start: 65000 becomes 60000 and 3000 becomes
    // 0.
    const qint64 resume = std::max<qint64>(0, timelinePositionMs(*now) - 5000);
    return catchupPlayerLocation(liveLocation.value_or(QString()), session.posterUrl.value_or(QString()), session.programmeStartsAt,
                                 session.programmeEndsAt, session.streamId, session.title, resume);
}

// A stream opened at offset 600000 and played for 45000 stands at 645000 on the timeline.
qint64 CatchupController::timelinePositionMs(const PlayerState &state) const
{
    return wholeMs(state.timelineOffset) + m_vod.effectiveResumeMs();
}

// Turns any failure to open into false, which lets tryNextSource() go on to the next feed instead
// of ending on an exception.
QCoro::Task<bool> CatchupController::reopenCurrent()
{
    const PlayerState *now = m_session.current();
    if (!now || !m_programme)
        co_return false;
    auto keep = m_session.keepAlive();
    try {
        co_return co_await openAt(timelinePositionMs(*now));
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> CatchupController::tryNextSource()
{
    if (!m_session.isType(playertype::catchup) || !m_programme || !hasFallback())
        co_return false;
    auto keep = m_session.keepAlive();
    auto session = m_programme;
    // a feed that fails to open is a failure: the next format or channel follows until none is left
    while (m_programme == session && hasFallback()) {
        if (co_await tryFeed(session))
            co_return true;
        if (!m_session.alive())
            co_return false;
    }
    co_return false;
}

// Requires hasFallback(), since the alternate's index is not checked here. The remaining formats
// of a channel come first, then the next alternate from its first format: with two formats and one
// alternate the order is own second, alternate first, alternate second.
QCoro::Task<bool> CatchupController::tryFeed(std::shared_ptr<Session> session)
{
    if (session->formatIndex < session->formats.size() - 1) {
        ++session->formatIndex;
    } else {
        const StreamItem next = session->alternates[session->alternateIndex++];
        session->streamId = next.streamId;
        session->formatIndex = 0;
        // Swaps the part after the last separator, which is three characters long: "News · One"
        // becomes "News · Two".
        const int at = session->title.lastIndexOf(QStringLiteral(" · "));
        if (at >= 0)
            session->title = session->title.left(at + 3) + next.name;
    }
    if (session->alternateIndex > 0) {
        // The index already points past the alternate in use, hence the minus one. The notice
        // counts the original channel as the first, so the first of two alternates is shown as 2
        // of 3.
        const StreamItem &taken = session->alternates[session->alternateIndex - 1];
        m_session.expectSourceSwitchNotice(session->streamId, SourceSwitchNotice{SourceSwitchReason::catchupFeed, taken.name, {}, {},
                                                                                 int(session->alternateIndex) + 1,
                                                                                 int(session->alternates.size()) + 1});
    }
    co_return co_await reopenCurrent();
}

// Keeps a forward seek from reopening at a minute that begins at or before the current position.
// With the timeline starting on a full minute and playback at 130000, a target of 150000 lies in
// the minute from 120000 and is moved to 180000, while 200000 stays as it is.
qint64 CatchupController::windowFor(const Session &session, qint64 targetMs, qint64 currentMs) const
{
    if (targetMs <= currentMs)
        return targetMs;
    const qint64 start = session.timelineStartMs();
    const qint64 minute = (start + targetMs) / 60000 * 60000;
    if (minute > start + currentMs)
        return targetMs;
    return minute + 60000 - start;
}

// Returns an engine position when the open stream can serve the target. Otherwise it returns none,
// either because a new stream is being opened or because the seek is dropped.
std::optional<PlaybackDuration> CatchupController::seek(const PlayerState &state, PlaybackDuration target)
{
    auto session = m_programme;
    PlaybackEngine *engine = m_session.engine();
    if (!session || !engine)
        return std::nullopt;
    // Stays a minute behind the present, as a programme may still be on air; the next line also
    // stops 30 s before the timeline's end.
    const qint64 liveLimit = catchupTimelineStart(fw::Clock::instance().now()).toMSecsSinceEpoch() - session->timelineStartMs() - 60000;
    const qint64 limit = std::min(session->timelineLengthMs() - 30000, liveLimit);
    const qint64 wanted = wholeMs(target);
    const qint64 clamped = std::clamp<qint64>(wanted, 0, std::max<qint64>(limit, 0));
    const qint64 currentMs = wholeMs(state.timelineOffset + engine->position());
    // A forward seek cut back by the limit to the current position or earlier is dropped, so that
    // it does not jump backwards.
    if (wanted > currentMs && clamped <= currentMs)
        return std::nullopt;
    const qint64 enginePos = clamped - wholeMs(state.timelineOffset);
    const qint64 engineNow = wholeMs(engine->position());
    // Stays in the stream for moves of up to 60 s within the request's window, and forwards only
    // into what is buffered. With 20 s buffered, 10 s ahead is served here and 40 s ahead opens a
    // new stream.
    const bool inside = enginePos >= 0 && session->request && clamped < session->request->timelineEndMs()
        && std::abs(enginePos - engineNow) <= 60000 && (enginePos <= engineNow || enginePos < wholeMs(engine->bufferedPosition()));
    if (inside)
        return ms(enginePos);
    const qint64 window = windowFor(*session, clamped, currentMs);
    // Rounding up to the next minute can pass the limit even though the clamped target did not.
    if (window > limit)
        return std::nullopt;
    m_session.cells().read(seekFeedbackProvider.notifier()).clear();
    openAtQuietly(window);
    return std::nullopt;
}

// Returns true when it has started a continuation. It acts only on a stream that had started and
// has stopped without the user pausing it, and not while another open is running.
bool CatchupController::continueAtWindowEnd()
{
    auto session = m_programme;
    PlaybackEngine *engine = m_session.engine();
    const PlayerState *now = m_session.current();
    if (!session || !session->request || !engine || !now || now->type != playertype::catchup || session->opensInFlight > 0
        || engine->playing() || m_vod.pausedByUser() || !m_vod.playbackStarted())
        return false;
    const qint64 streamPos = m_vod.effectiveResumeMs();
    // Near the end means 30 s or less remaining: a 60-minute request at 3575000 has 25000 left.
    const bool nearEnd = qint64(session->request->minutes) * 60000 - streamPos <= 30000;
    // An open-ended request goes on with the same programme from where its window ended; other
    // requests look for the next programme.
    if (session->request->openEnd) {
        if (!nearEnd)
            return false;
        openAtQuietly(session->request->timelineEndMs());
        return true;
    }
    // Remembers a lookup that found nothing, so the guide is not requested again on each later
    // call.
    if (session->noNextProgramme)
        return false;
    const qint64 timelinePos = wholeMs(now->timelineOffset) + streamPos;
    if (!nearEnd && timelinePos < session->programmeEndMs())
        return false;
    auto keep = m_session.keepAlive();
    runQuietly([this, keep, session, timelinePos]() -> QCoro::Task<> { co_await continueWithNextProgramme(session, timelinePos); });
    return true;
}

QCoro::Task<> CatchupController::continueWithNextProgramme(std::shared_ptr<Session> session, qint64 timelinePosMs)
{
    auto service = m_session.cells().read(xtreamServiceProvider);
    if (!service)
        co_return;
    auto keep = m_session.keepAlive();
    const auto request = session->request;
    // Counted during the guide read too, so continueAtWindowEnd() does not start a second lookup
    // meanwhile.
    ++session->opensInFlight;
    struct InFlight {
        std::shared_ptr<Session> s;
        ~InFlight() { --s->opensInFlight; }
    } inFlight{session};
    QList<CatchupProgramme> programmes;
    try {
        programmes = co_await service->getArchiveEpg(session->streamId);
    } catch (...) {
        session->noNextProgramme = true;
        co_return;
    }
    if (!m_session.alive())
        co_return;
    const auto next = nextCatchupProgramme(programmes, fw::Clock::instance().now(), session->programmeStartsAt, session->programmeEndsAt);
    // A seek, reopen or new programme during the guide read makes this continuation outdated, so
    // it gives way.
    if (m_programme != session || session->request != request)
        co_return;
    if (!next) {
        session->noNextProgramme = true;
        co_return;
    }
    // A copy keeps the channel, format and alternates in use while the old session stays intact
    // for work that still holds it. The open count restarts at zero because the guard above lowers
    // the old session's count, not the copy's.
    auto following = std::make_shared<Session>(*session);
    following->programmeStartsAt = next->start.toUTC();
    following->programmeEndsAt = next->stop.toUTC();
    const int at = session->title.lastIndexOf(QStringLiteral(" · "));
    // Replaces the programme's part and keeps the channel's: "News · One" becomes "Weather · One".
    following->title = next->title + (at >= 0 ? session->title.mid(at) : QString());
    following->request.reset();
    following->opensInFlight = 0;
    following->noNextProgramme = false;
    m_programme = following;
    publish();
    // Carries the position over through absolute time: 3660000 on a timeline from 20:00 is 21:01,
    // which is 60000 on one from 21:00. If the next programme begins later, it starts at zero.
    const qint64 position = std::max<qint64>(0, session->timelineStartMs() + timelinePosMs - following->timelineStartMs());
    qCInfo(lcPlayer) << "[PLAYER] catch-up continues with the next programme";
    co_await openAt(position);
}

void CatchupController::end()
{
    // Fallback and continuation work still waiting sees that m_programme no longer matches its
    // session and stops.
    m_programme.reset();
    publish();
}

void CatchupController::publish()
{
    if (!m_session.alive())
        return;
    // Stays empty without a programme, which clears the session that other cells see.
    std::optional<PlayerCatchupSession> now;
    if (m_programme)
        now = PlayerCatchupSession{m_programme->streamId, m_programme->programmeStartsAt, m_programme->programmeEndsAt};
    m_session.cells().read(playerCatchupSessionProvider.notifier()).set(now);
}

} // namespace tavoro
