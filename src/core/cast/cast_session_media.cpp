// Loading media and driving the cast once the receiver plays it.
#include "cast_session.h"
#include "cast_errors.h"

#include "core/relay/audio_transcode.h"
#include "framework/clock.h"

#include <QCoreApplication>
#include <QSslSocket>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>
#include <exception>

namespace tavoro::cast {

namespace {

bool isMapValue(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantMap;
}

// Accepts real numbers only: the text "5" gives nothing. The limit keeps later arithmetic within
// qint64, since a value just under 9.0e15 seconds times 1000 is 9.0e18, still below the maximum of
// about 9.22e18.
std::optional<double> finiteNumberOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const double d = v.toDouble();
        return std::isfinite(d) && std::abs(d) < 9.0e15 ? std::optional<double>(d) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// For the log: 3723456 ms becomes "1:02:03.456000". Hours are not padded, and the last three
// digits are always zero because the input has no finer resolution.
QString timeText(Millis ms)
{
    const qint64 total = ms.count();
    return QStringLiteral("%1:%2:%3.%4")
        .arg(total / 3600000)
        .arg(total / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(total / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 1000 * 1000, 6, 10, QLatin1Char('0'));
}

}  // namespace

struct CastSession::TranscodeStart {
    std::unique_ptr<relay::CastAudioTranscodeStream> stream;
    std::exception_ptr failure;
};

QCoro::Task<CastSession::TranscodeStart> CastSession::startTranscodeAway(relay::CastAudioTranscodeOptions options)
{
    // The worker's log lines are handed back to this thread; the session may be gone by then.
    const QPointer<CastSession> self(this);
    // Replaces any log function the caller set. The line is queued on the application object,
    // which does not depend on this session, and the QPointer is tested when the call runs there
    // and not on the worker.
    options.log = [self](const QString &line) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, line] {
                if (self)
                    self->logLine(line);
            },
            Qt::QueuedConnection);
    };
    struct Outcome {
        // shared so that the future can copy it; the stream still has one owner
        std::shared_ptr<std::unique_ptr<relay::CastAudioTranscodeStream>> stream;
        std::exception_ptr failure;
    };
    // The worker gets its own copies of the starter and the options and touches no member, so the
    // session can be destroyed while it runs.
    Outcome outcome = co_await QtConcurrent::run([starter = startTranscode, options = std::move(options)]() mutable {
        Outcome out{std::make_shared<std::unique_ptr<relay::CastAudioTranscodeStream>>(), nullptr};
        try {
            *out.stream = starter(std::move(options));
        } catch (...) {
            // The exception travels back as a value, so that the callers can rethrow it on their
            // own thread and choose what it means for them.
            out.failure = std::current_exception();
        }
        return out;
    });
    // a stream nobody takes ends FFmpeg and its server as the holder goes
    if (!self)
        co_return TranscodeStart{};
    co_return TranscodeStart{outcome.stream ? std::move(*outcome.stream) : nullptr, outcome.failure};
}

