// Catch-up: a past programme of a live channel played from the panel's archive as a chain of
// whole-minute requests on a timeline of its own, with format fallback, seeking inside or
// across requests, the live edge of a programme still on air, and the next programme.
#include "core/api/xtream_providers.h"
#include "core/catchup/catchup_programme.h"
#include "core/platform/playback_capability.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "player_catalog.h"
#include "player_feedback.h"
#include "player_log.h"
#include "player_notifier.h"
#include "shared/router/player_locations.h"

namespace tavoro {

using namespace playertiming;

namespace {
// Positions in this file are plain milliseconds in qint64; this turns them into the duration type
// the engine and state take.
PlaybackDuration ms(qint64 v) { return std::chrono::milliseconds(v); }
} // namespace

// Looks for the option of the wanted stream first, but it counts only if it has catchupDays.
// Otherwise the first option in list order that has them is taken, and with none at all the result
// is nullopt.
std::optional<PlaybackSourceOption> catchupSourceOption(const QList<PlaybackSourceOption> &options, qint64 streamId)
{
    std::optional<PlaybackSourceOption> first;
    for (const auto &o : options) {
        if (!o.catchupDays)
            continue;
        if (o.streamId == streamId)
            return o;
        if (!first)
            first = o;
    }
    return first;
}

// Epoch time of the timeline's zero. Every position in the session is measured from here and not
// from programmeStartsAt, so programmeEndMs() subtracts this value too.
qint64 PlayerNotifier::CatchupSession::timelineStartMs() const
{
    return catchupTimelineStart(programmeStartsAt).toMSecsSinceEpoch();
}
qint64 PlayerNotifier::CatchupSession::programmeEndMs() const { return programmeEndsAt.toMSecsSinceEpoch() - timelineStartMs(); }
// The timeline runs five minutes past the programme's end. A programme that ends 3,600,000 ms
// after the timeline's zero gets a length of 3,900,000 ms.
qint64 PlayerNotifier::CatchupSession::timelineLengthMs() const { return programmeEndMs() + 300000; }

bool PlayerNotifier::hasCatchupFallback() const
{
    // The two indexes count differently. formatIndex points at the format in use, so one more must
    // follow it; alternateIndex points at the next channel not yet taken, so it may go up to the
    // size of the list.
    return m_catchupSession
        && (m_catchupSession->formatIndex < m_catchupSession->formats.size() - 1
            || m_catchupSession->alternateIndex < m_catchupSession->alternates.size());
}

// Builds the session in a local object and stores it in m_catchupSession only after the last await
// before the open. Until then other methods can't see a half-filled session, and a notifier that
// was unmounted in between stores nothing.
QCoro::Task<> PlayerNotifier::openCatchup(std::optional<QString> posterUrl, qint64 resumeMs, QDateTime startsAt, QDateTime endsAt,
                                          qint64 streamId, QString title)
{
    // The coroutine may outlive its caller's reference, so it holds one itself. That keeps the
    // object alive but not mounted, which is why mounted() is asked again after the awaits.
    auto self = retainSelf();
    co_await disposePlayer();
    if (!mounted())
        co_return;
    clearFailure();
    m_triedLiveSourceIds.clear();
    m_triedMovieSourceIds.clear();
    resetLiveRecoveryAttempts();
    co_await holdPlaybackConnection();
    CatchupPanelInfo panel;
    if (auto service = read(xtreamServiceProvider)) {
        // Panel details are optional here: when the request fails, the default CatchupPanelInfo
        // stays and the formats are taken from that.
        try {
            panel = co_await service->getCatchupPanelInfo();
        } catch (...) {
        }
    }
    if (!mounted())
        co_return;
    auto session = std::make_shared<CatchupSession>();
    session->streamId = streamId;
    session->programmeStartsAt = startsAt.toUTC();
    session->programmeEndsAt = endsAt.toUTC();
    session->title = title;
    session->posterUrl = posterUrl;
    session->panelInfo = panel;
    session->formats = panel.streamFormats();
    session->alternates = co_await catchupAlternates(streamId);
    if (!mounted())
        co_return;
    m_catchupSession = session;
    co_await openCatchupAt(resumeMs);
}

// Lists the other channels that can stand in for this one, in the order liveCatchupVariants gives
// them, which is also the order the fallback tries them. Without a loaded channel list there are
// none.
QCoro::Task<QList<StreamItem>> PlayerNotifier::catchupAlternates(qint64 streamId)
{
    auto catalog = read(playerCatalogProvider);
    const auto channels = catalog->loadedLiveChannels();
    if (!channels)
        co_return {};
    const CatalogProfilePreferences prefs = read(catalogProfilePreferencesProvider);
    const DevicePlaybackCaps caps = read(devicePlaybackCapsProvider);
    LiveCatchupIndex index;
    // A failed index is not a reason to give up: the variants are then worked out with an empty
    // one.
    try {
        index = co_await catalog->liveCatchupIndex();
    } catch (...) {
    }
    QList<StreamItem> out;
    // The channel itself is left out, since the session already starts with it and a fallback to
    // it would only repeat a failed feed.
    for (const auto &channel : liveCatchupVariants(*channels, streamId, prefs, caps, index))
        if (channel.streamId != streamId)
            out << channel;
    co_return out;
}

// Opens the session's current stream and format at a place on the timeline. It throws when there
// is no session or no connection, so callers that run detached must catch. Start, seek, format
// fallback and continuation all pass through here.
QCoro::Task<bool> PlayerNotifier::openCatchupAt(qint64 positionMs)
{
    auto session = m_catchupSession;
    if (!session)
        throw PlayerOpenError("No replay open");
    auto service = read(xtreamServiceProvider);
    if (!service)
        throw PlayerOpenError("Not connected");
    auto self = retainSelf();
    // The request is stored in the session before the open, because seeking and the end-of-request
    // check measure against its offset, its minutes and its end.
    session->request = CatchupRequest::at(fw::Clock::instance().now(), session->panelInfo, positionMs, session->programmeStartsAt,
                                          session->programmeEndsAt);
    // An empty format list, or an index outside it, falls back to "ts".
    const QString format = session->formats.value(session->formatIndex, QStringLiteral("ts"));
    const QString url = service->catchupStreamUrl(session->streamId, *session->request, format);
    PlaybackSourceOption option;
    option.streamId = session->streamId;
    option.name = session->title;
    option.containerExtension = format;
    option.url = url;
    option.qualityLabel = QStringLiteral("Auto");
    // While this count is above zero, continueCatchupAtWindowEnd() does nothing, so an engine that
    // stops during an open does not start a second one.
    ++session->opensInFlight;
    // Lowers the count on every way out, exceptions included. It holds the session itself, because
    // m_catchupSession may point to another one by the time the open ends.
    struct InFlight {
        std::shared_ptr<CatchupSession> s;
        ~InFlight() { --s->opensInFlight; }
    } inFlight{session};
    VodOpenExtras extras;
    extras.reuseEngine = true;
    extras.streamOnly = format == QLatin1String("ts");
    // The engine counts from the start of the request, not from the start of the programme. The
    // offset stored here is what is later added to its position to get the place on the timeline.
    extras.timelineOffset = ms(session->request->offsetMs);
    extras.timelineDuration = ms(session->timelineLengthMs());
    // The option list holds just this feed: other formats and channels are kept in the session and
    // reached through tryNextCatchupSource(), not through the source list.
    co_return co_await openVodSourceOption(option, session->posterUrl, 0, {option}, session->title, playertype::catchup, 0,
                                           std::nullopt, extras);
}

std::optional<QString> PlayerNotifier::catchupHandoffLocation(const std::optional<QString> &liveLocation) const
{
    const auto *current = stateOrNull();
    if (!current || !*current || (*current)->type != playertype::catchup || !m_catchupSession)
        return std::nullopt;
    const CatchupSession &session = *m_catchupSession;
    // Goes back five seconds so the viewer picks up the thread, but not below zero: 65,000 ms
    // resumes at 60,000 and 3,000 ms at 0.
    const qint64 resume = std::max<qint64>(0, catchupTimelinePositionMs(**current) - 5000);
    return catchupPlayerLocation(liveLocation.value_or(QString()), session.posterUrl.value_or(QString()),
                                 session.programmeStartsAt, session.programmeEndsAt, session.streamId, session.title, resume);
}

// Adds the offset of the open request to the position inside it: an offset of 600,000 ms and a
// stream position of 42,000 ms give 642,000 ms on the timeline.
qint64 PlayerNotifier::catchupTimelinePositionMs(const PlayerState &state) const
{
    return wholeMs(state.timelineOffset) + effectiveVodResumeMs();
}

// Reopens at the present place with whatever stream and format the session now names. Errors
// become false, so the fallback loop can treat a throw and a refused open alike.
QCoro::Task<bool> PlayerNotifier::reopenCurrentCatchup()
{
    const auto *current = stateOrNull();
    if (!current || !*current || !m_catchupSession)
        co_return false;
    auto self = retainSelf();
    try {
        co_return co_await openCatchupAt(catchupTimelinePositionMs(**current));
    } catch (...) {
        co_return false;
    }
}

// Walks the remaining feeds until one opens. The loop ends because each try moves either
// formatIndex or alternateIndex forward, and it also stops when another session has taken this
// one's place during an await.
QCoro::Task<bool> PlayerNotifier::tryNextCatchupSource()
{
    const auto *current = stateOrNull();
    if (!current || !*current || (*current)->type != playertype::catchup || !m_catchupSession || !hasCatchupFallback())
        co_return false;
    auto self = retainSelf();
    auto session = m_catchupSession;
    // a feed that fails to open is a failure: the next format or channel follows until none is left
    while (m_catchupSession == session && hasCatchupFallback()) {
        if (co_await tryCatchupFeed(session))
            co_return true;
        if (!mounted())
            co_return false;
    }
    co_return false;
}

// Needs hasCatchupFallback() to be true, or the access to alternates would run past the list. With
// two formats and one alternate the order is: own channel in the second format, then the alternate
// in the first and in the second.
QCoro::Task<bool> PlayerNotifier::tryCatchupFeed(std::shared_ptr<CatchupSession> session)
{
    if (session->formatIndex < session->formats.size() - 1) {
        ++session->formatIndex;
    } else {
        // The index moves on as the channel is taken, so afterwards the channel in use is at
        // alternateIndex - 1.
        const StreamItem next = session->alternates[session->alternateIndex++];
        session->streamId = next.streamId;
        // A new channel starts again with the first format, even if the previous channel had run
        // through them all.
        session->formatIndex = 0;
        // The channel name follows the last " · " in the title and is swapped for the new one. The
        // separator is three characters long, hence at + 3; a title without it stays as it is.
        const int at = session->title.lastIndexOf(QStringLiteral(" · "));
        if (at >= 0)
            session->title = session->title.left(at + 3) + next.name;
    }
    // A change of format on the original channel is not announced. Once an alternate is in use,
    // the notice counts the original as the first, so the first of three alternates is shown as 2
    // of 4.
    if (session->alternateIndex > 0) {
        const StreamItem &taken = session->alternates[session->alternateIndex - 1];
        SourceSwitchNotice notice{SourceSwitchReason::catchupFeed, taken.name, {}, {}, int(session->alternateIndex) + 1,
                                  int(session->alternates.size()) + 1};
        // Tied to the generation after the present one, so it has to be set before the reopen
        // below.
        m_pendingSourceSwitch = PendingSourceSwitch{m_openGeneration + 1, session->streamId, notice};
    }
    co_return co_await reopenCurrentCatchup();
}

// Keeps a forward seek from landing at or before the present place once it is rounded down to a
// whole minute. With the timeline's zero on a full minute, going from 130,000 to 150,000 ms would
// round to 120,000, so 180,000 is returned. A target of 200,000 rounds to 180,000, which is ahead,
// and passes unchanged.
qint64 PlayerNotifier::catchupWindowFor(const CatchupSession &session, qint64 targetMs, qint64 currentMs) const
{
    if (targetMs <= currentMs)
        return targetMs;
    const qint64 start = session.timelineStartMs();
    const qint64 minute = (start + targetMs) / 60000 * 60000;
    if (minute > start + currentMs)
        return targetMs;
    return minute + 60000 - start;
}

// Returns a position inside the open stream for the caller to seek to. An empty result means there
// is nothing to seek in this engine: the step was refused, or a new request is being opened in the
// background.
std::optional<PlaybackDuration> PlayerNotifier::seekCatchup(const PlayerState &state, PlaybackDuration target)
{
    auto session = m_catchupSession;
    if (!session || !m_engine)
        return std::nullopt;
    // A programme on air can't be sought up to the present moment; the limit stays a minute behind
    // it.
    const qint64 liveLimit = catchupTimelineStart(fw::Clock::instance().now()).toMSecsSinceEpoch() - session->timelineStartMs() - 60000;
    const qint64 limit = std::min(session->timelineLengthMs() - 30000, liveLimit);
    const qint64 wanted = wholeMs(target);
    // The limit can be negative just after a programme begins, and std::clamp needs an upper bound
    // that is not below the lower one.
    const qint64 clamped = std::clamp<qint64>(wanted, 0, std::max<qint64>(limit, 0));
    const qint64 currentMs = wholeMs(state.timelineOffset + m_engine->position());
    // Near the limit, clamping could turn a step forward into a jump back. With the position at
    // 600,000, a wish for 630,000 and a limit of 590,000, the seek is dropped.
    if (wanted > currentMs && clamped <= currentMs)
        return std::nullopt;
    const qint64 enginePos = clamped - wholeMs(state.timelineOffset);
    const qint64 engineNow = wholeMs(m_engine->position());
    // The engine seeks by itself within the open request, up to a minute either way, and forward
    // only into what is already buffered. Anything else is answered with a new request.
    const bool inside = enginePos >= 0 && session->request && clamped < session->request->timelineEndMs()
        && std::abs(enginePos - engineNow) <= 60000
        && (enginePos <= engineNow || enginePos < wholeMs(m_engine->bufferedPosition()));
    if (inside)
        return ms(enginePos);
    const qint64 window = catchupWindowFor(*session, clamped, currentMs);
    // Rounding up to the next minute may have passed the limit that the clamped target kept to, so
    // it is checked again.
    if (window > limit)
        return std::nullopt;
    read(seekFeedbackProvider.notifier()).clear();
    auto me = std::static_pointer_cast<PlayerNotifier>(retainSelf());
    // The notifier and the position are passed as parameters, not captured: the coroutine keeps
    // its parameters, while the captures would go with the temporary lambda at its first
    // suspension.
    [](std::shared_ptr<PlayerNotifier> self, qint64 at) -> QCoro::Task<> {
        try {
            co_await self->openCatchupAt(at);
        } catch (...) {
        }
    }(me, window);
    return std::nullopt;
}

// Decides what follows when the engine has stopped by itself. True means a follow-up has been
// started; false leaves the stop to the caller. A pause by the user, an open in progress or a
// replay that never started does not count as an end.
bool PlayerNotifier::continueCatchupAtWindowEnd()
{
    auto session = m_catchupSession;
    const auto *current = stateOrNull();
    if (!session || !session->request || !m_engine || !current || !*current || (*current)->type != playertype::catchup
        || session->opensInFlight > 0 || m_engine->playing() || m_vodPausedByUser || !m_vodPlaybackStarted)
        return false;
    const qint64 streamPos = effectiveVodResumeMs();
    // Near the end means at most 30 seconds short of the minutes requested: for 60 minutes, a stop
    // at 3,575,000 ms leaves 25,000 and qualifies.
    const bool nearEnd = qint64(session->request->minutes) * 60000 - streamPos <= 30000;
    auto me = std::static_pointer_cast<PlayerNotifier>(retainSelf());
    // With openEnd set the same programme goes on, so the next request begins exactly where this
    // one ended on the timeline.
    if (session->request->openEnd) {
        if (!nearEnd)
            return false;
        [](std::shared_ptr<PlayerNotifier> self, qint64 at) -> QCoro::Task<> {
            try {
                co_await self->openCatchupAt(at);
            } catch (...) {
            }
        }(me, session->request->timelineEndMs());
        return true;
    }
    // Remembered from an earlier lookup that found nothing or failed, so repeated stop signals do
    // not fetch the guide again.
    if (session->noNextProgramme)
        return false;
    const qint64 timelinePos = wholeMs((*current)->timelineOffset) + streamPos;
    // A stop short of the request's end still counts once the programme itself is over, since the
    // timeline runs on past it.
    if (!nearEnd && timelinePos < session->programmeEndMs())
        return false;
    [](std::shared_ptr<PlayerNotifier> self, std::shared_ptr<CatchupSession> s, qint64 at) -> QCoro::Task<> {
        try {
            co_await self->continueWithNextProgramme(s, at);
        } catch (...) {
        }
    }(me, session, timelinePos);
    return true;
}

QCoro::Task<> PlayerNotifier::continueWithNextProgramme(std::shared_ptr<CatchupSession> session, qint64 timelinePosMs)
{
    auto service = read(xtreamServiceProvider);
    if (!service)
        co_return;
    auto self = retainSelf();
    // Kept for comparison after the guide has been fetched: if a seek or a fallback has opened a
    // different request meanwhile, the viewer has moved and the continuation is dropped.
    const auto request = session->request;
    // Counts as an open while the guide is being read, so a second stop signal can't start the
    // same continuation twice.
    ++session->opensInFlight;
    struct InFlight {
        std::shared_ptr<CatchupSession> s;
        ~InFlight() { --s->opensInFlight; }
    } inFlight{session};
    QList<CatchupProgramme> programmes;
    try {
        programmes = co_await service->getArchiveEpg(session->streamId);
    } catch (...) {
        session->noNextProgramme = true;
        co_return;
    }
    if (!mounted())
        co_return;
    const auto next = nextCatchupProgramme(programmes, fw::Clock::instance().now(), session->programmeStartsAt, session->programmeEndsAt);
    if (m_catchupSession != session || session->request != request)
        co_return;
    if (!next) {
        session->noNextProgramme = true;
        co_return;
    }
    // The copy keeps the stream, the format and the fallback position reached so far, so the next
    // programme does not begin with feeds that have already failed.
    auto following = std::make_shared<CatchupSession>(*session);
    following->programmeStartsAt = next->start.toUTC();
    following->programmeEndsAt = next->stop.toUTC();
    const int at = session->title.lastIndexOf(QStringLiteral(" · "));
    following->title = next->title + (at >= 0 ? session->title.mid(at) : QString());
    following->request.reset();
    // The copy also took over the count raised above, and the guard lowers that in the old session
    // only. Left as copied, it would never reach zero and would block later continuations.
    following->opensInFlight = 0;
    following->noNextProgramme = false;
    m_catchupSession = following;
    // Converts the place from the old timeline to the new one by way of clock time. Sixty-two
    // minutes into a timeline that began at 20:00 is two minutes into one that began at 21:00; a
    // gap between programmes would give a negative value and becomes 0.
    const qint64 position = std::max<qint64>(0, session->timelineStartMs() + timelinePosMs - following->timelineStartMs());
    qCInfo(lcPlayer) << "[PLAYER] catch-up continues with the next programme";
    co_await openCatchupAt(position);
}

} // namespace tavoro