// Builds the ladder in order of preference: the transcoded stream first if one could be started,
// then the direct attempts for the source URL.
QCoro::Task<QList<CastLoadAttempt>> CastSession::buildAttempts(CastMediaRequest request)
{
    QList<CastLoadAttempt> attempts;
    const bool localFile = request.streamUrl.startsWith(QLatin1String("file:"));
    if (m_device && !localFile && startTranscode) {
        // A transcode left from an earlier load ends before the next one starts, so that two do
        // not run side by side here.
        stopTranscode();
        logLine(QStringLiteral("Starting local Cast audio transcode"));
        relay::CastAudioTranscodeOptions options;
        options.television = m_device->host;
        options.source = QUrl(request.streamUrl);
        options.startPosition = request.startPosition;
        const QPointer<CastSession> self(this);
        // Remembered to notice a stop during the long await: stop() and endCast() both clear
        // m_transportId, so a different value afterwards means that this load is no longer wanted.
        const auto transport = m_transportId;
        TranscodeStart started = co_await startTranscodeAway(std::move(options));
        // The session object is gone at this point, so no member may be touched, not even for a
        // log line.
        if (!self)
            throw CastException(castErrorMessage(CastError::sessionEnded).toStdString());
        if (m_transportId != transport) {
            if (started.stream)
                started.stream->stop();
            throw CastException(castErrorMessage(CastError::stopped).toStdString());
        }
        // A transcode that cannot start is not fatal by itself: the reason is logged and the
        // ladder goes on without that rung.
        try {
            if (started.failure)
                std::rethrow_exception(started.failure);
            m_transcode = std::move(started.stream);
            if (m_transcode)
                attempts.append({m_transcode->url(), QStringLiteral("application/x-mpegURL"), QStringLiteral("BUFFERED"), true});
        } catch (const relay::CastAudioTranscodeException &e) {
            logLine(QStringLiteral("Audio transcode unavailable: %1").arg(e.message()));
        } catch (const std::exception &e) {
            logLine(QStringLiteral("Audio transcode failed to start: %1").arg(QString::fromUtf8(e.what())));
        }
    }
    // With no transcoded rung, a source that needs the compatibility variant fails here with a
    // clear message instead of going through the direct attempts.
    if (attempts.isEmpty()
        && castPrefersCompatibilityVariant(request.streamUrl, castGuessContentType(request.streamUrl)))
        throw CastException(castErrorMessage(CastError::needsFfmpeg).toStdString());
    attempts += castLoadAttempts(request.streamUrl);
    co_return attempts;
}

QCoro::Task<> CastSession::loadMedia(CastMediaRequest request)
{
    if (!m_socket)
        throw CastException(castErrorMessage(CastError::noDevice).toStdString());
    const auto app = co_await forceLaunchReceiver();
    if (!app)
        throw CastException(castErrorMessage(CastError::receiverNotStarted).toStdString());
    // Set before the load so that heartbeats include the app and a stop() during loading can reach
    // it.
    m_transportId = app->transportId;
    m_receiverSessionId = app->sessionId;
    // Ids of the previous media would address something the fresh app does not know.
    m_mediaSessionId.reset();
    m_audioTrackId.reset();
    m_sourceUrl = request.streamUrl;
    m_title = request.title;
    m_posterUrl = request.posterUrl;
    logLine(QStringLiteral("Got transportId=%1").arg(app->transportId));
    sendConnect(app->transportId);
    logLine(QStringLiteral("SET_VOLUME receiver level=0.75 muted=false"));
    sendJson(key(castids::kReceiver), castids::kReceiverNs,
             {{key("type"), key("SET_VOLUME")}, {key("requestId"), nextRequestId()},
              {key("volume"), QVariantMap{{key("level"), 0.75}, {key("muted"), false}}}});

    const QString transport = app->transportId;
    // Created after CONNECT went out, yet nothing can be missed: there is no suspension between
    // the two, so no incoming data is handled in that time.
    auto ready = startWait([transport](const CastMessage &m) -> std::optional<QVariant> {
        const auto payload = m.payloadJson();
        if (m.nameSpace == QLatin1String(castids::kMedia) && m.sourceId == transport && payload
            && payload->value(key("type")) == QLatin1String("MEDIA_STATUS"))
            return true;
        return std::nullopt;
    });
    // The result is ignored on purpose. The status just shows that the app is ready early; without
    // one the load goes ahead after the timeout, 5 s by default.
    co_await waitResult(*ready, m_timings.mediaReady);

    const QList<CastLoadAttempt> attempts = co_await buildAttempts(request);
    QString last = QStringLiteral("unknown");
    for (const CastLoadAttempt &attempt : attempts) {
        last = co_await loadAttempt(attempt, request.startPosition);
        if (last == QLatin1String("ok")) {
            // Must be true before playback starts, because endCast() tells the owner about an end
            // only while media counts as loaded.
            m_mediaLoaded = true;
            m_currentAttempt = attempt;
            // A transcoded stream begins at the requested position but counts from zero. Started
            // at 600000 ms, a receiver position of 5000 ms therefore means 605000 ms in the
            // source.
            m_positionOffset = attempt.transcoded ? request.startPosition : Millis{0};
            logLine(QStringLiteral("LOAD success with %1").arg(attempt.contentType));
            startPlayback();
            co_return;
        }
        logLine(QStringLiteral("LOAD failed: %1").arg(last));
        // The remaining rungs play the source directly, so the local stream has no further use.
        if (attempt.transcoded)
            stopTranscode();
    }
    stopTranscode();
    m_mediaLoaded = false;
    // The message describes the last attempt; the reasons of the earlier ones are found in the
    // log.
    throw CastException(castDescribeError(last).toStdString());
}

// Returns "ok" once the receiver plays or buffers, "timeout" when nothing conclusive came, or else
// the receiver's reason as raw text for castDescribeError.
QCoro::Task<QString> CastSession::loadAttempt(const CastLoadAttempt &attempt, Millis start)
{
    logLine(QStringLiteral("LOAD attempt: url=%1 contentType=%2 streamType=%3")
                .arg(attempt.contentId, attempt.contentType, attempt.streamType));
    const qint64 requestId = nextRequestId();
    auto result = startWait([this, requestId, attempt](const CastMessage &m) -> std::optional<QVariant> {
        if (m.nameSpace != QLatin1String(castids::kMedia))
            return std::nullopt;
        const auto payload = m.payloadJson();
        if (!payload)
            return std::nullopt;
        const auto id = finiteNumberOf(payload->value(key("requestId")));
        const bool ours = id && qint64(*id) == requestId;
        // For request 7, a message with id 7 is the reply, one with id 0 or no id is a broadcast
        // that may still concern this load, and one with id 5 answers another request and is
        // skipped.
        if (id && *id != 0 && !ours)
            return std::nullopt;
        const QString type = payload->value(key("type")).toString();
        if (type == QLatin1String("LOAD_FAILED") || type == QLatin1String("INVALID_REQUEST")) {
            const QString reason = payload->value(key("reason")).toString();
            logLine(QStringLiteral("Receiver error: %1 reason=%2").arg(type, reason));
            // Some errors carry no reason; the message type then stands in, so the result is not
            // blank.
            return reason.isEmpty() ? type : reason;
        }
        if (type != QLatin1String("MEDIA_STATUS"))
            return std::nullopt;
        const QVariantList status = payload->value(key("status")).toList();
        // An empty list is no verdict while loading, unlike in the status watch, where it ends the
        // cast.
        if (status.isEmpty() || !isMapValue(status.first()))
            return std::nullopt;
        const QVariantMap entry = status.first().toMap();
        const QVariant media = entry.value(key("media"));
        const QVariant contentId = isMapValue(media) ? media.toMap().value(key("contentId")) : QVariant();
        // A status naming another URL belongs to an earlier item or attempt. It has to be dropped
        // before the capture below, which would otherwise store the wrong media session id.
        if (contentId.typeId() == QMetaType::QString && contentId.toString() != attempt.contentId)
            return std::nullopt;
        captureMediaStatus(entry);
        const QString state = entry.value(key("playerState")).toString();
        const QString idle = entry.value(key("idleReason")).toString();
        logLine(QStringLiteral("MEDIA_STATUS playerState=%1 idleReason=%2").arg(state, idle));
        // Buffering is enough: the receiver has accepted the media, and waiting for PLAYING could
        // time out on a slow stream.
        if (state == QLatin1String("PLAYING") || state == QLatin1String("BUFFERING"))
            return QStringLiteral("ok");
        if (state != QLatin1String("IDLE"))
            return std::nullopt;
        // An IDLE broadcast counts against this attempt only if it names the URL; without that it
        // may tell of the media that was there before.
        if (!ours && contentId.toString() != attempt.contentId)
            return std::nullopt;
        const QVariant extended = entry.value(key("extendedStatus"));
        // The receiver can report IDLE while it is still fetching the new item; the extended
        // status tells this apart from a failure.
        if (isMapValue(extended) && extended.toMap().value(key("playerState")) == QLatin1String("LOADING"))
            return std::nullopt;
        // No idleReason means that nothing has finished yet, and INTERRUPTED is the previous item
        // being pushed out by this very load.
        if (!entry.contains(key("idleReason")) || idle == QLatin1String("INTERRUPTED"))
            return std::nullopt;
        // A failed load with reason ERROR gives "IDLE:ERROR"; the prefix tells it apart from an
        // error message sent by the receiver.
        return QStringLiteral("IDLE:") + idle;
    });
    QVariantMap metadata{{key("metadataType"), 0}};
    if (!m_title.isEmpty())
        metadata.insert(key("title"), m_title);
    if (!m_posterUrl.isEmpty())
        metadata.insert(key("images"), QVariantList{QVariantMap{{key("url"), m_posterUrl}}});
    // A transcoded stream already begins at the wanted position and a live one is joined as it
    // runs, so both load at 0. For other streams a start of 90500 ms is sent as 90.5 seconds.
    const bool fromStart = attempt.transcoded || attempt.streamType == QLatin1String("LIVE");
    sendJson(*m_transportId, castids::kMedia,
             {{key("type"), key("LOAD")},
              {key("requestId"), requestId},
              {key("media"), QVariantMap{{key("contentId"), attempt.contentId}, {key("contentType"), attempt.contentType},
                                         {key("streamType"), attempt.streamType}, {key("metadata"), metadata}}},
              {key("autoplay"), true},
              {key("currentTime"), fromStart ? 0.0 : double(start.count()) / 1000.0}});
    const auto outcome = co_await waitResult(*result, m_timings.loadResult);
    co_return outcome ? outcome->toString() : QStringLiteral("timeout");
}

void CastSession::startPlayback()
{
    // What was captured during loading is dropped, so playbackStatus() stays empty until the watch
    // sees a new status.
    m_receiverPlayback.reset();
    // Without a media session id these commands have no target; they are skipped and just the
    // watch starts.
    if (m_mediaSessionId) {
        logLine(QStringLiteral("SET_VOLUME mediaSessionId=%1 level=0.75 muted=false").arg(*m_mediaSessionId));
        sendJson(*m_transportId, castids::kMedia,
                 {{key("type"), key("SET_VOLUME")}, {key("requestId"), nextRequestId()},
                  {key("mediaSessionId"), *m_mediaSessionId},
                  {key("volume"), QVariantMap{{key("level"), 0.75}, {key("muted"), false}}}});
        if (m_audioTrackId) {
            logLine(QStringLiteral("EDIT_TRACKS_INFO audioTrackId=%1").arg(*m_audioTrackId));
            sendJson(*m_transportId, castids::kMedia,
                     {{key("type"), key("EDIT_TRACKS_INFO")}, {key("requestId"), nextRequestId()},
                      {key("mediaSessionId"), *m_mediaSessionId}, {key("activeTrackIds"), QVariantList{*m_audioTrackId}}});
        }
        logLine(QStringLiteral("PLAY media mediaSessionId=%1").arg(*m_mediaSessionId));
        sendJson(*m_transportId, castids::kMedia,
                 {{key("type"), key("PLAY")}, {key("requestId"), nextRequestId()}, {key("mediaSessionId"), *m_mediaSessionId}});
    }
    // The watch begins after a successful load, so the IDLE messages of failed attempts cannot end
    // the cast.
    startStatusWatch();
}

void CastSession::captureMediaStatus(const QVariantMap &entry)
{
    // This entry describes the item that was replaced; taking its id would aim later commands at a
    // dead media session.
    if (entry.value(key("idleReason")) == QLatin1String("INTERRUPTED"))
        return;
    if (const auto id = finiteNumberOf(entry.value(key("mediaSessionId"))))
        m_mediaSessionId = qint64(*id);
    capturePlayback(entry);
    const QVariant media = entry.value(key("media"));
    // A status may leave out the media part; the audio track found earlier then stays in force.
    if (!isMapValue(media))
        return;
    const QVariantList tracks = media.toMap().value(key("tracks")).toList();
    if (tracks.isEmpty())
        return;
    for (const QVariant &t : tracks) {
        const QVariantMap track = isMapValue(t) ? t.toMap() : QVariantMap{};
        const auto id = finiteNumberOf(track.value(key("trackId")));
        if (track.value(key("type")) != QLatin1String("AUDIO") || !id)
            continue;
        // Runs for each status while the cast plays, so the track is logged on a change and not
        // every time.
        if (m_audioTrackId != qint64(*id))
            logLine(QStringLiteral("Detected receiver audio track id=%1 language=%2 contentType=%3 name=%4")
                        .arg(qint64(*id))
                        .arg(track.value(key("language")).toString(), track.value(key("trackContentType")).toString(),
                             track.value(key("name")).toString()));
        m_audioTrackId = qint64(*id);
        // The first audio track with a numeric id wins; later ones are not looked at.
        return;
    }
    logLine(QStringLiteral("Receiver did not advertise an audio track."));
}

void CastSession::capturePlayback(const QVariantMap &entry)
{
    // During a seek reload, messages may still carry positions of the old stream, which would be
    // wrong against the new offset.
    if (m_reloading)
        return;
    const auto time = finiteNumberOf(entry.value(key("currentTime")));
    const QVariant state = entry.value(key("playerState"));
    if (!time || state.typeId() != QMetaType::QString || state.toString() == QLatin1String("IDLE"))
        return;
    std::optional<Millis> duration;
    const QVariant media = entry.value(key("media"));
    if (isMapValue(media)) {
        const auto d = finiteNumberOf(media.toMap().value(key("duration")));
        if (d && *d > 0)
            duration = Millis(std::llround(*d * 1000));
    }
    // A status without a duration keeps the last known one, so the length does not vanish between
    // full updates.
    if (!duration && m_receiverPlayback)
        duration = m_receiverPlayback->duration;
    // Seconds become milliseconds, with a negative time raised to 0. The monotonic stamp lets
    // playbackStatus() work out the time since then without being upset by changes to the wall
    // clock.
    m_receiverPlayback = ReceiverPlayback{Millis(std::llround(std::max(*time, 0.0) * 1000)), duration, state.toString(),
                                          fw::Clock::instance().monotonic().count()};
}

std::optional<CastPlaybackStatus> CastSession::playbackStatus() const
{
    if (!m_receiverPlayback || m_reloading)
        return std::nullopt;
    // With an offset of 600000 ms, a reported 5000 ms and 1200 ms passed since while PLAYING, the
    // result is 606200 ms. In other states, buffering included, the position stands still.
    Millis position = m_positionOffset + m_receiverPlayback->position;
    if (m_receiverPlayback->playerState == QLatin1String("PLAYING"))
        position += Millis(std::max<qint64>(0, fw::Clock::instance().monotonic().count() - m_receiverPlayback->capturedAtMs));
    const bool transcoded = m_currentAttempt && m_currentAttempt->transcoded;
    // The duration of a transcoded stream counts from its own start and not from that of the
    // source, so it is given as unknown. The last field is true for any state but PAUSED, so
    // buffering still shows as playing.
    return CastPlaybackStatus{position, transcoded ? std::nullopt : m_receiverPlayback->duration,
                              m_receiverPlayback->playerState != QLatin1String("PAUSED")};
}

void CastSession::setPaused(bool paused)
{
    // Before a load has succeeded, or once the cast has ended, this does nothing and reports
    // nothing.
    if (!m_mediaLoaded || !m_transportId || !m_mediaSessionId)
        return;
    const QString type = paused ? key("PAUSE") : key("PLAY");
    logLine(QStringLiteral("%1 media mediaSessionId=%2").arg(type).arg(*m_mediaSessionId));
    sendJson(*m_transportId, castids::kMedia,
             {{key("type"), type}, {key("requestId"), nextRequestId()}, {key("mediaSessionId"), *m_mediaSessionId}});
}

// Completes once the message is handed to the socket and does not wait for the receiver; the new
// state arrives with a later MEDIA_STATUS.
QCoro::Task<> CastSession::play()
{
    setPaused(false);
    co_return;
}

QCoro::Task<> CastSession::pause()
{
    setPaused(true);
    co_return;
}

QCoro::Task<> CastSession::seek(Millis position)
{
    if (!m_mediaLoaded || m_reloading || !m_transportId || !m_currentAttempt)
        co_return;
    // The local stream starts at a fixed source position, so the receiver cannot seek outside it;
    // a new transcode is started at the target instead.
    if (m_currentAttempt->transcoded) {
        co_await reloadTranscodeAt(position);
        co_return;
    }
    // Checked after the transcode branch because a reload makes a new media session and needs no
    // existing id.
    if (!m_mediaSessionId)
        co_return;
    logLine(QStringLiteral("SEEK media mediaSessionId=%1 to %2").arg(*m_mediaSessionId).arg(timeText(position)));
    // Otherwise playbackStatus() would go on counting from the position before the jump until the
    // receiver answers.
    m_receiverPlayback.reset();
    sendJson(*m_transportId, castids::kMedia,
             {{key("type"), key("SEEK")}, {key("requestId"), nextRequestId()}, {key("mediaSessionId"), *m_mediaSessionId},
              {key("currentTime"), double(position.count()) / 1000.0}});
}

QCoro::Task<> CastSession::reloadTranscodeAt(Millis target)
{
    if (!m_device || m_sourceUrl.isEmpty() || !startTranscode)
        co_return;
    const QString transport = *m_transportId;
    // While this is set, playbackStatus() is empty and further seeks and status requests are
    // turned away. As long as the session lives, each way out has to clear it, or the cast could
    // not be seeked again.
    m_reloading = true;
    // Loading the new stream makes the receiver report the old item as ended, which the watch
    // would take for the end of the cast.
    stopStatusWatch();
    // Kept apart from m_transcode so that the old stream goes on serving the receiver until the
    // new one is ready.
    std::unique_ptr<relay::CastAudioTranscodeStream> fresh;
    const QPointer<CastSession> self(this);
    try {
        relay::CastAudioTranscodeOptions options;
        options.television = m_device->host;
        options.source = QUrl(m_sourceUrl);
        options.startPosition = target;
        TranscodeStart started = co_await startTranscodeAway(std::move(options));
        if (!self)
            co_return;
        if (started.failure)
            std::rethrow_exception(started.failure);
        fresh = std::move(started.stream);
        // A missing stream is turned into an exception so that it takes the same way back as a
        // failed start.
        if (!fresh)
            throw relay::CastAudioTranscodeException("no transcode");
        // The cast was stopped during the start. The new stream has no owner yet, so it is ended
        // here.
        if (m_transportId != transport) {
            fresh->stop();
            m_reloading = false;
            co_return;
        }
        const CastLoadAttempt attempt{fresh->url(), QStringLiteral("application/x-mpegURL"), QStringLiteral("BUFFERED"), true};
        // Loads from 0 because the stream itself already begins at the target.
        const QString result = co_await loadAttempt(attempt, Millis{0});
        if (m_transportId != transport) {
            fresh->stop();
            m_reloading = false;
            co_return;
        }
        // The old stream can go now that the receiver has been pointed at the new one.
        stopTranscode();
        m_transcode = std::move(fresh);
        m_reloading = false;
        if (result != QLatin1String("ok")) {
            logLine(QStringLiteral("Seek reload failed: %1").arg(result));
            // There is no way back at this point, since the old transcode is stopped; endCast()
            // also stops the new one, which m_transcode holds by now.
            endCast(castDescribeError(result));
            co_return;
        }
        m_currentAttempt = attempt;
        // After a seek to 1200000 ms, a receiver position of 3000 ms is shown as 1203000 ms.
        m_positionOffset = target;
        startPlayback();
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Seek reload failed: %1").arg(QString::fromUtf8(e.what())));
        // Null if the start itself failed or if ownership had already moved to m_transcode, so the
        // stream is not stopped twice.
        if (fresh)
            fresh->stop();
        m_reloading = false;
        // When the new transcode could not be started, the old stream is still loaded, so the cast
        // goes on under a new watch. If the transport changed, the cast has ended and nothing is
        // left to watch.
        if (m_transportId == transport)
            startStatusWatch();
    }
}

// Sends the question without waiting. The reply comes in through the status watch, which refreshes
// the values behind playbackStatus().
QCoro::Task<> CastSession::requestStatus()
{
    if (!m_mediaLoaded || m_reloading || !m_transportId)
        co_return;
    QVariantMap payload{{key("type"), key("GET_STATUS")}, {key("requestId"), nextRequestId()}};
    if (m_mediaSessionId)
        payload.insert(key("mediaSessionId"), *m_mediaSessionId);
    sendJson(*m_transportId, castids::kMedia, payload);
    co_return;
}

void CastSession::startStatusWatch()
{
    // Keeps a single watch alive; two would handle each status twice.
    stopStatusWatch();
    // Captured by value, so the watch goes on comparing with the app it was started for.
    const QString transport = m_transportId.value_or(QString());
    m_statusWatch = QObject::connect(this, &CastSession::messageReceived, this, [this, transport](const CastMessage &m) {
        const auto payload = m.payloadJson();
        if (!payload)
            return;
        const QString type = payload->value(key("type")).toString();
        if (m.nameSpace == QLatin1String(castids::kReceiverNs) && type == QLatin1String("RECEIVER_STATUS")) {
            const QVariant status = payload->value(key("status"));
            if (!isMapValue(status))
                return;
            // The cast lives as long as the receiver lists an app with this transport. If it is
            // missing, the app was closed or another one took its place.
            for (const QVariant &app : status.toMap().value(key("applications")).toList()) {
                if (isMapValue(app) && app.toMap().value(key("transportId")) == transport)
                    return;
            }
            logLine(QStringLiteral("Receiver app ended"));
            endCast(std::nullopt);
            return;
        }
        if (m.nameSpace != QLatin1String(castids::kMedia) || type != QLatin1String("MEDIA_STATUS"))
            return;
        const QVariant status = payload->value(key("status"));
        if (status.typeId() != QMetaType::QVariantList)
            return;
        const QVariantList entries = status.toList();
        // Once media has been loaded, an empty list means that its media session is gone.
        if (entries.isEmpty()) {
            logLine(QStringLiteral("MEDIA_STATUS empty - playback ended"));
            endCast(std::nullopt);
            return;
        }
        if (!isMapValue(entries.first()))
            return;
        const QVariantMap entry = entries.first().toMap();
        // Captured before the IDLE check so that ordinary playing and paused updates refresh
        // position, duration and ids.
        captureMediaStatus(entry);
        if (entry.value(key("playerState")) != QLatin1String("IDLE"))
            return;
        const QVariant extended = entry.value(key("extendedStatus"));
        const QString reason = entry.value(key("idleReason")).toString();
        // Both cases are passing states during a change of media and not an end.
        if ((isMapValue(extended) && extended.toMap().value(key("playerState")) == QLatin1String("LOADING"))
            || reason == QLatin1String("INTERRUPTED"))
            return;
        logLine(QStringLiteral("Playback ended: IDLE reason=%1").arg(reason));
        // ERROR alone gives the owner a message. With FINISHED, for example, the error stays empty
        // and onEnded is called.
        endCast(reason == QLatin1String("ERROR") ? std::optional<QString>(castDescribeIdleReason(reason)) : std::nullopt);
    });
}

void CastSession::stopStatusWatch()
{
    // Does nothing on an empty connection, so this may be called with no watch running.
    QObject::disconnect(m_statusWatch);
    m_statusWatch = {};
}

void CastSession::stopTranscode()
{
    if (!m_transcode)
        return;
    logLine(QStringLiteral("Stopping local Cast audio transcode"));
    // The member is emptied before stop() runs, so a nested call finds nothing to stop; the stream
    // is destroyed on return.
    auto transcode = std::move(m_transcode);
    transcode->stop();
}

// Clears the local side of the cast and sends nothing to the receiver; stop() is the way to end it
// from here.
void CastSession::endCast(std::optional<QString> error)
{
    // The old value makes the report happen once per cast: a second call finds false and stays
    // silent. An end before a load has succeeded is not reported here either.
    const bool wasLoaded = std::exchange(m_mediaLoaded, false);
    m_transportId.reset();
    m_receiverSessionId.reset();
    m_mediaSessionId.reset();
    m_audioTrackId.reset();
    m_currentAttempt.reset();
    m_receiverPlayback.reset();
    stopTranscode();
    stopStatusWatch();
    if (!wasLoaded)
        return;
    // The callbacks come last, so an owner that queries the session from them sees no loaded media
    // and no playback status.
    if (!error) {
        if (onEnded)
            onEnded();
        return;
    }
    const QString text = error->trimmed();
    // Blank error text would leave the user with an empty message, so a general one replaces it.
    if (onError)
        onError(text.isEmpty() ? castErrorMessage(CastError::playbackFailed) : text);
}

QCoro::Task<> CastSession::stop()
{
    // First of all, because the receiver's answers to the STOP messages would otherwise be taken
    // as an end of the cast and reported to the owner.
    stopStatusWatch();
    if (m_transportId) {
        logLine(QStringLiteral("STOP media mediaSessionId=%1")
                    .arg(m_mediaSessionId ? QString::number(*m_mediaSessionId) : QStringLiteral("null")));
        QVariantMap payload{{key("type"), key("STOP")}, {key("requestId"), nextRequestId()}};
        // The id is added if known; without it the STOP still goes to the app's transport, which
        // covers a stop in the middle of a load.
        if (m_mediaSessionId)
            payload.insert(key("mediaSessionId"), *m_mediaSessionId);
        sendJson(*m_transportId, castids::kMedia, payload);
    }
    // Stopping the media leaves the app open on the television; this second STOP closes the app
    // itself.
    if (m_receiverSessionId) {
        logLine(QStringLiteral("STOP receiver app session=%1").arg(*m_receiverSessionId));
        sendJson(key(castids::kReceiver), castids::kReceiverNs,
                 {{key("type"), key("STOP")}, {key("requestId"), nextRequestId()}, {key("sessionId"), *m_receiverSessionId}});
    }
    // Gives the STOP messages a chance to leave before disconnect() closes the socket. The socket,
    // device and heartbeat are kept here, so another load can follow on the same connection.
    co_await flushSocket();
    m_mediaLoaded = false;
    m_transportId.reset();
    m_receiverSessionId.reset();
    m_mediaSessionId.reset();
    m_audioTrackId.reset();
    m_currentAttempt.reset();
    m_receiverPlayback.reset();
    stopTranscode();
}

QCoro::Task<> CastSession::disconnect()
{
    // Has to come first, since it needs the socket to send its messages.
    co_await stop();
    m_heartbeat.reset();
    if (QSslSocket *socket = std::exchange(m_socket, nullptr)) {
        // With the handlers removed, this wanted close is not treated as a lost connection.
        socket->disconnect(this);
        socket->disconnectFromHost();
        socket->deleteLater();
    }
    m_device.reset();
    // The next connection starts with an empty reader, free of any unfinished frame from this one.
    m_reader = CastFrameReader{};
}

}  // namespace tavoro::cast
